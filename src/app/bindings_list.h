// The binding table as players read it: every button action with its desktop key, game controller
// button and on-screen button, as a Markdown table (`hideout --list-bindings`, and the key tables of the
// README and docs/how-to-play.md, which a test keeps equal to it).
#pragma once

#include <iosfwd>

namespace app {

// The table of an input manager woken as a level wakes it: the kit's rows and the game's.
void PrintBindings(std::ostream& out);

}  // namespace app
