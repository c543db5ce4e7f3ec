// A place the view docks at when the player uses it (a desk, a keypad, a board): the camera moves to the
// view point and the player stays frozen until they use it again.
#pragma once

#include "engine/ref.h"
#include "kit/interactable.h"

namespace engine {
class Node;
}

namespace kit {

class DockPoint : public Interactable {
public:
    engine::Ref<engine::Node> viewPoint;  // where the camera goes; this object's own node when null

    DockPoint();

    // Docks there, or undocks when the view is docked.
    void Interact(InteractionManager& manager) override;
};

void RegisterDockTypes();

}  // namespace kit
