/*
 * Each LateUpdate takes the interactable in reach from the interaction manager and brings the
 * reticle, prompt, hints and message up to date. The state lives in the HUD itself and is compared
 * with the new values first, so the widgets are written only when something changes. A widget
 * reference may be null; the state is then kept without being displayed. Start supplies plain
 * widgets when the scene gives no reticle.
 */
#include "kit/hud.h"

#include "engine/instance_slot.h"
#include "engine/media/widgets.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/interactable.h"
#include "kit/interaction_manager.h"
#include "kit/setting_checks.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"

namespace kit {

namespace {

constexpr const char* kKeyGap = "  ";      // between a key and what it does
constexpr const char* kHintGap = "     ";  // between two hints
constexpr size_t kMostHints = 64;          // one bit each

// "E  Take": the key first, when there is one to name.
std::string WithKey(const std::string& key, std::string_view does) {
    return key.empty() ? std::string(does) : key + kKeyGap + std::string(does);
}

// Whether the on-screen button of the action is shown now.
bool ButtonShown(const InputManager& input, Action action) {
    const touch::TouchControls* controls = touch::TouchControls::Instance();
    const std::string& name = input.touchButtonOf(action);
    const touch::TouchButton* button = controls && !name.empty() ? controls->FindButton(name) : nullptr;
    return button && button->object().activeInHierarchy();
}

}  // namespace

engine::Delegate<bool> Hud::onReticleChanged;
engine::Ref<Hud> Hud::instance_;

Hud* Hud::Instance() {
    return instance_.get();
}

void Hud::Wake() {
    engine::ClaimInstance(instance_, *this);
    SettingsValid(*this, {{messageSeconds >= 0, "messageSeconds must not be negative"},
                          {hints.size() <= kMostHints, "hints must list at most 64 actions"}});
}

void Hud::Start() {
    if (!reticle) {
        MakePlainReticle();
    }
    // Done after the plain widgets are made, so that a crosshair created just now also starts as
    // the opposite of the reticle.
    if (engine::SceneObject* resting = crosshair.get()) {
        resting->SetActive(!reticleOn_);
    }
}

// Runs only when the scene gives no reticle. A crosshair or prompt text the scene does give is
// kept, and no message or hint text is made.
void Hud::MakePlainReticle() {
    engine::SceneObject& canvas = engine::CreateWidget(scene(), "HUD", nullptr, engine::kFillParent);
    engine::SceneObject& dot = engine::CreateWidget(scene(), "Reticle", &canvas, {.sizeDelta = {8, 8}});
    dot.AddComponent<engine::Image>().color = {1, 1, 1, 0.86f};
    dot.SetActive(reticleOn_);
    reticle = &dot;
    if (!crosshair) {
        engine::SceneObject& resting =
            engine::CreateWidget(scene(), "Crosshair", &canvas, {.sizeDelta = {4, 4}});
        resting.AddComponent<engine::Image>().color = {1, 1, 1, 0.6f};
        crosshair = &resting;
    }
    if (!promptText) {
        engine::SceneObject& prompt =
            engine::CreateWidget(scene(), "Prompt", &canvas,
                                 {.pivot = {0.5f, 1}, .anchoredPosition = {0, -20}, .sizeDelta = {600, 40}});
        engine::Text& text = prompt.AddComponent<engine::Text>();
        text.fontSize = 28;
        // SetPrompt writes the widget only on a change, so a prompt that is already set has to be
        // copied in here.
        text.text = prompt_;
        promptText = &text;
    }
}

// A new message replaces the current one and restarts its time: shown at 10 with messageSeconds 2,
// it goes at the first LateUpdate from 12 on.
void Hud::ShowMessage(std::string text) {
    message_ = std::move(text);
    messageUntil_ = time().time() + messageSeconds;
    if (engine::Text* widget = messageText.get()) {
        widget->text = message_;
    }
}

void Hud::LateUpdate() {
    const InteractionManager* manager = InteractionManager::Instance();
    const Interactable* target = manager ? manager->interactableInReach() : nullptr;
    SetReticle(target != nullptr);
    SetPrompt(target ? target->prompt() : std::string_view{});
    RefreshHints();
    // Clearing goes through ShowMessage so that the widget is emptied too; the empty message then
    // keeps this test from passing again.
    if (!message_.empty() && time().time() >= messageUntil_) {
        ShowMessage({});
    }
}

void Hud::SetReticle(bool on) {
    if (on == reticleOn_) {
        return;
    }
    reticleOn_ = on;
    if (engine::SceneObject* widget = reticle.get()) {
        widget->SetActive(on);
    }
    if (engine::SceneObject* resting = crosshair.get()) {
        resting->SetActive(!on);
    }
    // Called after both widgets are switched, so a listener sees them in their new state.
    onReticleChanged(on);
}

// An interactable without a prompt shows none, nor a key to press for it.
void Hud::SetPrompt(std::string_view text) {
    const InputManager* input = InputManager::Instance();
    const std::string key =
        input && !text.empty() ? input->ControlName(Action::Interact, touch::PlayerDevice::lastUsed) : "";
    // The key is compared as well as the text, because changing device renames the key while the
    // same interactable stays in reach.
    if (text == promptFor_ && key == promptKey_) {
        return;
    }
    promptFor_ = text;
    promptKey_ = key;
    prompt_ = WithKey(key, text);
    if (engine::Text* widget = promptText.get()) {
        widget->text = prompt_;
    }
}

// On a touch screen the buttons themselves show; the text is made again only when what it says changes.
void Hud::RefreshHints() {
    const InputManager* input = InputManager::Instance();
    const touch::Device device = touch::PlayerDevice::lastUsed;
    // Bit i stands for hints[i]: with the first and third buttons shown, the value is 1 + 4 = 5.
    // It stays 0 on a touch screen or without an input manager, which empties the hint line.
    uint64_t shown = 0;
    for (size_t i = 0; input && device != touch::Device::TouchScreen && i < hints.size() && i < kMostHints;
         ++i) {
        shown |= ButtonShown(*input, hints[i]) ? uint64_t{1} << i : 0;
    }
    // The same buttons need a new text when the device changes, since each device names its
    // controls differently.
    if (shown == hintsShown_ && device == hintsDevice_) {
        return;
    }
    hintsShown_ = shown;
    hintsDevice_ = device;
    hint_.clear();
    for (size_t i = 0; i < hints.size() && i < kMostHints; ++i) {
        if (shown & (uint64_t{1} << i)) {
            // A set bit proves that the first loop had an input manager, so input is not null. It
            // also proves that the action is a button, since any other has no touch button name,
            // so the index stays within the table.
            const Binding& row = input->bindings()[static_cast<size_t>(hints[i])];
            hint_ +=
                (hint_.empty() ? "" : kHintGap) + WithKey(input->ControlName(hints[i], device), row.does);
        }
    }
    if (engine::Text* widget = hintText.get()) {
        widget->text = hint_;
    }
}

void RegisterHudTypes() {
    engine::Register<Hud>("kit.Hud")
        .Field("reticle", &Hud::reticle)
        .Field("crosshair", &Hud::crosshair)
        .Field("promptText", &Hud::promptText)
        .Field("messageText", &Hud::messageText)
        .Field("hintText", &Hud::hintText)
        .Field("hints", &Hud::hints)
        .Field("messageSeconds", &Hud::messageSeconds);
}

// Clears the instance alone; listeners on onReticleChanged stay attached.
void ResetHudStatics() {
    Hud::instance_ = nullptr;
}

}  // namespace kit
