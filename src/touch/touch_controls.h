// The touch controls: the component on the canvas object, whose descendants hold the on-screen buttons and
// sticks. It keeps the sticks and the look delta injected through touch/touch_input.h and answers the
// per-frame button and key queries. Single instance: the last to wake wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "touch/touch_input.h"

namespace touch {

class TouchButton;

class TouchControls : public engine::Component {
public:
    // Null once the last canvas to wake is destroyed (after a scene load, say).
    static TouchControls* Instance();

    // Button queries by name; a name no button has answers false.
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // A stick's value; zero while the canvas is hidden.
    glm::vec2 stick(Stick which) const;
    // The look delta (pixels) injected for the current frame; zero in any other frame.
    glm::vec2 lookDelta() const;

    // Desktop key queries for the current frame (codes as in touch/keys.h), through the current instance's
    // world; false when there is none.
    static bool GetKeyDown(int code);
    static bool GetKey(int code);
    static bool GetKeyUp(int code);

    // The button with that name among the canvas's descendants, hidden ones included; null if none.
    TouchButton* FindButton(std::string_view name) const;
    // Whether the canvas is shown (its object active in the hierarchy).
    bool shown() const;

    // The injection side, used by touch/touch_input.h.
    void InjectStick(Stick which, glm::vec2 value);
    void InjectLook(glm::vec2 delta);
    // Warns once per unknown name.
    void WarnUnknownButton(std::string_view name);

    void Wake() override;
    void Start() override;

private:
    friend void ResetTouchControlsStatics();
    void ReportDuplicateNames() const;
    void RebuildIndex() const;
    // The indexed button of that name (null entry if it was destroyed since); null if none is indexed.
    const engine::Ref<TouchButton>* Indexed(std::string_view name) const;

    static engine::Ref<TouchControls> instance_;

    glm::vec2 sticks_[2]{glm::vec2(0), glm::vec2(0)};
    glm::vec2 lookDelta_{0};
    uint64_t lookFrame_ = 0;
    std::vector<std::string> warnedNames_;
    // The buttons below the canvas by name, sorted, the first in depth-first order for a shared name;
    // rebuilt on the first query after the roster of buttons changes.
    struct IndexEntry {
        std::string name;
        engine::Ref<TouchButton> button;
    };
    mutable std::vector<IndexEntry> index_;
    mutable uint64_t indexedAt_ = 0;
};

void RegisterTouchControlsTypes();
void ResetTouchControlsStatics();

}  // namespace touch
