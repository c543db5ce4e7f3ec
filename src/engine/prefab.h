// A scene fragment in a file under the data folder, built afresh by Scene::Instantiate.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct Prefab {
    std::string path;  // relative to the data folder, e.g. "prefabs/notebook.json"

    bool empty() const { return path.empty(); }
    bool operator==(const Prefab&) const = default;
};

// The prefabs under instantiation that built an object, innermost first: a prefab met again in the chain
// would build itself without end.
struct PrefabLineage {
    std::string path;
    std::shared_ptr<const PrefabLineage> outer;

    bool Contains(const std::string& prefabPath) const;
    // "outermost → … → innermost"
    std::string Text() const;
};

}  // namespace engine
