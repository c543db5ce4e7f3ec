#include "app/window/window_game.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "app/bot/bot.h"
#include "app/headless.h"
#include "app/timeline.h"
#include "app/window/debug_view.h"
#include "app/window/fixed_step.h"
#include "app/window/input_bridge.h"
#include "app/window/node_poses.h"
#include "app/window/platform.h"
#include "app/window/scene_view.h"
#include "app/window/sound.h"
#include "app/window/textures.h"
#include "app/window/ui_view.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/world.h"
#include "kit/input_manager.h"
#include "kit/player_controller.h"

namespace app {

namespace {

constexpr float kMirrorShare = 0.3f;  // of the window's width
constexpr Uint32 kMinimisedWaitMs = 100;

engine::Camera* MirrorCamera(engine::Scene& scene) {
    const auto* controller = scene.FindObjectOfType<kit::PlayerController>();
    engine::SceneObject* mirror = controller ? controller->MirrorCam.get() : nullptr;
    return mirror && mirror->activeInHierarchy() ? mirror->GetComponentInChildren<engine::Camera>() : nullptr;
}

// The camera the window shows: the one enabled last in this scene (a game-over camera switched on takes
// over from the player's), leaving out the mirror, which has its own small view.
engine::Camera* ViewCamera(engine::Scene& scene, const engine::Camera* mirror) {
    const auto& cameras = engine::Camera::enabledCameras();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        engine::Camera* candidate = camera->get();
        if (candidate && candidate != mirror && &candidate->object().scene() == &scene) {
            return candidate;
        }
    }
    return nullptr;
}

bool WritePng(const std::string& file, int width, int height, std::ostream& errors) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; a PNG's top down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        errors << "hideout: could not write the screenshot \"" << file << "\"\n";
        return false;
    }
    return true;
}

class WindowGame {
public:
    WindowGame(const Options& options, Platform& platform, engine::World& world, std::ostream& out,
               std::ostream& errors)
        : options_(options),
          platform_(platform),
          world_(world),
          errors_(errors),
          textures_(world.dataFolder(), errors),
          ui_(textures_),
          sound_(errors),
          debugOn_(options.debugView) {
        if (options.botGiven) {
            const auto say = [&out](const std::string& line) { out << line << '\n'; };
            timeline_.emplace(say);
            driver_ = MakeBot(options.bot, say);
        }
    }

    bool Init() {
        std::string error;
        if (!sceneView_.Init(error)) {
            errors_ << "hideout: the window's shaders do not build (" << error << "); running headless\n";
            return false;
        }
        poses_.Record(world_.scene());
        return true;
    }

