// libFuzzer target: any bytes given to the scene loader either load or are refused with a message, never
// crash or hang. Every module's types are registered, the game's data folder (prefabs, controllers, sounds)
// is the one the scene's paths are read from, navigation is baked when the scene marks static geometry, and
// a loaded scene runs a few frames so that wake, start, update, spawns and agents are reached too. Build
// with the `fuzz` preset and run
//   build/fuzz/fuzz/scene_loader_fuzz -dict=build/fuzz/fuzz/scene.dict fuzz/corpus
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "register_all_types.h"

namespace {

constexpr int kFrames = 4;
constexpr float kFrameTime = 1.0f / 30;

bool HasNavigationStatic(const engine::SceneBuild& build) {
    return std::any_of(build.objects.begin(), build.objects.end(),
                       [](const engine::SceneObject* object) { return object->navigationStatic(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (hideout::RegisterAllTypes(), true);
    (void)registered;
    hideout::ResetAllStatics();
    engine::World world;
    world.SetDataFolder(HIDEOUT_FUZZ_DATA_FOLDER);
    engine::Scene& scene = world.NewScene("fuzz");
    engine::SceneBuild build;
    const engine::Status status = engine::SceneLoader::BuildText(
        scene, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", build);
    if (!status.ok()) {
        return 0;
    }
    if (HasNavigationStatic(build)) {
        // A bake that fails is a message like any other; the scene runs on without a mesh.
        (void)scene.navigation().Bake(build.navigation);
    }
    engine::SceneLoader::Wake(build);
    for (int frame = 0; frame < kFrames; ++frame) {
        world.Step(kFrameTime);
    }
    return 0;
}
