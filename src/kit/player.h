// The kit's player: its scene object is the player (placed, moved and teleported as a whole), with the
// player controller and look controller beside it. Single instance: the last to wake wins.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace kit {

class LookController;
class PlayerController;

class Player : public engine::Component {
public:
    static Player* Instance();

    // The controllers on the player's object; null when missing.
    PlayerController* controller() const;
    LookController* lookController() const;

    void Wake() override;

private:
    friend void ResetPlayerStatics();
    static engine::Ref<Player> instance_;
};

void RegisterPlayerTypes();
void ResetPlayerStatics();

}  // namespace kit
