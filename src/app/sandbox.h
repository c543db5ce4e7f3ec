// Tools of the agent sandbox: a walker that carries the "Player" along a route, and the player's side of a
// fight, which logs every attack it takes and strikes the attacker back.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace Mindrel {
struct AttackData;
}

namespace app {

// Walks its object through `waypoints` at `speed`, facing where it goes; starts over after the last one
// when `loop` is set, else stays there. It covers at most one lap of the route a frame.
class Walker : public engine::Component {
public:
    std::vector<glm::vec3> waypoints;
    float speed = 2;
    bool loop = true;

    void Update() override;

private:
    size_t next_ = 0;
};

// Receives the enemies' attack message ("OnAttack"): logs the damage and hits the attacker back by
// `counterDamage`, which takes it through its got-hit state and, in the end, its dead state.
class AttackReceiver : public engine::Component {
public:
    float counterDamage = 25;

    void OnAttack(const Mindrel::AttackData& attack);
};

void RegisterSandboxTypes();

}  // namespace app
