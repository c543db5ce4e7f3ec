// Base of every behaviour attached to a scene object, with the lifecycle hooks the frame calls.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class Gizmos;
class Log;
class Node;
class Random;
class Scene;
class SceneObject;
class StateHash;
class TypeInfo;
class World;
struct Clock;

class Component : public Tracked {
public:
    // The per-frame hooks a class may override. The frame calls a hook only on components whose class
    // overrides it, so that data-only components (states, settings, markers) cost nothing per frame.
    enum FrameHook : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2 };

    Component() = default;
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    Node& node() const;
    Scene& scene() const;
    World& world() const;
    const Clock& time() const;
    Log& log() const;
    Random& random() const;

    // The registered type of this component's class; null for an unregistered class.
    const TypeInfo* type() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Whether the frame calls its Update: started, enabled and not being destroyed.
    bool isRunning() const { return started_ && enabled_ && !destroyRequested_; }
    // Whether its class overrides the hook; a component not made by MakeComponent counts as overriding all.
    bool Overrides(FrameHook hook) const { return (frameHooks_ & hook) != 0; }

    // Lifecycle hooks, called by the scene. Constructed runs once the component belongs to its object,
    // before it wakes, so that a base class can call virtual operations of the derived one.
    virtual void Constructed() {}
    virtual void Wake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void DrawGizmos(Gizmos&) const {}
    // Adds what of this component's own state a run's outcome depends on, for World::StateHash; the
    // object's placement is added already.
    virtual void AddToStateHash(StateHash&) const {}
    // Whether the component enters World::StateHash now, its enabled flag and its own state; true but for
    // the few that only show what the player chose.
    virtual bool InStateHash() const { return true; }

    // Starts a routine: its first step runs now; it stops when this object is deactivated or destroyed.
    // Refused with one error line while the object is inactive (returns 0).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls the registered operation `operation` of this component after `delay` seconds of game time.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneLoader;
    template <class T>
    friend std::unique_ptr<T> MakeComponent();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyRequested_ = false;
    uint8_t frameHooks_ = kUpdateHook | kLateUpdateHook;
};

// A new component of class T, from T's pool, knowing which frame hooks T overrides: &T::Update names
// Component's own member unless T or a class between overrides it.
template <class T>
std::unique_ptr<T> MakeComponent() {
    std::unique_ptr<T> component(new (detail::PoolOf<T>()) T());
    const bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    const bool lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    component->frameHooks_ = static_cast<uint8_t>((updates ? Component::kUpdateHook : 0) |
                                                  (lateUpdates ? Component::kLateUpdateHook : 0));
    return component;
}

}  // namespace engine