    int Run() {
        const bool screenshot = !options_.screenshot.empty();
        // As World::RunFor counts them, so that a screenshot shows the moment a headless run of the same
        // length ends on.
        const float perFrame =
            world_.time().timeScale > 0 ? options_.dt * world_.time().timeScale : options_.dt;
        const long frames = static_cast<long>(std::ceil(options_.seconds / perFrame - 1e-4));
        Uint64 last = SDL_GetPerformanceCounter();
        for (long frame = 0; !quit_ && !world_.quitRequested(); ++frame) {
            PollEvents();
            if (platform_.minimised() && !screenshot) {
                SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);  // nothing to draw: sleep, do not spin
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double frameSeconds =
                static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            const int steps = screenshot ? 1 : clock_.Advance(frameSeconds);
            for (int i = 0; i < steps; ++i) {
                Step(screenshot ? options_.dt : FixedStep::kStep);
            }
            Draw(screenshot ? 1.0f : clock_.alpha(), frameSeconds, steps);
            if (screenshot && frame + 1 >= frames) {
                return WritePng(options_.screenshot, platform_.width(), platform_.height(), errors_) ? 0 : 1;
            }
            SDL_GL_SwapWindow(platform_.window());
        }
        return 0;
    }

private:
    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit_ = true;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
                debugOn_ = !debugOn_;
            }
            input_.Take(world_, event, platform_.TakeEvent(event));
        }
        input_.SyncCursor();
    }

    void Step(float dt) {
        if (driver_) {
            driver_->Think(world_);
        }
        world_.Step(dt);
        poses_.Record(world_.scene());
        if (timeline_) {
            timeline_->Check(world_);
        }
        if (const kit::InputManager* input = kit::InputManager::Instance();
            input && input->GetButtonDown(kit::Action::Flashlight)) {
            flashlight_ = !flashlight_;
        }
    }

    void Draw(float alpha, double frameSeconds, int steps) {
        const int width = platform_.width(), height = platform_.height();
        engine::Screen::width = width;
        engine::Screen::height = height;
        engine::Scene& scene = world_.scene();
        engine::Camera* mirror = MirrorCamera(scene);
        engine::Camera* camera = ViewCamera(scene, mirror);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const ViewPoint view =
            camera ? ViewThrough(*camera, poses_.Interpolated(camera->object().node(), alpha), aspect)
                   : Overview(scene, aspect);
        glViewport(0, 0, width, height);
        glClearColor(0.02f, 0.02f, 0.03f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sceneView_.Draw(scene, view, camera && flashlight_, poses_, alpha, textures_);
        if (mirror) {
            DrawMirror(*mirror, alpha, width, height);
        }
        if (debugOn_) {
            glViewport(0, 0, width, height);
            sceneView_.DrawNavMesh(debugView_.NavTriangles(world_), view);
            sceneView_.DrawGizmos(debugView_.Collect(world_), view);
        }
        platform_.BeginFrame();
        ui_.Draw(world_, {width, height}, input_.pointerFree());
        if (debugOn_) {
            debugView_.DrawLabels(world_, view, {width, height}, frameSeconds, steps);
        }
        platform_.EndFrame();
        sound_.Update(scene, camera ? camera->object().node().localToWorldMatrix() : glm::mat4(1));
    }

    void DrawMirror(const engine::Camera& mirror, float alpha, int width, int height) {
        const int mirrorWidth = static_cast<int>(static_cast<float>(width) * kMirrorShare);
        const int mirrorHeight = mirrorWidth * 9 / 16;
        const int x = width - mirrorWidth - 16, y = height - mirrorHeight - 16;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, mirrorWidth, mirrorHeight);
        glViewport(x, y, mirrorWidth, mirrorHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        const ViewPoint view =
            ViewThrough(mirror, poses_.Interpolated(mirror.object().node(), alpha),
                        static_cast<float>(mirrorWidth) / static_cast<float>(mirrorHeight));
        sceneView_.Draw(world_.scene(), view, false, poses_, alpha, textures_);
        glViewport(0, 0, width, height);
    }

    const Options& options_;
    Platform& platform_;
    engine::World& world_;
    std::ostream& errors_;
    Textures textures_;
    SceneView sceneView_;
    NodePoses poses_;
    UiView ui_;
    DebugView debugView_;
    InputBridge input_;
    Sound sound_;
    FixedStep clock_;
    std::unique_ptr<Driver> driver_;    // with --bot, plays through the touch kit like a person
    std::optional<Timeline> timeline_;  // with --bot, printed as it plays
    bool debugOn_;
    bool flashlight_ = true;
    bool quit_ = false;
};

}  // namespace

std::optional<int> RunWindow(const Options& options, std::ostream& out, std::ostream& errors) {
    std::unique_ptr<Platform> platform = Platform::Open(errors);
    if (!platform) {
        return std::nullopt;
    }
    engine::World world(options.seed);
    if (!PrepareWorld(options, world, out, errors)) {
        return 1;
    }
    WindowGame game(options, *platform, world, out, errors);
    if (!game.Init()) {
        return std::nullopt;
    }
    return game.Run();
}

}  // namespace app
