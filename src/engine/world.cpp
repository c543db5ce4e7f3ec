/*
 * Drives the program frame by frame and swaps its current scene. Step advances the clocks, runs
 * the scene's phases in a fixed order, then the persistent scene's, and only then carries out a
 * requested load. Loading by index turns the index into a file through the build list and hands it
 * to LoadScene, which builds the new scene beside the old one, swaps them and wakes the new
 * objects. The stepping_ flag ties the two halves together: while it is set, LoadScene refuses.
 */
#include "engine/world.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"
#include "engine/media/screen.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_scene.h"
#include "engine/prefab_cache.h"
#include "engine/scene_loader.h"
#include "engine/state_hash.h"

namespace engine {

World::World(uint32_t seed) : random_(seed), prefabs_(std::make_unique<PrefabCache>()) {
    log_.SetClock(&clock_.gameTime);
    scene_ = std::make_unique<Scene>(*this, "Untitled");
}

World::~World() {
    // The scenes go first, while the services their components may use on the way out still exist.
    scene_.reset();
    persistent_.reset();
}

// When a component of the current scene first asks for it in mid-frame, it still takes part in
// that frame, as Step tests persistent_ after the current scene's phases.
Scene& World::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    }
    return *persistent_;
}

Scene& World::NewScene(std::string name) {
    ReplaceScene(std::make_unique<Scene>(*this, std::move(name)));
    return *scene_;
}

void World::ReplaceScene(std::unique_ptr<Scene> next) {
    // Held until the new scene is installed and counted, so code run by the old scene's
    // destruction finds scene_ already pointing to the new one.
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    ++sceneLoads_;
    old.reset();
    input_.ForgetScreenControls();
    // Whatever the scene before did with the cursor (a level leaves it hidden for looking around), the new
    // one starts with it free, so that a menu can always be clicked.
    Cursor::Free();
}

void World::Step(float dt) {
    stepping_ = true;
    AdvanceClocks(dt);
    input_.BeginFrame();
    frameServices_(*this);
    Scene& scene = *scene_;
    scene.RunPendingStarts();
    scene.physics().Step();
    scene.RunUpdates();
    scene.scheduler().Resume(clock_);
    scene.navigation().Step(clock_.deltaTime);
    scene.RunLateUpdates();
    scene.RunDestroys();
    // Only the component phases and destroys run here; the persistent scene's physics, scheduler
    // and navigation are not stepped.
    if (persistent_) {
        persistent_->RunPendingStarts();
        persistent_->RunUpdates();
        persistent_->RunLateUpdates();
        persistent_->RunDestroys();
    }
    // Must be cleared before the requested load, which goes through LoadScene and would otherwise
    // be refused.
    stepping_ = false;
    RunRequestedLoad();
    frameEnded_(*this);
}

// The time scale is read once, so changing it during the run does not alter the frame count. One
// second at dt 0.02 and scale 0.5 is 0.01 per frame, so 100 frames. The small subtraction absorbs
// rounding: a quotient of 10.00001 gives 10 frames, not 11.
void World::RunFor(float seconds, float dt) {
    if (dt <= 0 || seconds <= 0) {
        return;
    }
    const float perFrame = clock_.timeScale > 0 ? dt * clock_.timeScale : dt;
    // Counted in double: a count beyond long would convert with undefined behaviour.
    const double frames = std::ceil(seconds / perFrame - 1e-4);
    for (double i = 0; i < frames; ++i) {
        Step(dt);
    }
}

void World::AdvanceClocks(float dt) {
    // A negative, infinite or NaN dt counts as 0: the clocks stand still, but the frame is still
    // counted.
    dt = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.realTime += dt;
    clock_.gameTime += clock_.deltaTime;
    ++clock_.frameCount;
}

Status World::LoadScene(const std::filesystem::path& file) {
    if (stepping_) {
        return Status::Fail(file.string() +
                            ": a scene cannot be replaced during a frame; request the load instead");
    }
    // Built apart from the current scene, so a failed build just discards it.
    auto next = std::make_unique<Scene>(*this, file.stem().string());
    SceneBuild build;
    if (Status status = SceneLoader::Build(*next, file, build); !status.ok()) {
        return status;
    }
    ReplaceScene(std::move(next));
    const bool hasStatic = std::any_of(build.objects.begin(), build.objects.end(),
                                       [](const SceneObject* object) { return object->navigationStatic(); });
    if (hasStatic) {
        // Baked before waking, so components can use the mesh as they wake. A failed bake is
        // logged and the load still succeeds.
        if (Status baked = scene_->navigation().Bake(build.navigation); !baked.ok()) {
            log_.Error(file.string() + ": navigation mesh: " + baked.message());
        }
    }
    SceneLoader::Wake(build);
    return Status::Ok();
}

Status World::LoadBuildList(const std::filesystem::path& file) {
    const std::filesystem::path path = dataFolder_ / file;
    nlohmann::json list;
    if (Status read = ReadJsonFile(path, list); !read.ok()) {
        return read;
    }
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        return Status::Fail(path.string() + ": expected an object with an array \"scenes\"");
    }
    std::vector<std::string> scenes;
    for (const auto& entry : list["scenes"]) {
        if (!entry.is_string()) {
            return Status::Fail(path.string() + ": every entry of \"scenes\" must be a file name");
        }
        // Added before the check so that size() - 1 is this entry's index: a bad third entry is
        // reported as /scenes/2.
        scenes.push_back(entry.get<std::string>());
        if (std::string fault = DataPathFault(scenes.back()); !fault.empty()) {
            return Status::Fail(path.string() + ": /scenes/" + std::to_string(scenes.size() - 1) + ": \"" +
                                scenes.back() + "\" is " + fault);
        }
    }
    // Replaced only once every entry has passed, so a faulty file leaves the earlier list in
    // place.
    buildList_ = std::move(scenes);
    return Status::Ok();
}

Status World::LoadSceneByIndex(int index) {
    if (buildList_.empty()) {
        if (Status listed = LoadBuildList(); !listed.ok()) {
            return listed;
        }
    }
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        return Status::Fail("Scene index " + std::to_string(index) + " is not in the build list");
    }
    Status status = LoadScene(dataFolder_ / buildList_[index]);
    if (status.ok()) {
        // Only after success: when a load fails, scene_ is still the previous scene and keeps its
        // own index.
        scene_->SetBuildIndex(index);
    }
    return status;
}

void World::RequestSceneLoad(int index) {
    // A later request in the same frame replaces this one; the index is checked only when the load
    // runs.
    requestedLoad_ = index;
}

void World::RunRequestedLoad() {
    if (!requestedLoad_) {
        return;
    }
    const int index = *requestedLoad_;
    // Cleared before loading, so a request made while the new scene wakes is kept for the next
    // frame's end.
    requestedLoad_.reset();
    if (Status status = LoadSceneByIndex(index); !status.ok()) {
        log_.Error(status.message());
    }
}

uint64_t World::StateHash() const {
    // Qualified because the member function of the same name hides the class here. The digest
    // depends on the order of the additions.
    engine::StateHash hash;
    hash.Add(clock_.frameCount);
    hash.Add(clock_.gameTime);
    hash.Add(clock_.realTime);
    hash.Add(clock_.deltaTime);
    hash.Add(clock_.timeScale);
    random_.AddToStateHash(hash);
    scene_->AddToStateHash(hash);
    return hash.value();
}

void World::DrawGizmos(Gizmos& gizmos) const {
    scene_->DrawGizmos(gizmos);
}

}  // namespace engine
