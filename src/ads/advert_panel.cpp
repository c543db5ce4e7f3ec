/*
 * Builds the advert screen in code and routes its single button to the mediation. Create leaves
 * the panel inactive, Show sets the texts for the kind of advert and activates it, and Hide
 * deactivates it again. The kind stored by Show decides what a later press of the button does.
 */
#include "ads/advert_panel.h"

#include <cmath>
#include <string>

#include "ads/mediation.h"
#include "engine/media/widgets.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace ads {

namespace {

constexpr glm::vec4 kBackground{0.08f, 0.09f, 0.16f, 1};
constexpr glm::vec4 kButton{0.15f, 0.29f, 0.48f, 1};
constexpr glm::vec4 kDimmed{0.8f, 0.8f, 0.8f, 1};

engine::Text& Label(engine::SceneObject& object, int fontSize, glm::vec4 color) {
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    return text;
}

std::string Countdown(float secondsLeft) {
    // Rounds to the nearest second, so 4.6 reads "5 s" and 0.4 reads "0 s"; a negative time is
    // raised to zero first.
    return std::to_string(static_cast<int>(std::lround(std::max(0.0f, secondsLeft)))) + " s";
}

}  // namespace

AdvertPanel& AdvertPanel::Create(engine::Scene& scene) {
    engine::SceneObject& root = engine::CreateWidget(scene, "Advert", nullptr, engine::kFillParent);
    root.SetActive(false);
    root.AddComponent<engine::Image>().color = kBackground;
    AdvertPanel& panel = root.AddComponent<AdvertPanel>();
    panel.title_ = &Label(
        engine::CreateWidget(scene, "Title", &root, {{0, 0.7f}, {1, 0.7f}, {0.5f, 1}, {0, 0}, {0, 80}}), 56,
        glm::vec4(1));
    panel.countdown_ = &Label(
        engine::CreateWidget(scene, "Countdown", &root, {{0, 0.55f}, {1, 0.55f}, {0.5f, 1}, {0, 0}, {0, 60}}),
        36, kDimmed);
    engine::SceneObject& button =
        engine::CreateWidget(scene, "Close", &root, {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {220, 70}});
    button.AddComponent<engine::Image>().color = kButton;
    // The click names its target by type and operation, so both strings must match those in
    // RegisterAdvertPanelTypes.
    button.AddComponent<engine::Button>().onClick.calls.push_back(
        {engine::Ref<engine::SceneObject>(&root), "ads.AdvertPanel", "Close", {}});
    panel.buttonLabel_ =
        &Label(engine::CreateWidget(scene, "Label", &button, engine::kFillParent), 28, glm::vec4(1));
    return panel;
}

void AdvertPanel::Show(AdvertKind kind, float secondsLeft) {
    kind_ = kind;
    const bool rewarded = kind == AdvertKind::RewardedVideo;
    title_->text = rewarded ? "Rewarded video (test advert)" : "Advert (test advert)";
    buttonLabel_->text = rewarded ? "Skip" : "Close";
    countdown_->text = Countdown(secondsLeft);
    // Activated last, so the panel never appears with the texts of an earlier advert.
    object().SetActive(true);
}

void AdvertPanel::Hide() {
    object().SetActive(false);
}

void AdvertPanel::Close() {
    Mediation& mediation = Mediation::Get();
    // The panel does not hide itself here; it only tells the mediation, as a skip for a rewarded
    // video and as a close otherwise.
    kind_ == AdvertKind::RewardedVideo ? mediation.SkipAdvert() : mediation.CloseAdvert();
}

void RegisterAdvertPanelTypes() {
    engine::Register<AdvertPanel>("ads.AdvertPanel").Operation("Close", &AdvertPanel::Close);
}

}  // namespace ads
