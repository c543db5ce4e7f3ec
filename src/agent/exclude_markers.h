// Marker bases that keep a state or trigger class out of the scene editor's lists of states, of triggers
// or of sub-triggers: `class MyState : public BaseState, public ExcludeFromStatesList`.
#pragma once

namespace Mindrel {

class ExcludeFromStatesList {};
class ExcludeFromTriggersList {};
class ExcludeFromSubTriggersList {};

}  // namespace Mindrel
