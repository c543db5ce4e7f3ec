// Walks, runs, crouches and jumps the player on the level's floors with the engine's capsule sweeps: it
// slides along walls, steps up ledges up to stepHeight, falls under gravity and never passes through a
// floor or a wall. The player object's position is the capsule's bottom. The interaction manager freezes
// it during a cut-scene with SetFrozen; the mirror camera follows MORV_MIRROR and the flashlight switches
// with Flashlight even then.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/fault_latch.h"
#include "engine/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"

namespace engine {
class Light;
class Node;
class SceneObject;
}  // namespace engine

namespace kit {

class InputManager;
class LookController;

class PlayerController : public engine::Component {
public:
    // Scene settings (speeds in units per second, lengths in units; none may be negative).
    float walkSpeed = 3.0f;
    float runSpeed = 6.0f;
    float crouchSpeed = 1.5f;
    float jumpSpeed = 4.0f;
    float radius = 0.35f;
    float standingHeight = 1.8f;
    float crouchingHeight = 1.0f;
    float stepHeight = 0.35f;
    engine::LayerMask collisionMask = engine::kDefaultRaycastLayers;
    bool crouchToggle = true;  // Crouch flips crouching; otherwise the player crouches while it is held
    engine::Ref<engine::SceneObject> MirrorCam;
    engine::Ref<engine::Light> flashlight;  // on the player's camera; may be left out

    // Called right after a toggled crouch flips, with the new state (standing up only happens, and only
    // calls, when there is head room). Registration, not a run value: the statics reset leaves it alone.
    static engine::Delegate<bool> onCrouchToggled;

    // Turns the body and camera to face `focalpoint` (a world position) through the look controller on
    // this object; moves nothing.
    void MorvTeleport(glm::vec3 focalpoint);

    bool isCrouching() const { return crouching_; }
    bool isGrounded() const { return grounded_; }
    float height() const { return crouching_ ? crouchingHeight : standingHeight; }

    // While frozen the player neither moves nor falls. Called by the interaction manager around a
    // cut-scene.
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    bool frozen() const { return frozen_; }

    void Wake() override;
    void Start() override;
    void Update() override;

private:
    void ReadCrouch(const InputManager& input);
    void SetCrouching(bool crouching);
    bool HasHeadRoom() const;
    void Walk(const InputManager& input, float dt);
    void Fall(const InputManager& input, float dt);
    glm::vec3 MoveAlong(glm::vec3 feet, glm::vec3 motion) const;
    bool StepUp(glm::vec3 feet, glm::vec3 motion, float flatFree, glm::vec3& stepped) const;
    bool LedgeWithinStep(glm::vec3 feet, glm::vec3 over, glm::vec3 direction) const;
    // How far the capsule moves along `direction` before it touches something, up to `distance`, and that
    // thing's facing at the contact (zero when nothing is in the way).
    struct SweepResult {
        float free;
        glm::vec3 normal;
    };
    SweepResult Sweep(glm::vec3 feet, glm::vec3 direction, float distance) const;
    float FreeDistance(glm::vec3 feet, glm::vec3 direction, float distance) const;
    void FollowMirror(const InputManager& input);
    void SwitchFlashlight(const InputManager& input);
    void FitColliderAndCamera();

    bool frozen_ = false;
    bool crouching_ = false;
    bool grounded_ = false;
    float verticalSpeed_ = 0;
    float standingCameraY_ = 0;
    engine::FaultLatch warnedNoInput_;
};

void RegisterPlayerControllerTypes();

}  // namespace kit
