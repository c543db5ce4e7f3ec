// The scene's user interface drawn with Dear ImGui at the layout its RectTransforms give, over the 3-D
// view, and the persistent scene's over it: panels, texts, images, and the controls, clicked (by the
// window's Hands, which a recording hears) or held (on-screen buttons and sticks).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/menu_navigation.h"
#include "app/window/widget_layout.h"
#include "engine/input.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

class Hands;
class Textures;

// Scene layouts are made for a 1080-pixel-high screen and scaled to the window's height, as a phone game's
// canvas is; the width follows the window's shape.
inline constexpr float kReferenceHeight = 1080;

class UiView {
public:
    UiView(Textures& textures, Hands& hands) : textures_(textures), hands_(hands) {}

    // Draws the current scene's active widgets inside the current ImGui frame; the presses and changes it
    // sees are applied once drawing is done, so a handler may change the scene freely.
    void Draw(engine::World& world, glm::vec2 screenPixels, bool pointerFree);
    // Lets go of every on-screen button and stick the pointer holds (the pointer left, the scene changed).
    void ReleaseAll();
    // The menus' keys; the focused control is drawn framed.
    MenuNavigation& navigation() { return navigation_; }
    // Every text drawn this much larger (the player's text size).
    void SetTextScale(float scale) { textScale_ = scale; }

private:
    // Hands the pointer to the control the scene's hit rule picks (widget_layout.h).
    void ClaimPointer();
    void DrawGraphics(engine::SceneObject& object, const engine::Rect& rect);
    void DrawControl(const WidgetItem& item, int index);
    void DrawFocus(const engine::Rect& rect);
    void DrawControlOfItsKind(engine::Component& control, const engine::Rect& rect);
    void DrawButton(engine::Button& button, const engine::Rect& rect);
    void DrawToggle(engine::Toggle& toggle);
    void DrawSlider(engine::Slider& slider);
    void DrawDropdown(engine::Dropdown& dropdown);
    // Changes `control` once drawing is done, if it still exists then.
    template <class Control, class Change>
    void ApplyLater(Control& control, Change change);
    void DrawOnScreenButton(engine::OnScreenButton& button, const engine::Rect& rect);
    void DrawOnScreenStick(engine::OnScreenStick& stick, const engine::Rect& rect);

    // From canvas units (origin bottom left) to ImGui pixels (origin top left).
    glm::vec2 TopLeft(const engine::Rect& rect) const;
    glm::vec2 Pixels(glm::vec2 size) const { return size * scale_; }
    // From ImGui pixels to canvas units.
    glm::vec2 CanvasPoint(glm::vec2 pixels) const;

    Textures& textures_;
    Hands& hands_;
    float scale_ = 1;
    float textScale_ = 1;
    MenuNavigation navigation_;
    glm::vec2 screen_{0};
    engine::Input::Pointer pointer_;  // the world's pointer this frame, in ImGui pixels
    std::vector<WidgetItem> items_;   // the frame's widgets, kept for its capacity
    std::vector<std::function<void()>> pending_;
    std::vector<engine::Ref<engine::OnScreenButton>> heldButtons_;
    engine::Ref<engine::OnScreenStick> heldStick_;
    std::optional<glm::vec2> heldStickAt_;  // where the pointer holds it this frame, each axis -1..1
};

}  // namespace app
