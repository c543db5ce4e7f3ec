#include "app/window/window_game.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "app/bot/bot.h"
#include "app/hands.h"
#include "app/headless.h"
#include "app/recording/recordings_folder.h"
#include "app/recording/replay.h"
#include "app/recording/session_recorder.h"
#include "app/sound/mixer.h"
#include "app/sound/speaker.h"
#include "app/timeline.h"
#include "app/window/brightness.h"
#include "app/window/debug_view.h"
#include "app/window/fixed_step.h"
#include "app/window/input_bridge.h"
#include "app/window/node_poses.h"
#include "app/window/platform.h"
#include "app/window/scene_view.h"
#include "app/window/textures.h"
#include "app/window/ui_view.h"
#include "app/window/window_settings.h"
#include "engine/file_guard.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/printable_text.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr Uint32 kMinimisedWaitMs = 100;
// The window keeps the whole session in memory for a bug report saved after the fact. A frame whose input
// changed costs a line of some 60 to 120 bytes (with its state hash), a frame that holds still nothing: with
// the mouse moving every frame an hour is some 21 MB, so the cap holds about three hours of it.
constexpr size_t kSessionMemoryCap = size_t{64} << 20;
constexpr double kNoteSeconds = 6;  // how long a saved recording's place stays on screen

// The cameras of the scene that are enabled on active objects, in the order they were enabled.
template <class Visit>
void ForEachCamera(engine::Scene& scene, Visit visit) {
    for (const engine::Ref<engine::Camera>& ref : engine::Camera::enabledCameras()) {
        if (engine::Camera* camera = ref.get(); camera && &camera->object().scene() == &scene) {
            visit(*camera);
        }
    }
}

// The camera the window shows: the full-screen one enabled last in this scene (a game-over camera
// switched on takes over from the player's). Cameras of smaller rectangles are drawn over it.
engine::Camera* ViewCamera(engine::Scene& scene) {
    engine::Camera* view = nullptr;
    ForEachCamera(scene, [&](engine::Camera& camera) {
        if (camera.fullScreen()) {
            view = &camera;
        }
    });
    return view;
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Encodes the frame in memory and writes it whole, so that a full disk or a pipe in the file's place never
// leaves half a picture or destroys the one there before.
bool WritePng(const std::string& file, int width, int height, std::ostream& errors) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; a PNG's top down.
    stbi_flip_vertically_on_write(1);
    std::string png;
    const engine::Status written =
        stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4)
            ? engine::WriteFileAtomically(file, png)
            : engine::Status::Fail(file + ": the picture could not be encoded");
    if (!written.ok()) {
        errors << "hideout: could not write the screenshot (" << engine::PrintableText(written.message())
               << ")\n";
    }
    return written.ok();
}

// Without a window the game runs headless instead; a screenshot cannot be had at all.
std::optional<int> NoWindow(const Options& options, const std::string& unavailable, std::ostream& errors) {
    if (!options.screenshot.empty()) {
        errors << "hideout: --screenshot needs a window: " << unavailable << '\n';
        return 1;
    }
    errors << "hideout: " << unavailable << "; running headless\n";
    return std::nullopt;
}

// The game in the window: played, with the session recorded in memory (and to --record's file) from the
// start, or a recording replayed (--replay --window), the window's own input then left out but for pause
// and quit.
class WindowGame {
public:
    // With `recording`, replays it; else plays, the session beginning with `header`.
    WindowGame(const Options& options, Platform& platform, engine::World& world, std::ostream& out,
               std::ostream& errors, const Recording* recording, const RecordingHeader& header)
        : options_(options),
          platform_(platform),
          world_(world),
          out_(out),
          errors_(errors),
          textures_(world.dataFolder(), errors),
          sceneView_(errors),
          ui_(textures_, hands_),
          speaker_(errors),
          settings_(options, world, platform.window()),
          debugOn_(options.debugView) {
        if (speaker_.open()) {
            mixer_.emplace(errors);
        }
        const auto say = [&out](const std::string& line) { out << engine::PrintableText(line) << '\n'; };
        if (recording) {
            timeline_.emplace(say);
            replay_ = std::make_unique<Replay>(*recording, options.replay, world);
            dt_ = recording->header.dt;
            return;
        }
        session_.emplace(world, hands_, header);
        session_->KeepInMemory(kSessionMemoryCap);
        if (options.botGiven) {
            timeline_.emplace(say);
            bot_ = MakeBot(options.bot, say, hands_);
        }
    }

    bool Init(std::string& unavailable) {
        if (std::string error; !sceneView_.Init(error) || !brightness_.Init(error)) {
            unavailable = "the window's shaders do not build (" + error + ")";
            return false;
        }
        poses_.Record(world_.scene());
        return true;
    }

