/*
 * Computes widget rectangles, keeps the values of the controls and reports their changes through
 * bound events. The setters store the new value before they invoke the event, and do so only when
 * the stored value differs, so a handler reads the new value and one that sets the same value
 * again causes no further call. Registration gives scenes and bound calls the names of these
 * fields and operations.
 */
#include "engine/media/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/registration.h"
#include "engine/scene.h"

namespace engine {

// In a parent at (0, 0) of size 200 by 100, a 100 by 40 widget with anchors and pivot at 0.5 and
// an offset of (10, 0) has its pivot at (110, 50) and its corner at (60, 30).
Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 low = parent.position + anchorMin * parent.size;
    const glm::vec2 high = parent.position + anchorMax * parent.size;
    // With the anchors apart, sizeDelta adds to the span between them: a span of 200 and a delta
    // of -20 give 180.
    const glm::vec2 size = high - low + sizeDelta;
    const glm::vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

SceneObject& CreateWidget(Scene& scene, std::string name, SceneObject* parent, const WidgetPlace& place) {
    SceneObject& object = scene.Create(std::move(name), parent ? &parent->node() : nullptr);
    auto& layout = object.AddComponent<RectTransform>();
    // Copied field by field, so a field added to WidgetPlace and RectTransform needs a line here
    // too.
    layout.anchorMin = place.anchorMin;
    layout.anchorMax = place.anchorMax;
    layout.pivot = place.pivot;
    layout.anchoredPosition = place.anchoredPosition;
    layout.sizeDelta = place.sizeDelta;
    return object;
}

void Button::Click() {
    // Tested here so that the registered Click operation obeys it as well. The value setters below
    // do not look at interactable.
    if (interactable && isActiveAndEnabled()) {
        onClick.Invoke(*this);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on != isOn_) {
        isOn_ = on;
        onValueChanged.Invoke(*this, on);
    }
}

float Slider::Fit(float value) const {
    // A range given the wrong way round still bounds the value.
    const float low = std::min(minValue, maxValue);
    // std::clamp is undefined when its low bound exceeds the high one, hence the sorting: a range
    // from 10 to 0 turns 12 into 10.
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) {
    const float previous = value_;
    SetValueWithoutNotify(value);
    // Compares the fitted value, not the one asked for: a slider at its maximum of 1 that is set
    // to 5 stays at 1 and calls nothing.
    if (value_ != previous) {
        onValueChanged.Invoke(*this, value_);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    // NaN would pass through the clamp unchanged and, being unequal even to itself, would count as
    // a change at each later SetValue.
    if (!std::isnan(value)) {
        value_ = Fit(value);
    }
}

void Dropdown::SetValue(int index) {
    const int previous = value_;
    SetValueWithoutNotify(index);
    if (value_ != previous) {
        onValueChanged.Invoke(*this, value_);
    }
}

void Dropdown::SetValueWithoutNotify(int index) {
    // The size becomes signed before 1 is taken off, and the inner max keeps the upper bound at 0
    // for an empty list. With three options 7 becomes 2 and -1 becomes 0.
    value_ = std::clamp(index, 0, std::max(static_cast<int>(options.size()) - 1, 0));
}

void RegisterWidgetTypes() {
    Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    Register<Text>("Text").Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize);
    Register<Image>("Image").Base<Graphic>().Field("sprite", &Image::sprite);
    Register<Selectable>("Selectable").Field("interactable", &Selectable::interactable);
    Register<Button>("Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
    // A control's value is private behind its setter; scene files and listings keep it before the event.
    Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
    // Loading writes value_ directly, past the fitting; Wake brings it into the range afterwards.
    Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
    Register<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Operation("SetValue", &Dropdown::SetValue);
    Register<OnScreenButton>("OnScreenButton").Base<Selectable>();
    Register<OnScreenStick>("OnScreenStick").Base<Selectable>();
}

}  // namespace engine
