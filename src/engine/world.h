// The running program: clocks, random numbers, log, preferences, browser, and the current scene.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/browser.h"
#include "engine/clock.h"
#include "engine/delegate.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/status.h"

namespace engine {

class Gizmos;
class PrefabCache;

class World {
public:
    explicit World(uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Replaces the current scene by an empty one and returns it.
    Scene& NewScene(std::string name = "Untitled");
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    // Counts the scenes that replaced the current one: a new scene shows as a new count, even one that
    // took the old one's memory.
    uint64_t sceneLoads() const { return sceneLoads_; }
    // Objects kept across scene loads and drawn over the current scene: the packages' own screens (the
    // advert on screen). Made when first asked for; each frame runs its components' starts, updates and late
    // updates after the current scene's. It holds no game state: the state hash leaves it out.
    Scene& persistentScene();
    // Null until persistentScene() first makes it.
    Scene* persistentSceneIfAny() { return persistent_.get(); }

    // One frame of `dt` seconds of real time (game time advances by dt × time scale), in the fixed order:
    // clocks, frame services, pending starts, physics, updates, routines and delayed calls, navigation
    // agents, late updates, deferred destroys and a requested scene load.
    void Step(float dt);
    // Frames of `dt` until `seconds` of game time have passed (of real time while the time scale is 0).
    void RunFor(float seconds, float dt);

    // Services that outlive scenes attach here once; each frame calls them right after the clocks advance,
    // before any component runs, so components see what they deliver in the same frame.
    Delegate<World&>& frameServices() { return frameServices_; }
    // Called at the very end of each frame, after a requested scene load: observers of whole frames (state
    // hashes, timelines) attach here.
    Delegate<World&>& frameEnded() { return frameEnded_; }

    const Clock& time() const { return clock_; }
    void SetTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }

    Log& log() { return log_; }
    Random& random() { return random_; }
    Preferences& preferences() { return preferences_; }
    Browser& browser() { return browser_; }
    // This frame's input (engine/input.h).
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    PrefabCache& prefabs() { return *prefabs_; }

    // Scene files and every path inside them are relative to this folder ("data" by default).
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

    // Loads a scene file now, replacing the current scene; a file that does not load changes nothing.
    // Refused during a frame (the frame's objects would vanish under it): RequestSceneLoad waits for its end.
    Status LoadScene(const std::filesystem::path& file);
    // Loads the build list (data/scenes.json by default): scene index → scene file.
    Status LoadBuildList(const std::filesystem::path& file = "scenes.json");
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Loads the scene of that build index now.
    Status LoadSceneByIndex(int index);
    // Loads the scene of that build index at the end of the current frame; class-wide values are kept.
    void RequestSceneLoad(int index);
    // The player asked to leave the game; the runner or the window ends after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The player asked for the front end's settings screen (a menu's Settings button); called at once. A run
    // without a front end has no handler, and nothing happens.
    Delegate<>& settingsRequested() { return settingsRequested_; }
    // The player asked for the session's recording to be saved (a bug report); the window takes the request.
    void RequestRecordingSave() { recordingSaveRequested_ = true; }
    // Whether a save was asked for since the last call.
    bool TakeRecordingSaveRequest() { return std::exchange(recordingSaveRequested_, false); }

    void DrawGizmos(Gizmos& gizmos) const;

    // A digest of what the run's outcome depends on: clocks, random state, every object's activity and
    // placement, and each component's own state (decision makers, navigation agents). Equal for two runs of
    // one seed at the same frame; for comparing runs, not for storing.
    uint64_t StateHash() const;

private:
    void AdvanceClocks(float dt);
    // The old scene is destroyed after the new one is in place, and the on-screen input goes with it.
    void ReplaceScene(std::unique_ptr<Scene> next);
    void RunRequestedLoad();

    Clock clock_;
    Log log_;
    Random random_;
    Preferences preferences_;
    Browser browser_;
    Input input_;
    std::unique_ptr<PrefabCache> prefabs_;
    Delegate<World&> frameServices_;
    Delegate<World&> frameEnded_;
    Delegate<> settingsRequested_;
    std::filesystem::path dataFolder_ = "data";
    std::vector<std::string> buildList_;
    std::optional<int> requestedLoad_;
    bool quitRequested_ = false;
    bool recordingSaveRequested_ = false;
    bool stepping_ = false;
    uint64_t sceneLoads_ = 0;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
};

}  // namespace engine
