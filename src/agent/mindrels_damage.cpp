// The brain's damage handling, which acts only through the agent's got-hit state.
#include "agent/mindrels.h"
#include "agent/states/got_hit_state.h"
#include "engine/log.h"

namespace Mindrel {

void Mindrels::Damage(float damage) {
    GotHitState* gotHit = GetState<GotHitState>();
    if (!gotHit || !gotHit->CanGetHit(*this)) {
        return;
    }
    const float amount = damage * GetDamageMultiplier();
    health -= amount;
    log().Info("Got " + FloatText(amount) + " damage");
    if (gotHit->CoolDownFinished()) {
        ChangeActiveState(gotHit);
    }
}

}  // namespace Mindrel
