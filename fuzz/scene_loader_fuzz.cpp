// libFuzzer target: any bytes given to the scene loader either load or are refused with a message, never
// crash. Build with the `fuzz` preset and run build/fuzz/fuzz/scene_loader_fuzz fuzz/corpus.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "register_all_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (hideout::RegisterAllTypes(), true);
    (void)registered;
    engine::World world;
    engine::SceneBuild build;
    const engine::Status status = engine::SceneLoader::BuildText(
        world.scene(), std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", build);
    if (status.ok()) {
        engine::SceneLoader::Wake(build);
        world.Step(1.0f / 60);
    }
    return 0;
}
