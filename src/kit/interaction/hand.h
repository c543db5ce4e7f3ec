// The player's hand: the pickable held in front of the camera, or brought closer while it is examined, and
// the object let go last, which a toss still throws while it falls.
#pragma once

#include <glm/glm.hpp>

#include "engine/ref.h"
#include "kit/pickable.h"

namespace engine {
class Node;
}

namespace kit {

class Hand {
public:
    Pickable* held() const { return held_.get(); }
    HeldKind kind() const;
    bool examining() const { return examining_; }

    // Takes an active `pickable` into the empty hand, `distance` in front of `camera`; false when the hand
    // is full or the object inactive.
    bool Take(Pickable& pickable, engine::Node& camera, float distance);
    // Empties the hand, the object back under its own parent and layer where it is; null when it was empty.
    Pickable* LetGo();
    // Lets go of the held object, back where it was picked up or falling from where it is held.
    void PutDown(bool returnToOrigin);
    // Launches the object let go last with `velocity` while it still falls.
    void Throw(glm::vec3 velocity);

    // Examining holds the object at `distance` instead; false when nothing changed.
    bool SetExamining(bool examining, float distance);
    // Turns the examined object by `turn` degrees about the camera's up and right axes.
    void TurnExamined(glm::vec2 turn, const engine::Node& camera);

private:
    engine::Ref<Pickable> held_;
    engine::Ref<Pickable> released_;
    bool examining_ = false;
};

}  // namespace kit
