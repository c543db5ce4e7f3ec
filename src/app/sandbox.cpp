/*
 * Moves an object along a list of points by a distance budget each frame, and answers attack
 * messages by logging them and damaging the attacker. RegisterSandboxTypes gives the engine's type
 * registry both components, their fields and the attack handler by name.
 */
#include "app/sandbox.h"

#include <cstdio>

#include "agent/mindrels.h"
#include "agent/states/attack_state.h"
#include "engine/registration.h"

namespace app {

void Walker::Update() {
    if (waypoints.empty()) {
        return;
    }
    engine::Node& body = node();
    // The distance still to cover this frame. At speed 2 and a frame of 0.5 s it is 1; a waypoint
    // 0.4 away uses that much and leaves 0.6 for the next leg.
    float budget = speed * time().deltaTime;
    // At most one lap a frame: a one-point route, or a speed so large that subtracting a leg leaves the
    // budget as it was, must not keep the frame from ending.
    for (size_t arrivals = 0; budget > 0 && next_ < waypoints.size() && arrivals < waypoints.size();
         ++arrivals) {
        const glm::vec3 target = waypoints[next_];
        const glm::vec3 offset = target - body.position();
        const float distance = glm::length(offset);
        if (distance > budget) {
            body.LookAt(body.position() + glm::vec3(offset.x, 0, offset.z));
            body.SetPosition(body.position() + offset * (budget / distance));
            return;
        }
        body.SetPosition(target);
        budget -= distance;
        // Without `loop` the index runs on to the size of the list, which ends the walk in this
        // and later frames.
        next_ = next_ + 1 < waypoints.size() || !loop ? next_ + 1 : 0;
    }
}

void AttackReceiver::OnAttack(const Mindrel::AttackData& attack) {
    Mindrel::Mindrels* attacker = attack.fsm.get();
    char text[160];
    std::snprintf(text, sizeof text, "%s took %.1f damage from %s", object().name().c_str(), attack.damage(),
                  attacker ? attacker->object().name().c_str() : "nobody");
    log().Info(text);
    if (attacker) {
        attacker->Damage(counterDamage);
    }
}

void RegisterSandboxTypes() {
    engine::Register<Walker>("Sandbox.Walker")
        .Field("waypoints", &Walker::waypoints)
        .Field("speed", &Walker::speed)
        .Field("loop", &Walker::loop);
    engine::Register<AttackReceiver>("Sandbox.AttackReceiver")
        .Field("counterDamage", &AttackReceiver::counterDamage)
        .Operation("OnAttack", &AttackReceiver::OnAttack);
}

}  // namespace app