    // Opens --record's file; false after one line on `errors` when it cannot be written.
    bool StartRecording() {
        if (options_.record.empty()) {
            return true;
        }
        const engine::Status opened = session_->WriteTo(options_.record);
        if (!opened.ok()) {
            errors_ << "hideout: " << engine::PrintableText(opened.message()) << '\n';
        }
        return opened.ok();
    }

    int Run() {
        const bool screenshot = !options_.screenshot.empty();
        // As World::RunFor counts them, so that a screenshot shows the moment a headless run of the same
        // length ends on.
        const float perFrame =
            world_.time().timeScale > 0 ? options_.dt * world_.time().timeScale : options_.dt;
        const long frames = static_cast<long>(std::ceil(options_.seconds / perFrame - 1e-4));
        Uint64 last = SDL_GetPerformanceCounter();
        for (long frame = 0; !quit_ && !world_.quitRequested() && !Over(); ++frame) {
            settings_.PressScriptedKeys();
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
            int steps = screenshot ? 1 : clock_.Advance(frameSeconds);
            steps = paused_ ? 0 : steps;
            for (int i = 0; i < steps && !Over(); ++i) {
                Step(screenshot ? options_.dt : dt_);
            }
            Draw(screenshot ? 1.0f : clock_.alpha(), frameSeconds, steps);
            if (world_.TakeRecordingSaveRequest() && session_) {
                SaveRecordingNow();
            }
            if (screenshot && frame + 1 >= frames) {
                const bool shot =
                    WritePng(options_.screenshot, platform_.width(), platform_.height(), errors_);
                return Finish() != 0 || !shot ? 1 : 0;
            }
            SDL_GL_SwapWindow(platform_.window());
        }
        return Finish();
    }

private:
    // The replay is over, or --seconds of game time have passed (of real time, twice that: adverts hold game
    // time).
    bool Over() const {
        if (replay_) {
            return replay_->ended() != nullptr;
        }
        const bool timed = options_.secondsGiven && options_.screenshot.empty();
        return timed && (world_.time().gameTime >= options_.seconds - dt_ * 0.5 ||
                         world_.time().realTime >= 2.0 * options_.seconds);
    }

    int Finish() {
        if (replay_) {
            return replay_->Verdict(world_, out_);
        }
        if (const engine::Status closed = session_->Finish(); !closed.ok()) {
            errors_ << "hideout: " << engine::PrintableText(closed.message()) << '\n';
            return 1;
        }
        return 0;
    }

