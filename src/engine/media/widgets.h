// User-interface widgets on scene objects: layout rectangles, text, images with sprites, and the controls
// (button, toggle, slider, dropdown, on-screen button and stick) whose events call operations bound in the
// scene. The front end draws them and turns clicks and drags into the operations here.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/sprite.h"
#include "engine/media/widget_event.h"

namespace engine {

// In pixels, from the bottom-left corner.
struct Rect {
    glm::vec2 position{0};  // bottom-left corner
    glm::vec2 size{0};
};

// Where a widget sits in its parent's rectangle: anchors as fractions of the parent, the pivot as a
// fraction of its own size, an offset of the pivot from the anchors and the size beyond the anchors.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    Rect RectIn(const Rect& parent) const;
};

// Where code that builds its own widgets puts one: a RectTransform's fields.
struct WidgetPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};
};

// A widget filling its parent's rectangle.
inline constexpr WidgetPlace kFillParent{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A new active object with a RectTransform at `place`, under `parent` or at the root.
SceneObject& CreateWidget(Scene& scene, std::string name, SceneObject* parent, const WidgetPlace& place);

// Widgets drawn together or not at all: while the group is not drawn, the front end neither draws its object
// and those below it nor hands them presses, though they stay active for the game. What decides is the
// derived group's (the touch controls: the device in the player's hand).
class CanvasGroup : public Component {
public:
    virtual bool drawn() const = 0;
};

// Something drawn in a colour (red, green, blue, alpha in 0..1).
class Graphic : public Component {
public:
    glm::vec4 color{1};
    // Whether a press landing on it stops here: it goes to the control on this object or the nearest one
    // above it, and never to what lies beneath (a panel shields the widgets behind it).
    bool raycastTarget = true;
};

// Texts let presses through by default, so that a label never keeps a press from its button.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;
};

class Image : public Graphic {
public:
    Sprite sprite;
};

// A control the player can use while it is interactable.
class Selectable : public Component {
public:
    bool interactable = true;
};

class Button : public Selectable {
public:
    WidgetEvent onClick;

    // A press by the player: calls onClick if the button is active, enabled and interactable.
    void Click();
};

class Toggle : public Selectable {
public:
    WidgetEvent onValueChanged;  // called with the new state (bool)

    bool isOn() const { return isOn_; }
    // Calls onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

private:
    friend void RegisterWidgetTypes();  // reads fields from scene files
    bool isOn_ = false;
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    WidgetEvent onValueChanged;  // called with the new value (float)

    float value() const { return value_; }
    // Clamps to the range (and rounds with wholeNumbers); calls onValueChanged when the value changes.
    // A value that is not a number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    // A value read from the scene is brought into the range, without a call.
    void Wake() override { SetValueWithoutNotify(value_); }

private:
    friend void RegisterWidgetTypes();  // reads fields from scene files
    float Fit(float value) const;
    float value_ = 0;
};

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    WidgetEvent onValueChanged;  // called with the new index (int)

    int value() const { return value_; }
    // Clamps to the options' indices (0 when there are none); calls onValueChanged when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void Wake() override { SetValueWithoutNotify(value_); }

private:
    friend void RegisterWidgetTypes();  // reads fields from scene files
    int value_ = 0;
};

// A button held rather than clicked (a touch kit's): the front end calls Press when a press on it begins
// and Release when it ends, between frames; what they do is the derived class's.
class OnScreenButton : public Selectable {
public:
    virtual void Press() {}
    virtual void Release() {}
};

// A stick held and dragged: the front end calls Drag between frames with where the pointer holds it, each
// axis -1..1 from the rectangle's centre (x right, y up), and with zero when it lets go.
class OnScreenStick : public Selectable {
public:
    virtual void Drag(glm::vec2 /*axes*/) {}
};

void RegisterWidgetTypes();

}  // namespace engine
