// Switches the picture an on-screen button shows: the engine::Image on the same object draws the sprite.
#pragma once

#include "engine/component.h"
#include "engine/media/widgets.h"

namespace touch {

class ButtonSprite : public engine::Component {
public:
    // Sets the sprite and the image's sprite; without an image on the object, one error line.
    void SetSprite(const engine::Sprite& sprite);
    const engine::Sprite& sprite() const { return sprite_; }

    void Wake() override;

private:
    engine::Sprite sprite_;
};

void RegisterButtonSpriteTypes();

}  // namespace touch
