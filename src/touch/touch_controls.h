// The touch controls: the component on the canvas object, whose descendants hold the on-screen buttons and
// sticks. It knows which buttons there are and which are shown; what is pressed is the world's input
// (engine/input.h), written through touch/touch_input.h. Whether the front end draws them follows the
// player's device. Single instance: the last to wake wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace touch {

class TouchButton;

class TouchControls : public engine::CanvasGroup {
public:
    // Drawn for a player on a touch screen, or as the player's setting forces (touch/player_device.h).
    bool drawn() const override;

    // Null once the last canvas to wake is destroyed (after a scene load, say).
    static TouchControls* Instance();

    // Button queries by name, through the world's input; a name no button has answers false.
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // The button with that name among the canvas's descendants, hidden ones included; null if none.
    TouchButton* FindButton(std::string_view name) const;
    // Whether the canvas is shown (its object active in the hierarchy).
    bool shown() const;

    // Warns once per unknown name (touch/touch_input.h).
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
