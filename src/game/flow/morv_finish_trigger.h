// The finish area.
#pragma once

#include "engine/component.h"

namespace game {

// On the finish area's trigger volume: the player's arrival finishes the level.
class MorvFinishTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

void RegisterFinishTriggerTypes();

}  // namespace game
