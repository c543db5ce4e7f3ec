// Builds scenes and prefabs from JSON files (format: docs/scene-format.md). A file that does not load is
// rejected whole, with one message naming the file, the JSON path and the fault; nothing of it is built.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/nav/navigation.h"
#include "engine/status.h"

namespace engine {

class Node;
class Scene;
class SceneObject;
struct Prefab;

// A picture a scene file names (Sprite: a widget's or a material's), with the JSON path that names it.
struct NamedPicture {
    std::string name;
    std::string path;
};

// What a built file holds besides its objects.
struct SceneBuild {
    std::vector<SceneObject*> objects;  // in file order
    NavBakeSettings navigation;
    std::vector<NamedPicture> pictures;  // in file order; the load reads none of them
};

// Where an instantiated prefab's root goes; without it the root keeps the prefab's own placement.
struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    Node* parent = nullptr;
};

class SceneLoader {
public:
    // Builds the file's objects into the scene without waking them.
    static Status Build(Scene& scene, const std::filesystem::path& file, SceneBuild& build);
    static Status BuildText(Scene& scene, const std::string& text, const std::string& fileName,
                            SceneBuild& build);
    // Wakes the built objects in file order, as a loaded scene's objects wake.
    static void Wake(const SceneBuild& build);
    // Builds a prefab into the scene, places and wakes it; `root` is its first object without parent.
    static Status Instantiate(Scene& scene, const Prefab& prefab, SceneObject*& root,
                              const std::optional<Placement>& placement = std::nullopt);

private:
    class Builder;
    // `prefabPath`: the prefab the file is, when it is one, so that a copy of itself inside it is refused.
    static Status BuildParsed(Scene& scene, const nlohmann::json& root, const std::string& fileName,
                              SceneBuild& build, const std::string& prefabPath = {});
};

}  // namespace engine
