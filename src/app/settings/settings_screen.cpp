/*
 * Runs the settings screen: it fills the widgets from the settings, reads them back when the
 * player changes something, applies the result to the scene and saves it after a pause. Create
 * loads the file and builds the widgets; from then on a change goes through SetSettings, which
 * marks it unsaved and applies it at once. Follow is the recurring step that brings new scenes up
 * to date, picks up the pause menu's sensitivity and saves once changes have settled. The volumes
 * take a path of their own, through pendingVolumes_ into the engine's preferences. Only one key
 * question is open at a time, held in awaitedAction_ or offeredSwap_.
 */
#include "app/settings/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "engine/media/audio_volumes.h"
#include "engine/media/camera.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/flow/morv_menu_manager.h"
#include "touch/keys.h"

namespace app {

namespace {

// Used both to register the type and as the target given to the widget builder, so that the two
// cannot drift apart.
constexpr const char* kScreenType = "app.SettingsScreen";
constexpr glm::vec4 kTab{0.2f, 0.2f, 0.22f, 1};
constexpr glm::vec4 kTabShown{0.45f, 0.08f, 0.08f, 1};

// The order matters: position i here is also position i in pendingVolumes_ and in the list of
// sliders that Changed builds.
constexpr engine::Volume kVolumes[] = {engine::Volume::Master, engine::Volume::Music,
                                       engine::Volume::Effects};

// The dropdown's position is used directly as an index into kTextSizes, so the names must match
// that array in order and number.
const std::vector<std::string> kTextSizeNames{"Small", "Normal", "Large", "Largest"};

std::string SizeName(glm::ivec2 size) {
    return std::to_string(size.x) + " \u00d7 " + std::to_string(size.y);
}

// The position of the closest offered size. When two are equally close, min_element keeps the
// earlier one.
int NearestTextSize(float size) {
    const auto& sizes = SettingsScreen::kTextSizes;
    const auto nearest = std::min_element(sizes.begin(), sizes.end(), [size](float a, float b) {
        return std::fabs(a - size) < std::fabs(b - size);
    });
    return static_cast<int>(nearest - sizes.begin());
}

// A name quoted in a line of the screen.
std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

SettingsScreen& SettingsScreen::Create(engine::Scene& scene, SettingsFile file,
                                       std::vector<glm::ivec2> resolutions) {
    // The screen's component stays awake on an object of its own (no widget), the screen shown under it.
    engine::SceneObject& holder = scene.Create("Settings");
    SettingsScreen& screen = holder.AddComponent<SettingsScreen>();
    screen.file_ = std::move(file);
    screen.settings_ = screen.file_.Load(screen.log());
    screen.defaults_ = DefaultBindings();
    // The chosen size is offered, whatever the screen offers now.
    if (std::find(resolutions.begin(), resolutions.end(), screen.settings_.resolution) == resolutions.end()) {
        // ShowValues turns the size into its position in this list and Changed turns the position
        // back into a size; a size missing from the list would give a position past its end.
        resolutions.push_back(screen.settings_.resolution);
    }
    screen.resolutions_ = std::move(resolutions);
    std::vector<std::string> sizes;
    for (const glm::ivec2 size : screen.resolutions_) {
        sizes.push_back(SizeName(size));
    }
    // Built after the load, because the rows show the player's own keys and the list of sizes
    // contains the saved one.
    screen.widgets_ = BuildSettingsWidgets({kScreenType, &holder}, holder, kTextSizeNames, sizes,
                                           WithPlayerKeys(screen.defaults_, screen.settings_.keys));
    if (screen.file_.firstStart()) {
        screen.CheckBrightness();
    }
    return screen;
}

void SettingsScreen::Wake() {
    // The handler holds a Ref and tests it before use, since OnDestroy does not remove it from the
    // world's event.
    world().settingsRequested().Add([screen = engine::Ref<SettingsScreen>(this)] {
        if (screen) {
            screen->Open();
        }
    });
}

void SettingsScreen::OnDestroy() {
    // A volume can be pending while no setting is unsaved, hence the separate call below; after a
    // Save it finds nothing pending and returns.
    if (unsaved_) {
        Save();
    }
    StoreVolumes(true);
}

bool SettingsScreen::open() const {
    // The panel is tested first because there is none until Create has built the widgets.
    return widgets_.panel && widgets_.panel->activeSelf();
}

// ---- Opening and closing ----

void SettingsScreen::Open() {
    // Clears what the last visit may have left, a check, a question or a status line, before the
    // panel is shown. page_ is kept, so the screen opens on the page it was last on.
    checkingFromPages_ = false;
    widgets_.check->SetActive(false);
    CloseDialog();
    Say("");
    ShowValues();
    ShowKeys();
    ShowPage(page_);
    widgets_.panel->SetActive(true);
}

void SettingsScreen::CheckBrightness() {
    // Must be read before the panel is activated below, after which open() would be true in either
    // case. Back uses it to choose between the pages and leaving.
    checkingFromPages_ = open();
    ShowValues();
    widgets_.check->SetActive(true);
    widgets_.panel->SetActive(true);
}

void SettingsScreen::Back() {
    // Each call leaves one layer: the question first, then a check opened from the pages, and only
    // then the whole screen.
    if (widgets_.dialog->activeSelf()) {
        CloseDialog();
        return;
    }
    if (widgets_.check->activeSelf() && checkingFromPages_) {
        widgets_.check->SetActive(false);
        ShowValues();
        return;
    }
    // The first start's check leaves to the menu it covered; a page, to the menu it was opened from.
    widgets_.check->SetActive(false);
    widgets_.panel->SetActive(false);
    // This write creates the file after the first start's check even if the brightness was left
    // alone; without it the next start would count as the first again.
    Save();
}

void SettingsScreen::ShowPage(int page) {
    // The number comes in through a registered operation, so one out of range is brought to the
    // nearest page: -1 shows page 0.
    page_ = std::clamp(page, 0, SettingsWidgets::kPageCount - 1);
    for (int i = 0; i < SettingsWidgets::kPageCount; ++i) {
        const auto at = static_cast<size_t>(i);
        widgets_.pages[at]->SetActive(i == page_);
        widgets_.tabs[at]->color = i == page_ ? kTabShown : kTab;
    }
}

// ---- The controls and the settings ----

void SettingsScreen::ShowValues() {
    // The controls are set without notifying, because a call of Changed halfway through would read
    // those not yet filled and take their old values for the player's choice.
    const engine::Preferences& preferences = world().preferences();
    widgets_.masterVolume->SetValueWithoutNotify(engine::GetVolume(preferences, engine::Volume::Master));
    widgets_.musicVolume->SetValueWithoutNotify(engine::GetVolume(preferences, engine::Volume::Music));
    widgets_.effectsVolume->SetValueWithoutNotify(engine::GetVolume(preferences, engine::Volume::Effects));
    widgets_.subtitles->SetIsOnWithoutNotify(settings_.subtitles);
    widgets_.textSize->SetValueWithoutNotify(NearestTextSize(settings_.textSize));
    // Position 1 of the dropdown means full screen and 0 the window; Changed reads it back the
    // same way.
    widgets_.display->SetValueWithoutNotify(settings_.fullscreen ? 1 : 0);
    const auto size = std::find(resolutions_.begin(), resolutions_.end(), settings_.resolution);
    widgets_.resolution->SetValueWithoutNotify(static_cast<int>(size - resolutions_.begin()));
    widgets_.vsync->SetIsOnWithoutNotify(settings_.vsync);
    widgets_.fieldOfView->SetValueWithoutNotify(settings_.fieldOfView);
    widgets_.brightness->SetValueWithoutNotify(settings_.brightness);
    widgets_.checkBrightness->SetValueWithoutNotify(settings_.brightness);
    widgets_.sensitivity->SetValueWithoutNotify(settings_.lookSensitivity);
    widgets_.invertLook->SetIsOnWithoutNotify(settings_.invertLook);
}

void SettingsScreen::ShowKeys() {
    const BindingTable table = WithPlayerKeys(defaults_, settings_.keys);
    for (size_t i = 0; i < table.size(); ++i) {
        // Not every action need have a name on the screen, so a missing text is skipped.
        if (widgets_.keyNames[i]) {
            widgets_.keyNames[i]->text = table[i].key < 0 ? "none" : touch::keys::Name(table[i].key);
        }
    }
}

// Is not told which control moved, so it reads them all into a copy of the settings; SetSettings
// then drops a call that changed nothing.
void SettingsScreen::Changed() {
    const engine::Slider* volumes[] = {widgets_.masterVolume.get(), widgets_.musicVolume.get(),
                                       widgets_.effectsVolume.get()};
    for (size_t i = 0; i < std::size(volumes); ++i) {
        if (volumes[i]->value() != engine::GetVolume(world().preferences(), kVolumes[i])) {
            pendingVolumes_[i] = volumes[i]->value();
        }
    }
    StoreVolumes(false);
    Settings next = settings_;
    next.subtitles = widgets_.subtitles->isOn();
    // A size read from the file that the dropdown shows rounded stays until the player picks another.
    if (widgets_.textSize->value() != NearestTextSize(settings_.textSize)) {
        next.textSize = kTextSizes[static_cast<size_t>(widgets_.textSize->value())];
    }
    next.fullscreen = widgets_.display->value() == 1;
    next.resolution = resolutions_[static_cast<size_t>(widgets_.resolution->value())];
    next.vsync = widgets_.vsync->isOn();
    next.fieldOfView = widgets_.fieldOfView->value();
    // Two sliders show the brightness, on its page and in the check: the one moved counts.
    const float onPage = widgets_.brightness->value();
    // From a brightness of 1, moving the check's slider to 1.4 leaves the page's at 1, equal to
    // the setting, so 1.4 is taken; moving the page's to 0.8 makes it differ, so 0.8 wins.
    next.brightness = onPage != settings_.brightness ? onPage : widgets_.checkBrightness->value();
    next.lookSensitivity = widgets_.sensitivity->value();
    next.invertLook = widgets_.invertLook->isOn();
    SetSettings(next);
    // Both sliders must agree again: one left at 1 while the setting is 1.4 would look moved at
    // the next call and undo the change.
    widgets_.brightness->SetValueWithoutNotify(settings_.brightness);
    widgets_.checkBrightness->SetValueWithoutNotify(settings_.brightness);
    widgets_.textSize->SetValueWithoutNotify(NearestTextSize(settings_.textSize));
}

// The volumes are the preferences', written through at once: while a slider is dragged, they are stored a
// few times a second, so that the mix follows without a write each frame.
void SettingsScreen::StoreVolumes(bool now) {
    // `now` skips the wait, for closing and saving, when there may be no later call to store what
    // is pending.
    const bool due = now || time().realTime - volumesStoredAt_ >= kVolumeSeconds;
    if (!due ||
        std::none_of(pendingVolumes_.begin(), pendingVolumes_.end(), [](auto v) { return v.has_value(); })) {
        return;
    }
    volumesStoredAt_ = time().realTime;
    for (size_t i = 0; i < pendingVolumes_.size(); ++i) {
        if (pendingVolumes_[i]) {
            if (const engine::Status stored =
                    engine::SetVolume(world().preferences(), kVolumes[i], *pendingVolumes_[i]);
                !stored.ok()) {
                saveFault_.Report(log(), engine::LogLevel::Error, "Volume not saved: " + stored.message());
            }
            // Cleared even when storing failed, so the error does not repeat until Changed finds
            // the slider differing again.
            pendingVolumes_[i].reset();
        }
    }
}

void SettingsScreen::SetSettings(const Settings& next) {
    // Equal settings end here, so an idle call neither raises the revision nor restarts the wait
    // before saving.
    if (next == settings_) {
        return;
    }
    settings_ = next;
    ++revision_;
    unsaved_ = true;
    // Each change restarts the wait, so dragging a slider ends in one save after it rests instead
    // of one for each step.
    changedAt_ = time().realTime;
    ApplyToScene(true);
}

// ---- Keys ----

void SettingsScreen::AwaitKeyFor(int action) {
    // The number arrives as a plain int and is used as an index by LabelOf, so it is checked
    // before the cast.
    if (action < 0 || action >= kit::kButtonActionCount) {
        return;
    }
    const auto chosen = static_cast<kit::Action>(action);
    if (const std::string fixed = FixedKeyRefusal(chosen); !fixed.empty()) {
        Say(fixed);
        return;
    }
    // CloseDialog clears awaitedAction_, so it has to run before the new action is set.
    CloseDialog();
    awaitedAction_ = chosen;
    ShowDialog("Press the key for " + Quoted(LabelOf(chosen)) + "\n(Esc cancels)", false);
}

std::string SettingsScreen::LabelOf(kit::Action action) const {
    return ActionLabel(defaults_[static_cast<size_t>(action)]);
}

void SettingsScreen::TakeKey(int key) {
    if (!awaitedAction_) {
        return;
    }
    // Copied out, because closing the dialog empties awaitedAction_ while the action is still
    // needed for the status line.
    const kit::Action action = *awaitedAction_;
    const std::string label = Quoted(LabelOf(action));
    const KeyCheck check = CheckKey(WithPlayerKeys(defaults_, settings_.keys), action, key);
    switch (check.outcome) {
        case KeyCheck::Outcome::Refused:
            ShowDialog(check.refusal + ".\nPress another key for " + label + " (Esc cancels)", false);
            awaitedAction_ = action;
            return;
        case KeyCheck::Outcome::Unchanged:
            CloseDialog();
            return;
        case KeyCheck::Outcome::Taken:
            ShowDialog(touch::keys::Name(key) + " is already the key of " + Quoted(LabelOf(check.other)) +
                           ".\nSwap the keys of the two?",
                       true);
            // With no action awaited, further keys are ignored while the swap is on offer; the
            // pair waits in offeredSwap_ until SwapKeys or CloseDialog.
            awaitedAction_.reset();
            offeredSwap_ = {action, key};
            return;
        case KeyCheck::Outcome::Free:
            break;
    }
    Settings next = settings_;
    ChooseKey(defaults_, next.keys, action, key);
    SetSettings(next);
    ShowKeys();
    CloseDialog();
    Say(LabelOf(action) + ": " + touch::keys::Name(key));
}

void SettingsScreen::SwapKeys() {
    if (!offeredSwap_) {
        return;
    }
    // A copy, as CloseDialog below empties the offer.
    const auto [action, key] = *offeredSwap_;
    Settings next = settings_;
    // ChooseKey finds the holder of the key again and gives it this action's old one, so a single
    // call changes both rows.
    ChooseKey(defaults_, next.keys, action, key);
    SetSettings(next);
    ShowKeys();
    CloseDialog();
    Say("The two actions swapped their keys");
}

void SettingsScreen::ResetKeys() {
    Settings next = settings_;
    // The choices hold only differences from the defaults, so an empty map is the default table.
    next.keys.clear();
    SetSettings(next);
    ShowKeys();
    Say("Every action has its own key again");
}

void SettingsScreen::ShowDialog(const std::string& text, bool offerSwap) {
    widgets_.dialogText->text = text;
    widgets_.swapButton->SetActive(offerSwap);
    widgets_.dialog->SetActive(true);
}

void SettingsScreen::CloseDialog() {
    awaitedAction_.reset();
    offeredSwap_.reset();
    widgets_.dialog->SetActive(false);
}

void SettingsScreen::Say(const std::string& line) {
    widgets_.status->text = line;
}

// ---- The scenes ----

void SettingsScreen::Follow() {
    // Has to come before the comparison below: a new scene's input manager starts with its own
    // sensitivity, which would otherwise be taken for a change by the player.
    ApplyToScene(false);
    // The pause menu's own slider moves the kit's sensitivity; the screen takes what it set.
    if (kit::InputManager* input = appliedInput_.get();
        input && input->lookSensitivity.x != appliedSensitivity_) {
        Settings next = settings_;
        next.lookSensitivity =
            std::clamp(input->lookSensitivity.x, Settings::kMinSensitivity, Settings::kMaxSensitivity);
        // The applied value is compared, not the setting, because of the clamp. If the kit stands
        // at 12 and the setting is already 10, SetSettings finds no change and the kit keeps 12;
        // noting 12 below stops this from running again on every call.
        SetSettings(next);
        appliedSensitivity_ = input->lookSensitivity.x;
    }
    StoreVolumes(false);
    if (unsaved_ && time().realTime - changedAt_ >= kSettleSeconds) {
        Save();
    }
}

// A scene that woke since gets the settings: its input manager, before the flow controller starts and
// reconciles its slider with it, and the player's camera.
void SettingsScreen::ApplyToScene(bool changed) {
    kit::InputManager* input = kit::InputManager::Instance();
    // `changed` applies to a manager already served; without it, only one not seen before gets the
    // settings.
    if (input && (changed || appliedInput_.get() != input)) {
        ApplyPlayerKeys(*input, defaults_, settings_.keys);
        input->lookSensitivity = glm::vec2(settings_.lookSensitivity);
        appliedInput_ = input;
        appliedSensitivity_ = settings_.lookSensitivity;
        // The pause menu's slider is moved along without notifying, so that it shows the value the
        // kit has just been given.
        if (game::MorvMenuManager* menu = game::MorvMenuManager::Instance(); menu && menu->Sensitivity) {
            menu->Sensitivity->SetValueWithoutNotify(settings_.lookSensitivity);
        }
    }
    // Only a scene the player plays has the player's camera; another scene's keeps its own view.
    engine::Camera* camera = input ? engine::Camera::main(world().scene()) : nullptr;
    // Tracked apart from the input manager, so a camera that turns up or is replaced later still
    // gets the field of view.
    if (camera && (changed || appliedCamera_.get() != camera)) {
        camera->fieldOfView = settings_.fieldOfView;
        appliedCamera_ = camera;
    }
}

void SettingsScreen::Save() {
    StoreVolumes(true);
    // Cleared before the outcome is known, so a failing save is reported and then waits for the
    // next change instead of being tried again by every Follow.
    unsaved_ = false;
    if (const engine::Status saved = file_.Save(settings_, log()); !saved.ok()) {
        saveFault_.Report(log(), engine::LogLevel::Error, "Settings not saved: " + saved.message());
    }
}

void RegisterSettingsTypes() {
    // These names are how controls reach the methods, so renaming one means changing the controls
    // that call it. Open is not listed because it comes through the world's settings request.
    engine::Register<SettingsScreen>(kScreenType)
        .Operation("Back", &SettingsScreen::Back)
        .Operation("ShowPage", &SettingsScreen::ShowPage)
        .Operation("Changed", &SettingsScreen::Changed)
        .Operation("AwaitKeyFor", &SettingsScreen::AwaitKeyFor)
        .Operation("SwapKeys", &SettingsScreen::SwapKeys)
        .Operation("ResetKeys", &SettingsScreen::ResetKeys)
        .Operation("CheckBrightness", &SettingsScreen::CheckBrightness);
}

}  // namespace app
