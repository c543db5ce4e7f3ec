// libFuzzer target: any bytes given to the model reader are read or refused with a message, never crash or
// hang, and a model it reads can be posed by every clip it holds. Build with the `fuzz` preset and run
//   build/fuzz/fuzz/model_reader_fuzz fuzz/models
// with data/models/*.glb copied into fuzz/models as seeds.
#include <cstddef>
#include <cstdint>

#include "engine/media/model_pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ModelPtr model;
    if (!engine::Model::Read({data, size}, "fuzz.glb", model).ok()) {
        return 0;
    }
    engine::ModelPose pose;
    pose.Bind(model);
    for (const engine::ModelClip& clip : model->clips) {
        const engine::ClipPlayback playing[] = {{clip.name, 0.5f, 1}};
        pose.Play(playing);
    }
    return 0;
}
