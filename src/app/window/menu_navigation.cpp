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
        dynamic_cast<const engine::OnScreenButton*>(control) || dynamic_cast<const engine::OnScreenStick*>(control)) {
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

// The top control, the leftmost of those level with it.
int First(const std::vector<WidgetItem>& items) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!Reachable(items, i)) {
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

// The nearest control whose centre lies that way from the current one's; the distance across the way counts
// double, so that a list is walked down before the column beside it.
int Nearest(const std::vector<WidgetItem>& items, int from, glm::vec2 way) {
    const glm::vec2 start = Centre(items[static_cast<size_t>(from)]);
    const glm::vec2 across{way.y, way.x};
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (i == from || !Reachable(items, i)) {
            continue;
        }
        const glm::vec2 offset = Centre(items[static_cast<size_t>(i)]) - start;
        const float along = glm::dot(offset, way);
        if (along < 1) {
            continue;
        }
        const float score = along + 2 * std::fabs(glm::dot(offset, across));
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
        const float step =
            slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / MenuNavigation::kSliderSteps;
        Later(later, *slider, [by, step](engine::Slider& s) { s.SetValue(s.value() + static_cast<float>(by) * step); });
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

}  // namespace

void MenuNavigation::Apply(const std::vector<WidgetItem>& items, std::vector<std::function<void()>>& later) {
    for (const MenuCommand command : queued_) {
        Run(command, items, later);
    }
    queued_.clear();
    const int current = IndexOf(items, focused_.get());
    reachable_ = current >= 0 && Reachable(items, current);
}

void MenuNavigation::Run(MenuCommand command, const std::vector<WidgetItem>& items,
                         std::vector<std::function<void()>>& later) {
    const int current = IndexOf(items, focused_.get());
    if (current < 0 || !Reachable(items, current)) {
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
