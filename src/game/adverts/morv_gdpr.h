// The consent popup: asks the player once whether advertising may use personal data, records the answer as
// both the general (GDPR) and the consumer-privacy (CCPA) consent, and links to the privacy policy. Reopened,
// it shows the answer stored now, which a new answer replaces.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class MorvGdpr : public engine::Component {
public:
    std::string PrivacyUrl;
    engine::Ref<engine::SceneObject> GdprPopup;
    // Shown while the stored answer is granted, or refused; both hidden while there is none. Optional.
    engine::Ref<engine::SceneObject> AcceptedChoice;
    engine::Ref<engine::SceneObject> DeniedChoice;

    void Wake() override;
    void Start() override;

    void OpenGDPR();
    // Only http and https addresses open; anything else is refused with one line (the address is scene data).
    void OpenUrl();
    void AcceptConsent();
    void DenyConsent();

private:
    void Answer(bool granted);
    void ShowPopup(bool shown);
    void ShowStoredChoice();
};

void RegisterConsentTypes();

}  // namespace game
