// Posing models: one frame's pose of a skinned model during a cross-fade of two clips (every node sampled
// twice, blended, its matrix and its skin's joint matrices made), for the test figure and for a chain of
// the most joints a skin may have. The pose's buffers are sized when it is bound, so a frame allocates
// nothing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/media/model_pose.h"

namespace {

const std::filesystem::path kFigure = std::filesystem::path(HIDEOUT_DATA_DIR) / "models" / "test_figure.glb";

void Measure(benchmark::State& state, const engine::ModelPtr& model, const engine::ClipPlayback (&clips)[2]) {
    engine::ModelPose pose;
    pose.Bind(model);
    float position = 0;
    for (auto _ : state) {
        engine::ClipPlayback playing[2] = {clips[0], clips[1]};
        playing[0].position = playing[1].position = position;
        pose.Play(playing);
        benchmark::DoNotOptimize(pose.JointMatrices(0).data());
        position = position < 1 ? position + 0.01f : 0;
    }
    state.counters["joints"] = static_cast<double>(model->skins[0].joints.size());
    state.counters["ns_per_joint"] =
        benchmark::Counter(static_cast<double>(state.iterations() * model->skins[0].joints.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PoseTestFigure(benchmark::State& state) {
    engine::ModelPtr figure;
    if (engine::Status loaded = engine::Model::Load(kFigure, figure); !loaded.ok()) {
        state.SkipWithError(loaded.message().c_str());
        return;
    }
    Measure(state, figure, {{"Idle", 0, 0.5f}, {"Walk", 0, 0.5f}});
}
BENCHMARK(BM_PoseTestFigure);

// A chain of kMaxJoints joints, each turning and sliding in both clips.
engine::ModelPtr Chain() {
    auto model = std::make_shared<engine::Model>();
    engine::ModelSkin& skin = model->skins.emplace_back();
    for (int i = 0; i < engine::ModelSkin::kMaxJoints; ++i) {
        engine::ModelNode& node = model->nodes.emplace_back();
        node.parent = i - 1;
        node.translation = {0, 0.1f, 0};
        if (i + 1 < engine::ModelSkin::kMaxJoints) {
            node.children = {i + 1};
        }
        model->nodeOrder.push_back(i);
        skin.joints.push_back(i);
        skin.inverseBindMatrices.emplace_back(1);
    }
    model->roots = {0};
    for (const char* name : {"Idle", "Walk"}) {
        engine::ModelClip& clip = model->clips.emplace_back();
        clip.name = name;
        clip.duration = 1;
        for (int i = 0; i < engine::ModelSkin::kMaxJoints; ++i) {
            clip.channels.push_back({i,
                                     engine::ChannelPath::Rotation,
                                     engine::Interpolation::Linear,
                                     {0, 0.5f, 1},
                                     {{0, 0, 0, 1}, {0.1f, 0, 0, 0.995f}, {0, 0, 0, 1}}});
            clip.channels.push_back({i,
                                     engine::ChannelPath::Translation,
                                     engine::Interpolation::Linear,
                                     {0, 1},
                                     {{0, 0.1f, 0, 0}, {0, 0.12f, 0, 0}}});
        }
    }
    return model;
}

void BM_PoseLongestSkin(benchmark::State& state) {
    Measure(state, Chain(), {{"Idle", 0, 0.3f}, {"Walk", 0, 0.7f}});
}
BENCHMARK(BM_PoseLongestSkin);

}  // namespace
