// The menus worked without a mouse: one control has the focus and moves up, down, left and right to the
// nearest control a press could reach there (none under a panel), left and right change a slider or a
// dropdown, and Enter uses the focused control as a click would. The first key when no control a press
// could reach has the focus gives it to the top control of the panel in front (a dialog over a menu), and
// the keys stay on that panel; the focus the dialog covered comes back when it closes. Commands are queued as
// the keys come and applied when the window lays the frame's widgets out; what they change is changed once
// drawing is done, as a click's change is.
#pragma once

#include <functional>
#include <vector>

#include "app/window/widget_layout.h"
#include "engine/ref.h"

namespace app {

enum class MenuCommand { Up, Down, Left, Right, Activate };

class MenuNavigation {
public:
    // A slider moves by this share of its range for each left or right.
    static constexpr float kSliderSteps = 20;

    void Queue(MenuCommand command) { queued_.push_back(command); }
    // Applies the queued commands to the frame's widgets (drawing order); changes of controls are appended
    // to `later`.
    void Apply(const std::vector<WidgetItem>& items, std::vector<std::function<void()>>& later);
    // The control with the focus, while a press could reach it (a dialog over it keeps it for later); null
    // for none.
    const engine::Component* focused() const { return reachable_ ? focused_.get() : nullptr; }

private:
    void Run(MenuCommand command, const std::vector<WidgetItem>& items,
             std::vector<std::function<void()>>& later);

    std::vector<MenuCommand> queued_;
    engine::Ref<engine::Component> focused_;
    engine::Ref<engine::Component>
        before_;  // the focus a dialog in front took over, given back when it closes
    bool reachable_ = false;
};

}  // namespace app
