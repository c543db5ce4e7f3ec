// libFuzzer target: a navigation mesh baked from any navigation-static geometry — boxes, spheres and
// capsules of any size (0 too), placed, turned and scaled anyhow (flat in an axis, nested under scaled
// parents), with any bake settings — is baked or refused with a message, never a crash or a hang; a mesh
// that bakes then plans a path and walks an agent. The bytes are read as a list of shapes, so mutations
// reach the sizes and scales at once instead of spelling them out in JSON. Build with the `fuzz` preset
// and run
//   build/fuzz/fuzz/nav_bake_fuzz -max_total_time=300
#include <cstddef>
#include <cstdint>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "register_all_types.h"

namespace {

constexpr int kMaxShapes = 8;
constexpr int kFrames = 4;

// Sizes a level author may write: the edge cases of a float as a scene file gives them, and plain ones.
float Length(FuzzedDataProvider& in) {
    constexpr float kEdges[] = {0, 1e-7f, 1e-3f, 0.05f, 0.2f, 1, 16, 1e3f, 1e7f, -1, -1e-7f, 3e38f};
    return in.ConsumeBool() ? in.PickValueInArray(kEdges) : in.ConsumeFloatingPointInRange(-50.0f, 50.0f);
}

glm::vec3 Lengths(FuzzedDataProvider& in) {
    const float x = Length(in), y = Length(in);
    return {x, y, Length(in)};
}

glm::vec3 Angles(FuzzedDataProvider& in) {
    const float x = in.ConsumeFloatingPointInRange(-360.0f, 360.0f);
    const float y = in.ConsumeFloatingPointInRange(-360.0f, 360.0f);
    return {x, y, in.ConsumeFloatingPointInRange(-360.0f, 360.0f)};
}

void AddCollider(FuzzedDataProvider& in, engine::SceneObject& object) {
    engine::Collider* collider = nullptr;
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            collider = &object.AddComponent<engine::BoxCollider>();
            collider->size = Lengths(in);
            break;
        case 1:
            collider = &object.AddComponent<engine::SphereCollider>();
            collider->radius = Length(in);
            break;
        default:
            collider = &object.AddComponent<engine::CapsuleCollider>();
            collider->radius = Length(in);
            collider->height = Length(in);
            collider->direction = in.ConsumeIntegralInRange(0, 2);
            break;
    }
    collider->center = Lengths(in);
    collider->isTrigger = in.ConsumeIntegralInRange(0, 7) == 0;
}

engine::NavBakeSettings Settings(FuzzedDataProvider& in) {
    engine::NavBakeSettings settings;
    if (in.ConsumeBool()) {
        settings.cellSize = Length(in);
        settings.cellHeight = Length(in);
        settings.agentRadius = Length(in);
        settings.agentHeight = Length(in);
        settings.agentMaxClimb = Length(in);
        settings.agentMaxSlope = in.ConsumeFloatingPointInRange(-10.0f, 100.0f);
    }
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (hideout::RegisterAllTypes(), true);
    (void)registered;
    FuzzedDataProvider in(data, size);
    engine::World world;
    engine::Scene& scene = world.NewScene("fuzz");
    const engine::NavBakeSettings settings = Settings(in);
    std::vector<engine::SceneObject*> objects;
    for (int i = in.ConsumeIntegralInRange(1, kMaxShapes); i > 0; --i) {
        engine::SceneObject& object = scene.Create("Shape");
        if (!objects.empty() && in.ConsumeBool()) {
            object.node().SetParent(
                &objects[in.ConsumeIntegralInRange<size_t>(0, objects.size() - 1)]->node(), false);
        }
        object.node().SetLocalPosition(Lengths(in));
        object.node().SetLocalRotation(glm::quat(glm::radians(Angles(in))));
        object.node().SetLocalScale(in.ConsumeBool() ? Lengths(in) : glm::vec3(1));
        object.SetNavigationStatic(in.ConsumeIntegralInRange(0, 7) != 0);
        AddCollider(in, object);
        objects.push_back(&object);
    }
    if (!scene.navigation().Bake(settings).ok()) {
        return 0;
    }
    engine::NavMeshPath path;
    scene.navigation().CalculatePath(Lengths(in), Lengths(in), engine::kAllAreas, path);
    engine::SceneObject& walker = scene.Create("Walker");
    walker.node().SetPosition(Lengths(in));
    walker.AddComponent<engine::NavMeshAgent>().SetDestination(Lengths(in));
    for (int frame = 0; frame < kFrames; ++frame) {
        world.Step(1.0f / 30);
    }
    return 0;
}
