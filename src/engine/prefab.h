// A scene fragment in a file under the data folder, built afresh by Scene::Instantiate.
#pragma once

#include <string>

namespace engine {

struct Prefab {
    std::string path;  // relative to the data folder, e.g. "prefabs/notebook.json"

    bool empty() const { return path.empty(); }
    bool operator==(const Prefab&) const = default;
};

}  // namespace engine
