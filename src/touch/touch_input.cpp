/*
 * Writes touch input into a world, with the touch controls as gatekeeper for all but keys. Buttons
 * are checked by name and sticks only need controls to exist, while look also needs the canvas
 * shown.
 */
#include "touch/touch_input.h"

#include "engine/world.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"

namespace touch {

namespace {

// The current scene's controls: the instance, if it belongs to this world.
TouchControls* ControlsOf(engine::World& world) {
    TouchControls* controls = TouchControls::Instance();
    // The instance slot is shared by all worlds, so with two worlds alive the controls may belong
    // to the other one; input for this world is then dropped.
    return controls && &controls->world() == &world ? controls : nullptr;
}

TouchButton* ButtonOf(engine::World& world, std::string_view name) {
    TouchControls* controls = ControlsOf(world);
    if (!controls) {
        return nullptr;
    }
    TouchButton* button = controls->FindButton(name);
    if (!button) {
        controls->WarnUnknownButton(name);
    }
    return button;
}

}  // namespace

void Press(engine::World& world, std::string_view button) {
    const TouchButton* target = ButtonOf(world, button);
    // Only a press checks visibility; Release leaves this test out on purpose, so hiding a button
    // cannot block its release.
    if (target && target->object().activeInHierarchy()) {
        world.input().SetButton(button, true);
    }
}

void Release(engine::World& world, std::string_view button) {
    if (ButtonOf(world, button)) {
        world.input().SetButton(button, false);
    }
}

void SetStick(engine::World& world, Stick stick, glm::vec2 value) {
    if (ControlsOf(world)) {
        world.input().SetStick(static_cast<int>(stick), value);
    }
}

void AddLook(engine::World& world, glm::vec2 delta) {
    if (const TouchControls* controls = ControlsOf(world); controls && controls->shown()) {
        world.input().AddLook(delta);
    }
}

void SetKey(engine::World& world, int keyCode, bool down) {
    world.input().SetKey(keyCode, down);
}

}  // namespace touch
