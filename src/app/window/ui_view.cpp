/*
 * Draws the widgets of the current and persistent scenes in one ImGui window over the whole
 * screen, and turns what ImGui reports into changes of the controls. Draw collects the widgets,
 * settles who gets the pointer, then draws each item's graphics and control in list order. Changes
 * wait in pending_ until the window is closed, since they may alter the scene. Held buttons and
 * the held stick outlive the frame and are let go by ReleaseAll.
 */
#include "app/window/ui_view.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/hands.h"
#include "app/window/textures.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace app {

namespace {

ImU32 Colour(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32({color.x, color.y, color.z, color.w});
}
ImVec2 Im(glm::vec2 v) {
    return {v.x, v.y};
}

// The text block centred in the box, wrapped to its width.
void DrawText(ImDrawList& list, const std::string& text, float size, glm::vec2 topLeft, glm::vec2 box,
              glm::vec4 color) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, box.x, box.x, text.c_str());
    // Text 120 wide in a box of 200 gets 40 on each side. Text taller than its box makes the
    // difference negative and hangs over equally above and below.
    const glm::vec2 at = topLeft + (box - glm::vec2{extent.x, extent.y}) * 0.5f;
    list.AddText(font, size, Im(at), Colour(color), text.c_str(), nullptr, box.x);
}

// Every control of a frame is its item's index in the ImGui id stack with one label, so that the window can
// name a control's ImGui id before submitting it.
constexpr const char* kControlLabel = "##control";

// Must build the id just as DrawControl does, from the same index and label and with the same
// window current; otherwise the claimed hover would belong to no control.
ImGuiID ControlId(int item) {
    ImGui::PushID(item);
    const ImGuiID id = ImGui::GetID(kControlLabel);
    ImGui::PopID();
    return id;
}

}  // namespace

// Flips the y axis at the rectangle's top edge. In a window 540 pixels high the scale is 0.5, so a
// rectangle at y 100 with height 60 starts at 540 - 160 * 0.5 = 460 pixels from the top.
glm::vec2 UiView::TopLeft(const engine::Rect& rect) const {
    return {rect.position.x * scale_, screen_.y - (rect.position.y + rect.size.y) * scale_};
}

// The inverse of TopLeft for a single point: in that 540-pixel window, pixel row 460 gives (540 -
// 460) / 0.5 = 160, the rectangle's top edge.
glm::vec2 UiView::CanvasPoint(glm::vec2 pixels) const {
    return glm::vec2{pixels.x, screen_.y - pixels.y} / scale_;
}

// ImGui gives the hover, and with it the press, to the first item submitted under the pointer: the one drawn
// underneath. The window hands it to the widget the scene's rule picks before submitting any, so that every
// other control there stays unhovered (ImGui keeps the hover an item took).
void UiView::ClaimPointer() {
    if (!ImGui::IsWindowHovered() || ImGui::IsAnyItemActive()) {
        return;  // the pointer is over another window, or a drag under way keeps its control
    }
    // The target is an index into items_, so the list must be complete before this runs and keep
    // its order until the controls are drawn.
    const int target = PressTarget(items_, CanvasPoint(pointer_.position));
    // With no target the hover still goes to an id that no control uses, so a control lying under
    // a panel does not light up or take the press.
    ImGui::SetHoveredID(target == kNoPressTarget ? ImGui::GetID("##shielded") : ControlId(target));
}

