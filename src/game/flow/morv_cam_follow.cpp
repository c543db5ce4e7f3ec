/*
 * Glides a game-over camera to the GameOverTarget of the enemy chosen by the shared index.
 * MorvAI::Catch sets that index to its AIindex, so an enemy's AIindex must equal its position in
 * MorvAIs.
 */
#include "game/flow/morv_cam_follow.h"

#include <algorithm>
#include <string>

#include "engine/faults.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace game {

int Morv_Cam_Follow::index = -1;

void Morv_Cam_Follow::Wake() {
    index = -1;
}

void Morv_Cam_Follow::LateUpdate() {
    if (index >= 0) {
        MoveCam(index);
    }
}

void Morv_Cam_Follow::MoveCam(int i) {
    const bool inList = i >= 0 && static_cast<size_t>(i) < MorvAIs.size() && MorvAIs[static_cast<size_t>(i)];
    MorvAI* enemy = inList ? MorvAIs[static_cast<size_t>(i)].get() : nullptr;
    if (!enemy || !enemy->GameOverTarget) {
        ReportFault(badTarget_, *this,
                    "MorvAIs has no enemy " + std::to_string(i) + " with a GameOverTarget");
        return;
    }
    const engine::Node& target = *enemy->GameOverTarget;
    // At 1/60 s and a damping of 15 the step is 0.25 of the remaining way. A slow frame of 0.1 s
    // would give 1.5, and the clamp makes it land on the target instead of overshooting.
    const float t = std::clamp(time().deltaTime * morvrotationDamping, 0.0f, 1.0f);
    glm::quat to = target.rotation();
    const glm::quat from = node().rotation();
    if (glm::dot(from, to) < 0) {
        to = -to;  // the short way round
    }
    // A weighted sum of two unit quaternions is shorter than 1, about 0.92 halfway between
    // rotations 90 degrees apart, so it is normalized to stay a valid rotation.
    node().SetPositionAndRotation(glm::mix(node().position(), target.position(), t),
                                  glm::normalize(from * (1 - t) + to * t));
}

void RegisterCamFollowTypes() {
    engine::Register<Morv_Cam_Follow>("game.Morv_Cam_Follow")
        .Field("MorvAIs", &Morv_Cam_Follow::MorvAIs)
        .Field("morvrotationDamping", &Morv_Cam_Follow::morvrotationDamping)
        .Operation("MoveCam", &Morv_Cam_Follow::MoveCam);
}

void ResetCamFollowStatics() {
    Morv_Cam_Follow::index = -1;
}

}  // namespace game
