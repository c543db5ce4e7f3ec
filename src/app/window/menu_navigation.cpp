#include "app/window/menu_navigation.h"

#include <cmath>
#include <limits>

#include "engine/media/widgets.h"

namespace app {

namespace {

glm::vec2 Centre(const WidgetItem& item) {
    return item.rect.position + item.rect.size * 0.5f;
}

// A control the keys can reach: one clicked or changed (not held like an on-screen button or stick), that
// the player may use, and that a press at its centre would reach.
bool Reachable(const std::vector<WidgetItem>& items, int index) {
    const WidgetItem& item = items[static_cast<size_t>(index)];
    const auto* control = dynamic_cast<const engine::Selectable*>(item.control);
    if (!control || !control->interactable || item.handler != index ||
        dynamic_cast<const engine::OnScreenButton*>(control) ||
        dynamic_cast<const engine::OnScreenStick*>(control)) {
        return false;
    }
    return PressTarget(items, Centre(item)) == index;
}

int IndexOf(const std::vector<WidgetItem>& items, const engine::Component* control) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (control && items[i].control == control && items[i].handler == static_cast<int>(i)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Added to the score of a control more across the way than along it: it comes after every one within 45°.
constexpr float kOffTheWay = 1e6f;

bool Inside(const engine::Rect& rect, glm::vec2 point) {
    return point.x >= rect.position.x && point.y >= rect.position.y &&
           point.x <= rect.position.x + rect.size.x && point.y <= rect.position.y + rect.size.y;
}

// The panel in front: the one the last drawn control a press could reach lies on (the nearest panel drawn
// before it under its centre). Null when that control lies on none.
const engine::Rect* FrontPanel(const std::vector<WidgetItem>& items) {
    for (int last = static_cast<int>(items.size()) - 1; last >= 0; --last) {
        if (!Reachable(items, last)) {
            continue;
        }
        const glm::vec2 centre = Centre(items[static_cast<size_t>(last)]);
        for (int panel = last - 1; panel >= 0; --panel) {
            const WidgetItem& item = items[static_cast<size_t>(panel)];
            if (!item.control && item.catchesPresses && Inside(item.rect, centre)) {
                return &item.rect;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// The top control of the panel in front, the leftmost of those level with it: a dialog opened over a menu
// takes the focus.
int First(const std::vector<WidgetItem>& items) {
    const engine::Rect* front = FrontPanel(items);
    int best = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!Reachable(items, i) || (front && !Inside(*front, Centre(items[static_cast<size_t>(i)])))) {
            continue;
        }
        const glm::vec2 at = Centre(items[static_cast<size_t>(i)]);
        const glm::vec2 bestAt = best < 0 ? glm::vec2(0) : Centre(items[static_cast<size_t>(best)]);
        if (best < 0 || at.y > bestAt.y + 1 || (std::fabs(at.y - bestAt.y) <= 1 && at.x < bestAt.x)) {
            best = i;
        }
    }
    return best;
}

// The nearest control on the panel in front whose centre lies that way from the current one's (a dialog
// keeps the keys to itself): one within 45 degrees of the way before any other, the distance across the way
// counting double, so that a list is walked down before the column beside it. Left and right go along a row
// only; up and down reach a control off to the side when there is none nearer the way (a tab row over a
// page's column).
int Nearest(const std::vector<WidgetItem>& items, int from, glm::vec2 way) {
    const glm::vec2 start = Centre(items[static_cast<size_t>(from)]);
    const engine::Rect* front = FrontPanel(items);
    const glm::vec2 across{way.y, way.x};
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (i == from || !Reachable(items, i) ||
            (front && !Inside(*front, Centre(items[static_cast<size_t>(i)])))) {
            continue;
        }
        const glm::vec2 offset = Centre(items[static_cast<size_t>(i)]) - start;
        const float along = glm::dot(offset, way);
        if (along < 1) {
            continue;
        }
        const float aside = std::fabs(glm::dot(offset, across));
        if (aside > along && way.x != 0) {
            continue;
        }
        const float score = along + 2 * aside + (aside > along ? kOffTheWay : 0);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

template <class Control, class Change>
void Later(std::vector<std::function<void()>>& later, Control& control, Change change) {
    later.push_back([ref = engine::Ref<Control>(&control), change] {
        if (ref) {
            change(*ref);
        }
    });
}

// Left or right on a slider or a dropdown changes it; false for a control they do not change.
bool Adjust(engine::Component& control, int by, std::vector<std::function<void()>>& later) {
    if (auto* slider = dynamic_cast<engine::Slider*>(&control)) {
        const float step = slider->wholeNumbers
                               ? 1.0f
                               : (slider->maxValue - slider->minValue) / MenuNavigation::kSliderSteps;
        Later(later, *slider,
              [by, step](engine::Slider& s) { s.SetValue(s.value() + static_cast<float>(by) * step); });
        return true;
    }
    if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&control)) {
        Later(later, *dropdown, [by](engine::Dropdown& d) { d.SetValue(d.value() + by); });
        return true;
    }
    return false;
}

// Enter: a button is clicked, a toggle flipped, a dropdown moves to its next option (round to the first).
void Activate(engine::Component& control, std::vector<std::function<void()>>& later) {
    if (auto* button = dynamic_cast<engine::Button*>(&control)) {
        Later(later, *button, [](engine::Button& b) { b.Click(); });
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&control)) {
        Later(later, *toggle, [](engine::Toggle& t) { t.SetIsOn(!t.isOn()); });
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&control)) {
        Later(later, *dropdown, [](engine::Dropdown& d) {
            const int count = static_cast<int>(d.options.size());
            d.SetValue(count > 0 ? (d.value() + 1) % count : 0);
        });
    }
}

bool ReachableNow(const std::vector<WidgetItem>& items, const engine::Ref<engine::Component>& control) {
    const int index = IndexOf(items, control.get());
    return index >= 0 && Reachable(items, index);
}

}  // namespace

void MenuNavigation::Apply(const std::vector<WidgetItem>& items, std::vector<std::function<void()>>& later) {
    for (const MenuCommand command : queued_) {
        Run(command, items, later);
    }
    queued_.clear();
    reachable_ = ReachableNow(items, focused_);
    if (!reachable_ && ReachableNow(items, before_)) {
        focused_ = before_;  // the dialog that took the focus has closed
        before_.Reset();
        reachable_ = true;
    }
}

void MenuNavigation::Run(MenuCommand command, const std::vector<WidgetItem>& items,
                         std::vector<std::function<void()>>& later) {
    const int current = IndexOf(items, focused_.get());
    const engine::Rect* front = FrontPanel(items);
    // A dialog opened in front takes the focus from what lies beside it as well as from what it covers.
    if (current < 0 || !Reachable(items, current) ||
        (front && !Inside(*front, Centre(items[static_cast<size_t>(current)])))) {
        if (focused_) {
            before_ = focused_;
        }
        const int first = First(items);
        focused_ = first < 0 ? nullptr : items[static_cast<size_t>(first)].control;
        return;
    }
    engine::Component& control = *items[static_cast<size_t>(current)].control;
    glm::vec2 way{0};
    switch (command) {
        case MenuCommand::Activate:
            Activate(control, later);
            return;
        case MenuCommand::Left:
        case MenuCommand::Right: {
            const int by = command == MenuCommand::Left ? -1 : 1;
            if (Adjust(control, by, later)) {
                return;
            }
            way = {static_cast<float>(by), 0};
            break;
        }
        case MenuCommand::Up:
            way = {0, 1};  // canvas units run up
            break;
        case MenuCommand::Down:
            way = {0, -1};
            break;
    }
    if (const int next = Nearest(items, current, way); next >= 0) {
        focused_ = items[static_cast<size_t>(next)].control;
    }
}

}  // namespace app
