/*
 * Shows the consent popup at start while no user consent is stored, and hands the player's answer
 * to the advert mediation. Both buttons end in Answer, which stores first and then redraws from
 * the store, so the two choice marks show what was recorded.
 */
#include "game/adverts/morv_gdpr.h"

#include <optional>

#include "ads/mediation.h"
#include "engine/faults.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void MorvGdpr::Wake() {
    ads::Mediation::Get().Initialize(world());
}

void MorvGdpr::Start() {
    // Only the user-consent entry counts: a CCPA answer stored by something else does not skip the question.
    if (!ads::Mediation::Get().UserConsentWasSet(world())) {
        ShowPopup(true);
    }
    ShowStoredChoice();
}

void MorvGdpr::OpenGDPR() {
    ShowStoredChoice();
    ShowPopup(true);
}

void MorvGdpr::OpenUrl() {
    world().browser().Open(PrivacyUrl, log());
}

void MorvGdpr::AcceptConsent() {
    Answer(true);
}

void MorvGdpr::DenyConsent() {
    Answer(false);
}

void MorvGdpr::Answer(bool granted) {
    ads::Mediation& mediation = ads::Mediation::Get();
    // Both consents are written before ShowStoredChoice, which reads the answer back; the other
    // way round the marks would show the previous one.
    mediation.SetUserConsent(world(), granted);
    mediation.SetCcpaConsent(world(), granted);
    ShowStoredChoice();
    ShowPopup(false);
}

void MorvGdpr::ShowStoredChoice() {
    const std::optional<bool> stored = ads::Mediation::Get().UserConsent(world());
    if (AcceptedChoice) {
        // An empty optional equals neither true nor false, so without a stored answer both objects
        // are switched off; a stored false shows only DeniedChoice.
        AcceptedChoice->SetActive(stored == true);
    }
    if (DeniedChoice) {
        DeniedChoice->SetActive(stored == false);
    }
}

void MorvGdpr::ShowPopup(bool shown) {
    if (Has(*this, GdprPopup, "GdprPopup")) {
        GdprPopup->SetActive(shown);
    }
}

void RegisterConsentTypes() {
    engine::Register<MorvGdpr>("game.MorvGdpr")
        .Field("PrivacyUrl", &MorvGdpr::PrivacyUrl)
        .Field("GdprPopup", &MorvGdpr::GdprPopup)
        .Field("AcceptedChoice", &MorvGdpr::AcceptedChoice)
        .Field("DeniedChoice", &MorvGdpr::DeniedChoice)
        .Operation("OpenGDPR", &MorvGdpr::OpenGDPR)
        .Operation("OpenUrl", &MorvGdpr::OpenUrl)
        .Operation("AcceptConsent", &MorvGdpr::AcceptConsent)
        .Operation("DenyConsent", &MorvGdpr::DenyConsent);
}

}  // namespace game
