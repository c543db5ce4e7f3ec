/*
 * Drops a padlock under gravity once its lock's flag in the lock set is true. Start records the
 * hanging pose, and Update then steps speed and height and derives the tumble from the height
 * fallen, so the turn ends as the padlock lands.
 */
#include "game/objectives/padlock_fall.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "game/objectives/morv_door_unlocker.h"

namespace game {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTumbleDegrees = 80;  // turned over about its own right axis by the time it lands
}  // namespace

void PadlockFall::Start() {
    rest_ = node().rotation();
    startHeight_ = node().position().y;
}

bool PadlockFall::LockOpen() const {
    // A missing lock set or an index outside its flags counts as closed.
    const MorvDoorUnlocker* unlocker = Unlocker.get();
    if (!unlocker || lockIndex < 0 || static_cast<size_t>(lockIndex) >= unlocker->flags().size()) {
        return false;
    }
    return unlocker->flags()[static_cast<size_t>(lockIndex)];
}

void PadlockFall::Update() {
    // The flag is asked only while the speed is 0, so a fall under way goes on even if the flag
    // turns false again.
    if (landed_ || (speed_ == 0 && !LockOpen())) {
        return;
    }
    const float dt = time().deltaTime;
    speed_ += kGravity * dt;
    glm::vec3 position = node().position();
    position.y = std::max(floorHeight, position.y - speed_ * dt);
    node().SetPosition(position);
    // The minimum keeps the next division from dividing by zero when the padlock starts at floor
    // height.
    const float drop = std::max(startHeight_ - floorHeight, 1e-3f);
    // Falling from 1.05 to a floor at 0.05, a padlock at 0.55 is half way and turned 40 degrees.
    const float turned = kTumbleDegrees * std::min(1.0f, (startHeight_ - position.y) / drop);
    node().SetRotation(rest_ * glm::angleAxis(glm::radians(turned), engine::kRight));
    landed_ = position.y <= floorHeight;
}

void RegisterPadlockTypes() {
    engine::Register<PadlockFall>("game.PadlockFall")
        .Field("Unlocker", &PadlockFall::Unlocker)
        .Field("lockIndex", &PadlockFall::lockIndex)
        .Field("floorHeight", &PadlockFall::floorHeight);
}

}  // namespace game
