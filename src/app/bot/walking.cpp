#include "app/bot/walking.h"

#include <algorithm>
#include <cmath>

#include "app/floor_plan.h"
#include "app/game_names.h"
#include "engine/engine.h"
#include "engine/nav/navigation.h"
#include "kit/input_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/touch_input.h"

namespace app {

namespace {

constexpr float kCornerReached = 0.12f;  // a path corner this close is passed
constexpr float kOffTheMesh = 0.05f;     // a plan starting this far from the bot starts off the mesh
constexpr float kHeldStep = 0.01f;       // metres a frame's push moves the bot at least, when not held
constexpr int kHeldFrames = 30;          // frames held before it tries another way round
constexpr float kPlanEvery = 0.25f;      // seconds of game time between path plans
constexpr float kStuckSeconds = 8.0f;    // no progress for this long on the way: stuck
constexpr float kFacedDegrees = 4.0f;    // close enough to facing a point to walk or use it

}  // namespace

float PathLength(const engine::NavMeshPath& path) {
    float length = 0;
    for (size_t c = 1; c < path.corners.size(); ++c) {
        length += glm::distance(path.corners[c - 1], path.corners[c]);
    }
    return length;
}

bool Legs::WalkTo(engine::World& world, glm::vec3 target, float stopDistance) {
    kit::Player* player = kit::Player::Instance();
    const glm::vec3 here = player->node().position();
    const double now = world.time().gameTime;
    // Held on the corner of a door frame, the bot steps back onto the mesh, by a plan made from here.
    const bool held = pushing_ && FlatDistance(here, lastStep_) < kHeldStep;
    lastStep_ = here;
    if (held || now >= nextPlan_ || glm::distance(target, pathTarget_) > 0.1f) {
        Plan(world, here, target, held);
    }
    if (Stuck(here, now)) {
        return false;
    }
    // The bot heads for the next corner of the plan, passing each in turn, never back to one behind it.
    // Held a moment, it pushes on for the nearest point of the mesh; held longer, for the corner after it.
    heldFrames_ = held ? heldFrames_ + 1 : 0;
    const bool heldLong = heldFrames_ > kHeldFrames;
    const float reached = heldLong ? kHeldStep : kCornerReached;
    while ((!held || heldLong) && nextCorner_ < path_.corners.size() &&
           FlatDistance(here, path_.corners[nextCorner_]) <= reached) {
        ++nextCorner_;
    }
    const glm::vec3 next = nextCorner_ < path_.corners.size() ? path_.corners[nextCorner_] : target;
    if (FlatDistance(here, target) <= stopDistance) {
        Stop(world);
        return true;
    }
    SetRunning(world, true);
    FaceTowards(world, next, false);
    const float turn = TurnTowards(Flat(player->node().forward()), Flat(next - here));
    // The stick pushed toward the corner, as a thumb does, so that the bot walks straight at it while it
    // still turns toward it.
    const glm::vec2 move{std::sin(glm::radians(turn)), std::cos(glm::radians(turn))};
    // Held longer still, it steps back a frame and comes at the corner again from there.
    touch::SetStick(world, touch::Stick::Move, heldFrames_ > 2 * kHeldFrames ? -move : move);
    pushing_ = true;
    return true;
}

// A plan from `here`. It starts at the nearest point of the mesh, which is not where the bot stands when it
// stands closer to a wall than an enemy could: that point comes first, or the bot would cut across the corner
// of a doorway.
void Legs::Plan(engine::World& world, glm::vec3 here, glm::vec3 target, bool held) {
    pathTarget_ = target;
    nextPlan_ = world.time().gameTime + kPlanEvery;
    if (!world.scene().navigation().CalculatePath(here, target, engine::kAllAreas, path_)) {
        path_.Clear();
    }
    const bool offTheMesh = !path_.corners.empty() && FlatDistance(here, path_.corners[0]) > kOffTheMesh;
    nextCorner_ = offTheMesh || held ? 0 : 1;
}

// Whether the bot has stayed within half a metre too long.
bool Legs::Stuck(glm::vec3 here, double now) {
    if (FlatDistance(here, lastPosition_) > 0.5f) {
        lastPosition_ = here;
        stuckSince_ = now;
        return false;
    }
    return now - stuckSince_ > kStuckSeconds;
}

void Legs::FaceTowards(engine::World& world, glm::vec3 point, bool pitchToo) {
    kit::Player* player = kit::Player::Instance();
    const kit::InputManager* input = kit::InputManager::Instance();
    if (!player || !input) {
        return;
    }
    // A full stick turns this many degrees in one frame; the bot tilts it just enough to land on target.
    const float dt = std::max(world.time().deltaTime, 1e-4f);
    const glm::vec2 perFrame = input->stickDegreesPerSecond * input->lookSensitivity * dt;
    const glm::vec3 here = player->node().position();
    const float turn = TurnTowards(Flat(player->node().forward()), Flat(point - here));
    glm::vec2 look{turn / perFrame.x, 0};
    const kit::LookController* view = player->lookController();
    if (pitchToo && view && view->camera) {
        const glm::vec3 eye = view->camera->position();
        const glm::vec3 seen = view->camera->forward();
        const float current = glm::degrees(std::asin(std::clamp(seen.y, -1.0f, 1.0f)));
        const float wanted = glm::degrees(std::atan2(point.y - eye.y, FlatDistance(point, eye)));
        look.y = (wanted - current) / perFrame.y;
    }
    if (std::abs(turn) < kFacedDegrees * 0.25f) {
        look.x = 0;
    }
    touch::SetStick(world, touch::Stick::Look, glm::clamp(look, -1.0f, 1.0f));
}

float Legs::Speed() const {
    const kit::Player* player = kit::Player::Instance();
    const auto* legs = player ? player->object().GetComponent<kit::PlayerController>() : nullptr;
    return legs ? legs->runSpeed : 0;
}

void Legs::SetRunning(engine::World& world, bool run) {
    if (run == running_) {
        return;
    }
    running_ = run;
    if (run) {
        touch::Press(world, names::kRunButton);
    } else {
        touch::Release(world, names::kRunButton);
    }
}

void Legs::Stop(engine::World& world) {
    touch::SetStick(world, touch::Stick::Move, {0, 0});
    pushing_ = false;
    touch::SetStick(world, touch::Stick::Look, {0, 0});
    lastPosition_ = kit::Player::Instance()->node().position();
    stuckSince_ = world.time().gameTime;
}

}  // namespace app
