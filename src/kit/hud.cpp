#include "kit/hud.h"

#include "engine/instance_slot.h"
#include "engine/media/widgets.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/interactable.h"
#include "kit/interaction_manager.h"
#include "kit/setting_checks.h"

namespace kit {

engine::Delegate<bool> Hud::onReticleChanged;
engine::Ref<Hud> Hud::instance_;

Hud* Hud::Instance() {
    return instance_.get();
}

void Hud::Wake() {
    engine::ClaimInstance(instance_, *this);
    SettingsValid(*this, {{messageSeconds >= 0, "messageSeconds must not be negative"}});
}

void Hud::Start() {
    if (!reticle) {
        MakePlainReticle();
    }
}

void Hud::MakePlainReticle() {
    engine::SceneObject& canvas = engine::CreateWidget(scene(), "HUD", nullptr, engine::kFillParent);
    engine::SceneObject& dot = engine::CreateWidget(scene(), "Reticle", &canvas, {.sizeDelta = {8, 8}});
    dot.AddComponent<engine::Image>().color = {1, 1, 1, 0.86f};
    dot.SetActive(reticleOn_);
    reticle = &dot;
    if (!promptText) {
        engine::SceneObject& prompt =
            engine::CreateWidget(scene(), "Prompt", &canvas,
                                 {.pivot = {0.5f, 1}, .anchoredPosition = {0, -20}, .sizeDelta = {600, 40}});
        engine::Text& text = prompt.AddComponent<engine::Text>();
        text.fontSize = 28;
        text.text = prompt_;
        promptText = &text;
    }
}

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
    onReticleChanged(on);
}

void Hud::SetPrompt(std::string_view text) {
    if (text == prompt_) {
        return;
    }
    prompt_ = text;
    if (engine::Text* widget = promptText.get()) {
        widget->text = prompt_;
    }
}

void RegisterHudTypes() {
    engine::Register<Hud>("kit.Hud")
        .Field("reticle", &Hud::reticle)
        .Field("promptText", &Hud::promptText)
        .Field("messageText", &Hud::messageText)
        .Field("messageSeconds", &Hud::messageSeconds);
}

void ResetHudStatics() {
    Hud::instance_ = nullptr;
}

}  // namespace kit