void UiView::Draw(engine::World& world, glm::vec2 screenPixels, bool pointerFree) {
    // The size, scale and pointer come first, because every conversion and control below reads
    // them.
    screen_ = screenPixels;
    scale_ = screenPixels.y / kReferenceHeight;
    pointer_ = world.input().pointer();
    // Cleared each frame, so a stick is dragged at the end only if it was active in this one.
    heldStickAt_.reset();
    // The canvas is 1080 units high whatever the window: 1280 by 720 pixels give a scale of 2/3
    // and a canvas 1920 units wide.
    const engine::Rect canvas{{0, 0}, {screenPixels.x / scale_, kReferenceHeight}};
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(Im(screenPixels));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (!pointerFree) {
        flags |= ImGuiWindowFlags_NoInputs;  // the mouse is looking around, not pointing
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("##canvas", nullptr, flags);
    // Makes ImGui's own text 24 canvas units high. With a font of base size 16, a scale of 4/3 and
    // a text scale of 1, the factor is 2 and the text 32 pixels high.
    ImGui::SetWindowFontScale(24 * scale_ * textScale_ / ImGui::GetFont()->FontSize);
    items_.clear();
    CollectWidgets(world.scene(), canvas, items_);
    if (engine::Scene* persistent = world.persistentSceneIfAny()) {
        // Appended last, so the persistent scene is drawn on top and PressTarget, which searches
        // from the end, asks it first.
        CollectWidgets(*persistent, canvas, items_);
    }
    // Runs while items_ is full and before the controls are drawn, since DrawControl reads the
    // focus from it. What it adds to pending_ runs along with the pointer's changes.
    navigation_.Apply(items_, pending_);
    ClaimPointer();
    for (size_t i = 0; i < items_.size(); ++i) {
        DrawGraphics(*items_[i].object, items_[i].rect);
        DrawControl(items_[i], static_cast<int>(i));
    }
    items_.clear();  // its pointers are this frame's
    ImGui::End();
    ImGui::PopStyleVar();
    // Nothing stays held once the pointer is up or is looking around. This also empties
    // heldStick_, which skips the drag at the end.
    if (!pointerFree || !pointer_.held) {
        ReleaseAll();
    }
    // A handler may destroy objects now, as items_ no longer points at them. None may add to
    // pending_, because growing the vector would break this loop.
    for (const auto& apply : pending_) {
        apply();
    }
    pending_.clear();
    // Tested after the handlers, since one of them may have destroyed the stick.
    if (heldStick_ && heldStickAt_) {
        heldStick_->Drag(*heldStickAt_);
    }
}

// A held control may have been destroyed since it was pressed, so each reference is tested before
// use. The stick is moved back to its centre before it is forgotten. With nothing held this does
// nothing, so it can be called at any time between frames.
void UiView::ReleaseAll() {
    for (const engine::Ref<engine::OnScreenButton>& button : heldButtons_) {
        if (button) {
            button->Release();
        }
    }
    heldButtons_.clear();
    if (heldStick_) {
        heldStick_->Drag({0, 0});
    }
    heldStick_.Reset();
}

// Components are drawn in the object's order, a later one over an earlier one. The first frame
// that shows a sprite also loads it, through the texture cache.
void UiView::DrawGraphics(engine::SceneObject& object, const engine::Rect& rect) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const glm::vec2 topLeft = TopLeft(rect), size = Pixels(rect.size);
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
            const Textures::Texture& picture = textures_.Get(image->sprite.name);
            if (picture.id) {
                // The v coordinate runs from 1 to 0 because the textures hold their rows bottom
                // up: v = 1 is the top of the picture.
                list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(picture.id)), Im(topLeft),
                              Im(topLeft + size), {0, 1}, {1, 0}, Colour(image->color));
            } else {
                // An image without a sprite name ends here too, as Get returns id 0 for an empty
                // name.
                list.AddRectFilled(Im(topLeft), Im(topLeft + size), Colour(image->color), 6 * scale_);
            }
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
            // Font sizes are in canvas units: size 30 at a scale of 0.5 and a text scale of 1.2 is
            // drawn 18 pixels high.
            DrawText(list, text->text, static_cast<float>(text->fontSize) * scale_ * textScale_, topLeft,
                     size, text->color);
        }
    }
}

