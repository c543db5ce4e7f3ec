/*
 * Looks up on-screen buttons by name below one canvas and lets a button query through only when
 * such a button exists. Waking claims the shared instance slot and builds a sorted name index from
 * a depth-first walk of the node tree. A lookup first compares the index's stamp with the button
 * roster's change counter, rebuilds if they differ, and then does a binary search. The index is
 * mutable, so const queries may replace its contents. Pressed state is not kept here but read from
 * the world's input.
 */
#include "touch/touch_controls.h"

#include <algorithm>

#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/world.h"
#include "touch/player_device.h"
#include "touch/touch_button.h"

namespace touch {

engine::Ref<TouchControls> TouchControls::instance_;

namespace {

// Depth first, in child order, so the first of two buttons with one name is the one found.
void CollectButtons(const engine::Node& node, std::vector<TouchButton*>& out) {
    for (const engine::Node* child : node.children()) {
        // The same vector goes through the whole recursion, so this relies on GetComponents
        // appending to it. The starting node's own object is not searched, only what lies below
        // it.
        child->object().GetComponents(out);
        CollectButtons(*child, out);
    }
}

}  // namespace

TouchControls* TouchControls::Instance() {
    return instance_.get();
}

void TouchControls::Wake() {
    engine::ClaimInstance(instance_, *this);
    RebuildIndex();
}

void TouchControls::Start() {
    ReportDuplicateNames();
}

void TouchControls::ReportDuplicateNames() const {
    std::vector<TouchButton*> buttons;
    CollectButtons(node(), buttons);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string& name = buttons[i]->buttonName;
        // Searches only the buttons before this one, so the first holder of a name is not reported
        // and each later one is, once. Three buttons named "Fire" give two reports.
        const auto first = std::find_if(buttons.begin(), buttons.begin() + static_cast<long>(i),
                                        [&](const TouchButton* other) { return other->buttonName == name; });
        if (first != buttons.begin() + static_cast<long>(i)) {
            engine::ReportFault(*this, "two buttons are named \"" + name + "\"; \"" +
                                           buttons[i]->object().name() + "\" is never found");
        }
    }
}

void TouchControls::RebuildIndex() const {
    std::vector<TouchButton*> buttons;
    CollectButtons(node(), buttons);
    index_.clear();
    for (TouchButton* button : buttons) {
        index_.push_back({button->buttonName, button});
    }
    const auto byName = [](const IndexEntry& a, const IndexEntry& b) { return a.name < b.name; };
    // The sort must be stable: equal names keep their depth-first order, and unique then keeps the
    // first. Fire(A), Jump, Fire(B) sorts to Fire(A), Fire(B), Jump and ends as Fire(A), Jump,
    // which agrees with what ReportDuplicateNames says.
    std::stable_sort(index_.begin(), index_.end(), byName);
    const auto sameName = [](const IndexEntry& a, const IndexEntry& b) { return a.name == b.name; };
    index_.erase(std::unique(index_.begin(), index_.end(), sameName), index_.end());
    indexedAt_ = TouchButton::rosterChanges();
}

const engine::Ref<TouchButton>* TouchControls::Indexed(std::string_view name) const {
    // lower_bound gives the first entry not less than the name, which may be a different name or
    // the end, hence both checks. The returned pointer points into index_ and does not outlive a
    // rebuild.
    const auto at =
        std::lower_bound(index_.begin(), index_.end(), name,
                         [](const IndexEntry& entry, std::string_view key) { return entry.name < key; });
    return at != index_.end() && at->name == name ? &at->button : nullptr;
}

TouchButton* TouchControls::FindButton(std::string_view name) const {
    if (indexedAt_ != TouchButton::rosterChanges()) {
        RebuildIndex();
    }
    const engine::Ref<TouchButton>* entry = Indexed(name);
    // A button destroyed, or renamed without telling, since the index was built: look again.
    if (entry && (!*entry || (*entry)->buttonName != name)) {
        RebuildIndex();
        // The rebuild refilled index_, so the old entry pointer must not be used again.
        entry = Indexed(name);
    }
    return entry ? entry->get() : nullptr;
}

bool TouchControls::drawn() const {
    return PlayerDevice::ControlsDrawn();
}

bool TouchControls::shown() const {
    return object().activeInHierarchy();
}

bool TouchControls::GetButtonDown(std::string_view name) const {
    return FindButton(name) && world().input().GetButtonDown(name);
}

bool TouchControls::GetButton(std::string_view name) const {
    return FindButton(name) && world().input().GetButton(name);
}

bool TouchControls::GetButtonUp(std::string_view name) const {
    return FindButton(name) && world().input().GetButtonUp(name);
}

void TouchControls::WarnUnknownButton(std::string_view name) {
    // The list belongs to this component, so a new canvas warns afresh.
    if (std::find(warnedNames_.begin(), warnedNames_.end(), name) != warnedNames_.end()) {
        return;
    }
    warnedNames_.emplace_back(name);
    log().Warning(
        engine::FaultLine(*this, "no button is named \"" + std::string(name) + "\"; its input is ignored"));
}

void RegisterTouchControlsTypes() {
    engine::Register<TouchControls>("touch.TouchControls");
}

void ResetTouchControlsStatics() {
    TouchControls::instance_ = nullptr;
}

}  // namespace touch