    // F9 or the pause menu's button: the session so far, saved as a bug report, and where it went said on
    // screen and on the terminal.
    void SaveRecordingNow() {
        std::filesystem::path saved;
        const engine::Status status =
            SaveRecording(RecordingsFolder(), session_->Snapshot(), std::time(nullptr), saved);
        note_ = status.ok() ? "Recording saved to " + saved.string()
                            : "Could not save the recording: " + status.message();
        noteUntil_ = SDL_GetPerformanceCounter() +
                     static_cast<Uint64>(kNoteSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
        (status.ok() ? out_ : errors_) << "hideout: " << engine::PrintableText(note_) << '\n';
    }

    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit_ = true;
            }
            const bool pressed = event.type == SDL_KEYDOWN && !event.key.repeat;
            if (pressed && event.key.keysym.sym == SDLK_F1) {
                debugOn_ = !debugOn_;
            }
            if (pressed && event.key.keysym.sym == SDLK_F9 && session_) {
                SaveRecordingNow();
            }
            const bool uiTookIt = platform_.TakeEvent(event);
            if (replay_) {
                if (pressed && event.key.keysym.sym == SDLK_ESCAPE) {
                    paused_ = !paused_;  // the replay's, not the game's: the recorded input plays on after it
                }
            } else if (!settings_.TakeEvent(event, ui_)) {
                input_.Take(world_, event, uiTookIt);
            }
        }
        input_.SyncCursor();
    }

    void Step(float dt) {
        settings_.BeforeStep(platform_.window(), input_, ui_, errors_);
        if (Driver* driver = replay_ ? static_cast<Driver*>(replay_.get()) : bot_.get()) {
            driver->Think(world_);
        }
        world_.Step(dt);
        poses_.Record(world_.scene());
        if (timeline_) {
            timeline_->Check(world_);
        }
    }

    void Draw(float alpha, double frameSeconds, int steps) {
        const int width = platform_.width(), height = platform_.height();
        if (!replay_) {
            engine::Screen::width = width;  // a replay's screen is the recording's
            engine::Screen::height = height;
        }
        engine::Scene& scene = world_.scene();
        engine::Camera* camera = ViewCamera(scene);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const ViewPoint view =
            camera ? ViewThrough(*camera, poses_.Interpolated(camera->object().node(), alpha), aspect)
                   : Overview(scene, aspect);
        sceneView_.BeginFrame(width, height);
        sceneView_.Draw(scene, view, poses_, alpha, textures_, {0, 0, width, height});
        ForEachCamera(scene, [&](const engine::Camera& inset) {
            if (!inset.fullScreen()) {
                DrawInset(inset, alpha, width, height);
            }
        });
        if (debugOn_) {
            sceneView_.DrawNavMesh(debugView_.NavTriangles(world_), view);
            sceneView_.DrawGizmos(debugView_.Collect(world_), view);
        }
        platform_.BeginFrame();
        ui_.Draw(world_, {width, height}, input_.pointerFree() && !replay_);
        if (debugOn_) {
            debugView_.DrawLabels(world_, view, {width, height}, frameSeconds, steps, sceneView_.drawCalls());
        }
        DrawNote();
        platform_.EndFrame();
        brightness_.Apply(settings_.brightness(), width, height);
        if (mixer_) {
            mixer_->Update(world_, static_cast<float>(frameSeconds));
            speaker_.Feed(*mixer_);
        }
    }

    void DrawNote() {
        if (note_.empty() || SDL_GetPerformanceCounter() > noteUntil_) {
            return;
        }
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        const ImVec2 at{16, 16};
        const ImVec2 size = ImGui::CalcTextSize(note_.c_str());
        list.AddRectFilled({at.x - 8, at.y - 6}, {at.x + size.x + 8, at.y + size.y + 6},
                           IM_COL32(0, 0, 0, 190), 6);
        list.AddText(at, IM_COL32(255, 240, 200, 255), note_.c_str());
    }

    // A camera's view in its rectangle of the window, over what is drawn.
    void DrawInset(const engine::Camera& camera, float alpha, int width, int height) {
        const int x = static_cast<int>(std::lround(camera.rect.x * static_cast<float>(width)));
        const int y = static_cast<int>(std::lround(camera.rect.y * static_cast<float>(height)));
        const int insetWidth =
            std::max(1, static_cast<int>(std::lround(camera.rect.z * static_cast<float>(width))));
        const int insetHeight =
            std::max(1, static_cast<int>(std::lround(camera.rect.w * static_cast<float>(height))));
        const ViewPoint view = ViewThrough(camera, poses_.Interpolated(camera.object().node(), alpha),
                                           static_cast<float>(insetWidth) / static_cast<float>(insetHeight));
        sceneView_.Draw(world_.scene(), view, poses_, alpha, textures_, {x, y, insetWidth, insetHeight});
    }

    const Options& options_;
    Platform& platform_;
    engine::World& world_;
    std::ostream& out_;
    std::ostream& errors_;
    Hands hands_;  // before the interface that uses controls with them
    Textures textures_;
    SceneView sceneView_;
    NodePoses poses_;
    UiView ui_;
    DebugView debugView_;
    Brightness brightness_;
    InputBridge input_;
    Speaker speaker_;
    std::optional<Mixer> mixer_;  // only with a speaker to hear it
    FixedStep clock_;
    float dt_ = FixedStep::kStep;
    std::optional<SessionRecorder> session_;  // unless replaying
    std::unique_ptr<Driver> bot_;             // with --bot, plays through the touch kit like a person
    std::unique_ptr<Replay> replay_;          // with --replay
    std::optional<Timeline> timeline_;        // with --bot or --replay, printed as it plays
    WindowSettings settings_;
    bool debugOn_;
    bool paused_ = false;  // a replay paused by the viewer
    bool quit_ = false;
    std::string note_;  // said on screen until noteUntil_
    Uint64 noteUntil_ = 0;
};

}  // namespace

std::optional<int> RunWindow(const Options& options, std::ostream& out, std::ostream& errors) {
    std::string unavailable;
    std::unique_ptr<Platform> platform = Platform::Open(errors, unavailable);
    if (!platform) {
        return NoWindow(options, unavailable, errors);
    }
    Recording recording;
    RecordingHeader header;
    int failed = 0;
    const std::unique_ptr<engine::World> world = StartWorld(options, recording, header, out, errors, failed);
    if (!world) {
        return failed;
    }
    WindowGame game(options, *platform, *world, out, errors, options.replay.empty() ? nullptr : &recording,
                    header);
    if (!game.Init(unavailable)) {
        return NoWindow(options, unavailable, errors);
    }
    if (!game.StartRecording()) {
        return 1;
    }
    return game.Run();
}

}  // namespace app