// Sets up what the kinds of control share: id, place, disabled state and frame size. The index
// must be the item's place in items_, since ClaimPointer has already given the hover to an id made
// from it.
void UiView::DrawControl(const WidgetItem& item, int index) {
    if (!item.control) {
        return;
    }
    const auto* selectable = dynamic_cast<const engine::Selectable*>(item.control);
    const glm::vec2 size = Pixels(item.rect.size);
    ImGui::PushID(index);
    ImGui::SetCursorScreenPos(Im(TopLeft(item.rect)));
    // Called with false as well, so that EndDisabled below has its partner on every path.
    ImGui::BeginDisabled(selectable && !selectable->interactable);
    // The vertical padding stretches ImGui's frame to the rectangle: at 60 pixels high with a
    // 24-pixel font it is 18 above and 18 below. A rectangle lower than the font gets 0, and the
    // frame is then as high as the text.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {8 * scale_, std::max(0.0f, (size.y - ImGui::GetFontSize()) * 0.5f)});
    // Sliders and dropdowns take this width; a checkbox ignores it and is a square of its frame's
    // height.
    ImGui::SetNextItemWidth(size.x);
    DrawControlOfItsKind(*item.control, item.rect);
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    ImGui::PopID();
    if (item.control == navigation_.focused()) {
        DrawFocus(item.rect);
    }
}

// The frame lies 4 canvas units outside the rectangle, so it does not cover the control's edge.
void UiView::DrawFocus(const engine::Rect& rect) {
    const glm::vec2 margin(4 * scale_);
    const glm::vec2 topLeft = TopLeft(rect) - margin,
                    bottomRight = TopLeft(rect) + Pixels(rect.size) + margin;
    ImGui::GetWindowDrawList()->AddRect(Im(topLeft), Im(bottomRight), IM_COL32(255, 215, 120, 255),
                                        8 * scale_, 0, 3 * scale_);
}

// The first cast that fits wins, so a class derived from another one tested here must come before
// its base. A new kind of Selectable needs a branch of its own: IsControl already lets it catch
// presses, but without a branch nothing is submitted for it.
void UiView::DrawControlOfItsKind(engine::Component& control, const engine::Rect& rect) {
    if (auto* held = dynamic_cast<engine::OnScreenButton*>(&control)) {
        DrawOnScreenButton(*held, rect);
    } else if (auto* stick = dynamic_cast<engine::OnScreenStick*>(&control)) {
        DrawOnScreenStick(*stick, rect);
    } else if (auto* button = dynamic_cast<engine::Button*>(&control)) {
        DrawButton(*button, rect);
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&control)) {
        DrawToggle(*toggle);
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&control)) {
        DrawSlider(*slider);
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&control)) {
        DrawDropdown(*dropdown);
    }
}

// The queue holds a Ref instead of the control itself, because an earlier change in the same queue
// may destroy it. The change runs after the drawing method has returned, so it must capture local
// values by copy.
template <class Control, class Change>
void UiView::ApplyLater(Control& control, Change change) {
    pending_.push_back([ref = engine::Ref<Control>(&control), change] {
        if (ref) {
            change(*ref);
        }
    });
}

void UiView::DrawButton(engine::Button& button, const engine::Rect& rect) {
    const glm::vec2 topLeft = TopLeft(rect), size = Pixels(rect.size);
    // ImGui does not accept an item of zero size, hence at least one pixel each way. It reports
    // the click when the pointer is released over the button, not when it goes down.
    if (ImGui::InvisibleButton(kControlLabel, Im(glm::max(size, glm::vec2(1))))) {
        ApplyLater(button, [this](engine::Button& clicked) { hands_.Click(clicked); });
    }
    // A disabled button does not count as hovered, so it is not lit.
    if (ImGui::IsItemHovered()) {
        ImGui::GetWindowDrawList()->AddRectFilled(Im(topLeft), Im(topLeft + size),
                                                  IM_COL32(255, 255, 255, 40), 6 * scale_);
    }
}

void UiView::DrawToggle(engine::Toggle& toggle) {
    // ImGui flips this copy; the toggle itself changes when the queued call runs.
    bool on = toggle.isOn();
    if (ImGui::Checkbox(kControlLabel, &on)) {
        ApplyLater(toggle, [this, on](engine::Toggle& changed) { hands_.Switch(changed, on); });
    }
}

