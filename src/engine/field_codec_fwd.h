// Lets a public media header declare how its asset type is read from a scene file without including the
// JSON library: the specialisation is declared next to the type, its Read is defined in a source file.
#pragma once

namespace engine {

class FieldReader;

// Declared with its default argument in engine/registration.h.
template <class T, class>
struct FieldCodec;

}  // namespace engine
