// How a scene file names a state: by component reference ("states:Mindrel.PatrolState"), or by the state's
// name among the states of the brain that the field's component belongs to ({"state": "Patrol"}). A name
// that brain's states lack refuses the file; a component that no brain of the file holds cannot be resolved
// there, and gets one error line and no state.
#pragma once

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/ref.h"

namespace Mindrel {
class BaseState;
}

namespace engine {

template <>
struct FieldCodec<Ref<Mindrel::BaseState>, void> {
    static void Read(const FieldReader& r, Ref<Mindrel::BaseState>& out);
    static FieldShape Shape();
};

}  // namespace engine
