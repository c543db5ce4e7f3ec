#include "touch/button_sprite.h"

#include "engine/faults.h"
#include "engine/log.h"
#include "engine/registration.h"

namespace touch {

void ButtonSprite::Wake() {
    if (const auto* image = object().GetComponent<engine::Image>()) {
        // Until the first SetSprite, sprite() answers with the image's own picture.
        sprite_ = image->sprite;
    }
}

void ButtonSprite::SetSprite(const engine::Sprite& sprite) {
    sprite_ = sprite;
    auto* image = object().GetComponent<engine::Image>();
    if (!image) {
        engine::ReportFault(*this, "no Image to show the sprite");
        return;
    }
    image->sprite = sprite;
}

void RegisterButtonSpriteTypes() {
    engine::Register<ButtonSprite>("touch.ButtonSprite");
}

}  // namespace touch
