// A JSON Schema of scene and prefab files, with every registered type, for editors that complete and
// check the files as they are written.
#pragma once

#include <string>

namespace tools {

// A JSON Schema (draft-07) of scene, prefab and animator controller files holding every registered type:
// each field's form, default and meaning (as its "description").
std::string SceneSchema();

}  // namespace tools
