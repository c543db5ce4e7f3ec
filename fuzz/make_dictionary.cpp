// Writes a libFuzzer dictionary of the scene format's words: every registered type's full name, short name
// and field names, and the keys the loader itself reads. Mutations that splice whole
// names reach the field readers far more often than byte flips that must spell them.
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "engine/type_registry.h"
#include "register_all_types.h"

namespace {

const char* const kLoaderKeys[] = {
    "objects",
    "layers",
    "prefab",
    "overrides",
    "state",
    "Default",
    "Ignore Raycast",
    "components",
    "type",
    "id",
    "name",
    "tag",
    "layer",
    "active",
    "enabled",
    "parent",
    "position",
    "rotation",
    "scale",
    "navigationStatic",
    "navigation",
    "cellSize",
    "cellHeight",
    "agentRadius",
    "agentHeight",
    "agentMaxClimb",
    "agentMaxSlope",
    "Untagged",
    "MainCamera",
    "Player",
    "prefabs/",
    "../",
    "/dev/zero",
    "prefabs/destroy_fx.json",
    "prefabs/enemy_animator.json",
    "sounds/pickup.wav",
    // Sizes and scales at the edges: flat, thinner than a cell, beyond a float's range once multiplied.
    "0",
    "-0",
    "1e-7",
    "1e-38",
    "3e38",
    "[0, 1, 0]",
    "[1e-7, 1, 1]",
};

// libFuzzer's dictionary lines are "quoted" with backslash escapes; names here are plain ASCII.
std::string Entry(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_dictionary OUTPUT\n";
        return 2;
    }
    hideout::RegisterAllTypes();
    std::set<std::string> words(std::begin(kLoaderKeys), std::end(kLoaderKeys));
    for (const engine::TypeInfo* type : engine::Types().All()) {
        words.insert(type->fullName());
        words.insert(type->shortName());
        for (const engine::FieldInfo& field : type->fields()) {
            words.insert(field.name);
        }
    }
    std::ofstream out(argv[1]);
    for (const std::string& word : words) {
        out << Entry(word) << '\n';
        out << Entry("\"" + word + "\"") << '\n';
    }
    return out ? 0 : 1;
}
