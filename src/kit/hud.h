// The heads-up display: the reticle, shown while an interactable is within reach, its prompt, and short
// messages (a locked door's). It refreshes after the interaction manager has looked for interactables. A
// scene that lays out no reticle gets a plain one, a dot at the screen's centre with the prompt below it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace kit {

class Hud : public engine::Component {
public:
    // The widgets it writes. Without a reticle the HUD makes its own at start (and the prompt's text, if that
    // is not given either); without a message text it only keeps the message.
    engine::Ref<engine::SceneObject> reticle;
    engine::Ref<engine::Text> promptText;
    engine::Ref<engine::Text> messageText;
    float messageSeconds = 2;  // how long a message stays

    // Called when a refresh switches the reticle on (true) or off (false).
    static engine::Delegate<bool> onReticleChanged;

    // The HUD that woke last; null once it is destroyed.
    static Hud* Instance();

    bool reticleOn() const { return reticleOn_; }
    const std::string& prompt() const { return prompt_; }
    const std::string& message() const { return message_; }
    void ShowMessage(std::string text);

    void Wake() override;
    void Start() override;
    void LateUpdate() override;

private:
    friend void ResetHudStatics();
    static engine::Ref<Hud> instance_;

    void MakePlainReticle();
    void SetReticle(bool on);
    void SetPrompt(std::string_view text);

    bool reticleOn_ = false;
    std::string prompt_;
    std::string message_;
    float messageUntil_ = 0;
};

void RegisterHudTypes();
void ResetHudStatics();

}  // namespace kit