void UiView::DrawSlider(engine::Slider& slider) {
    float value = slider.value();
    // ImGui rounds the dragged value to the format shown: 3.6 becomes 4 with whole numbers, and
    // 3.618 becomes 3.62 without. A drag queues a change in each frame in which the value moves.
    if (ImGui::SliderFloat(kControlLabel, &value, slider.minValue, slider.maxValue,
                           slider.wholeNumbers ? "%.0f" : "%.2f")) {
        ApplyLater(slider, [this, value](engine::Slider& changed) { hands_.Slide(changed, value); });
    }
}

void UiView::DrawDropdown(engine::Dropdown& dropdown) {
    const int current = dropdown.value();
    const int count = static_cast<int>(dropdown.options.size());
    // With no options, or a value past the last one, the closed box shows an empty text.
    const char* shown = current < count ? dropdown.options[static_cast<size_t>(current)].c_str() : "";
    if (!ImGui::BeginCombo(kControlLabel, shown)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (ImGui::Selectable(dropdown.options[static_cast<size_t>(i)].c_str(), i == current)) {
            ApplyLater(dropdown, [this, i](engine::Dropdown& changed) { hands_.Choose(changed, i); });
        }
    }
    // Belongs only to a BeginCombo that returned true, which is why a closed list returns early
    // above.
    ImGui::EndCombo();
}

void UiView::DrawOnScreenButton(engine::OnScreenButton& button, const engine::Rect& rect) {
    const glm::vec2 topLeft = TopLeft(rect), size = Pixels(rect.size);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The button's own picture shows where it is; a press lights its rectangle up.
    const engine::Ref<engine::OnScreenButton> ref(&button);
    // Looked up before this frame's press is noted below, so the light appears one frame after the
    // press.
    if (std::find(heldButtons_.begin(), heldButtons_.end(), ref) != heldButtons_.end()) {
        list.AddRect(Im(topLeft), Im(topLeft + size), IM_COL32(255, 230, 150, 255), 8 * scale_, 0,
                     2 * scale_);
    }
    ImGui::InvisibleButton(kControlLabel, Im(glm::max(size, glm::vec2(1))));
    // True only in the frame the pointer goes down, so a hold presses once. Sliding off the button
    // does not let go of it; ReleaseAll does, when the pointer is up.
    if (ImGui::IsItemActivated()) {
        heldButtons_.push_back(ref);
        ApplyLater(button, [](engine::OnScreenButton& pressed) { pressed.Press(); });
    }
}

void UiView::DrawOnScreenStick(engine::OnScreenStick& stick, const engine::Rect& rect) {
    const glm::vec2 topLeft = TopLeft(rect), size = Pixels(rect.size);
    const glm::vec2 centre = topLeft + size * 0.5f;
    const float radius = std::min(size.x, size.y) * 0.5f;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddCircle(Im(centre), radius, IM_COL32(255, 255, 255, 110), 32, 2 * scale_);
    ImGui::InvisibleButton(kControlLabel, Im(glm::max(size, glm::vec2(1))));
    glm::vec2 knob{0};
    // ImGui keeps the item active while the pointer is held, even outside the circle, so the stick
    // goes on following it.
    if (ImGui::IsItemActive()) {
        // In units of the radius: with a radius of 80 pixels, a pointer 40 to the right gives 0.5.
        // At 160 to the right the length is 2 and is cut to 1, keeping the direction.
        knob = (pointer_.position - centre) / radius;
        if (glm::length(knob) > 1) {
            knob = glm::normalize(knob);
        }
        // Only noted here; Draw moves the stick once the queued changes have run.
        heldStick_ = &stick;
        // Pixels count downwards, the stick upwards, hence the changed sign.
        heldStickAt_ = {knob.x, -knob.y};
    }
    list.AddCircleFilled(Im(centre + knob * radius), radius * 0.4f, IM_COL32(255, 255, 255, 90), 24);
}

}  // namespace app
