// The window's parts that need no display: the fixed step, the primitive meshes, the key codes and what the
// window's sources include.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window/fixed_step.h"
#include "app/window/input_bridge.h"
#include "app/window/primitive_mesh.h"
#include "touch/keys.h"

namespace {

using app::FixedStep;

// Checks three parts of the window that work on plain values. The step clock is fed made-up frame
// times and must give the right number of game steps. The primitive meshes are measured against
// the bounds the engine states for the same shape, and SDL key codes are mapped to the engine's.
struct DisplayRate {
    const char* name;
    double hertz;
};

class FixedStepRates : public testing::TestWithParam<DisplayRate> {};

// One second of frames at any display rate runs the game the same 60 steps, each alpha within a step.
TEST_P(FixedStepRates, OneSecondIsSixtyStepsAtAnyRate) {
    FixedStep clock;
    int steps = 0;
    // As many frames as the rate has in a second: 144 frames of 1/144 s, for instance.
    const int frames = static_cast<int>(std::lround(GetParam().hertz));
    for (int frame = 0; frame < frames; ++frame) {
        // At 30 Hz a frame is worth two steps; at 144 Hz it is worth about 0.42, so many frames
        // run none and the clock must carry the remainder over.
        steps += clock.Advance(1.0 / GetParam().hertz);
        ASSERT_GE(clock.alpha(), 0.0f);
        // An alpha of 1 would mean that a whole step was due but had not been run.
        ASSERT_LT(clock.alpha(), 1.0f);
    }
    // Rounding in the summed frame times can leave the last step just short, hence the tolerance
    // of one.
    EXPECT_NEAR(steps, 60, 1);
}

INSTANTIATE_TEST_SUITE_P(Window, FixedStepRates,
                         testing::Values(DisplayRate{"At30", 30}, DisplayRate{"At60", 60},
                                         DisplayRate{"At144", 144}, DisplayRate{"At75", 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStep, ASlowFrameRunsAFewStepsAndDropsTheRest) {
    FixedStep clock;
    // Two seconds would be 120 steps at 60 a second; the cap applies instead.
    EXPECT_EQ(clock.Advance(2.0), FixedStep::kMaxStepsPerFrame);
    // The stall is not paid back over the next frames: a normal frame is one step again.
    EXPECT_LE(clock.Advance(1.0 / 60), 2);
    // The frame before may still use up a remainder with a second step, but from here on one step
    // is the limit.
    EXPECT_LE(clock.Advance(1.0 / 60), 1);
}

TEST(FixedStep, NonsenseFrameTimesRunNothing) {
    FixedStep clock;
    EXPECT_EQ(clock.Advance(-1), 0);
    // NaN compares false with everything, so a plain test for negative times would let it through.
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::infinity()), 0);
    // Exactly one step shows that the bad times left nothing behind in the clock; a NaN added to
    // its sum would have stayed there.
    EXPECT_EQ(clock.Advance(1.0 / 60), 1);
}

class PrimitiveMeshes : public testing::TestWithParam<engine::PrimitiveType> {};

// What the window draws fills exactly the box the engine gives the renderer (visibility, sight triggers),
// with the tangents a normal map needs.
TEST_P(PrimitiveMeshes, FillTheEnginesBox) {
    const engine::ModelPrimitive mesh = app::BuildPrimitiveMesh(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const engine::ModelVertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        // A normal map's tangent frame: a unit tangent across the normal.
        EXPECT_NEAR(glm::length(glm::vec3(vertex.tangent)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::vec3(vertex.tangent), vertex.normal), 0.0f, 1e-4f);
    }
    for (const uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
    const engine::Bounds box = engine::PrimitiveBounds(GetParam());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], box.min()[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], box.max()[axis], 1e-4f) << "axis " << axis;
    }
}

// The shapes are listed by hand, so a new primitive type is tested only once it is added here.
INSTANTIATE_TEST_SUITE_P(Window, PrimitiveMeshes,
                         testing::Values(engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                         engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder,
                                         engine::PrimitiveType::Plane, engine::PrimitiveType::Quad));

struct KeyCase {
    int sdlKey;
    int engineKey;
};

TEST(InputBridge, KeysArriveAsTheCodesTheKitBinds) {
    // Both shift keys must give the same code, and keys without an engine code, here F1 and left
    // control, must give -1.
    const KeyCase cases[] = {{SDLK_w, 'w'},
                             {SDLK_e, 'e'},
                             {SDLK_ESCAPE, touch::keys::Escape},
                             {SDLK_SPACE, touch::keys::Space},
                             {SDLK_LSHIFT, touch::keys::Shift},
                             {SDLK_RSHIFT, touch::keys::Shift},
                             {SDLK_UP, touch::keys::UpArrow},
                             {SDLK_LEFT, touch::keys::LeftArrow},
                             {SDLK_F1, -1},
                             {SDLK_LCTRL, -1}};
    for (const KeyCase& c : cases) {
        EXPECT_EQ(app::InputBridge::KeyCode(c.sdlKey), c.engineKey) << SDL_GetKeyName(c.sdlKey);
    }
}

// Each of the player's events says which device is in hand: a touch also arrives as a marked mouse event,
// and a controller's stick resting in its dead zone says nothing.
TEST(InputBridge, EachEventTellsTheDeviceInTheirHand) {
    SDL_Event key{}, mouse{}, touched{}, finger{}, button{}, resting{}, tilted{}, window{};
    key.type = SDL_KEYDOWN;
    mouse.type = SDL_MOUSEMOTION;
    touched.type = SDL_MOUSEBUTTONDOWN;
    touched.button.which = SDL_TOUCH_MOUSEID;
    finger.type = SDL_FINGERDOWN;
    button.type = SDL_CONTROLLERBUTTONDOWN;
    resting.type = tilted.type = SDL_CONTROLLERAXISMOTION;
    resting.caxis.value = 1000;
    tilted.caxis.value = 20000;
    window.type = SDL_WINDOWEVENT;
    using touch::Device;
    const std::pair<SDL_Event, std::optional<Device>> cases[] = {
        {key, Device::KeysAndMouse},   {mouse, Device::KeysAndMouse}, {touched, Device::TouchScreen},
        {finger, Device::TouchScreen}, {button, Device::Controller},  {resting, std::nullopt},
        {tilted, Device::Controller},  {window, std::nullopt}};
    for (const auto& [event, device] : cases) {
        EXPECT_EQ(app::InputBridge::DeviceOf(event), device) << event.type;
    }
}

// The window draws engine media only: cameras, renderers, lights, particles and widgets. What the kit, the
// touch controls and the adverts show reaches it as those. The input bridge is the one way in: it turns the
// player's devices into the kit's and the touch kit's input (their key codes and binding table).
TEST(WindowSources, IncludeNothingOfTheKitTouchAdsOrGame) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("src/app/window")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("input_bridge.", 0) == 0) {
            continue;
        }
        ++files;
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            if (line.rfind("#include \"", 0) != 0) {
                continue;
            }
            for (const char* module : {"kit/", "touch/", "ads/", "game/"}) {
                EXPECT_EQ(line.find(std::string("\"") + module), std::string::npos)
                    << name << ":" << number << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 10) << "run from the source folder";
}

}  // namespace
