// The heads-up display: a small resting crosshair at the screen's centre, which gives way to the reticle and
// the prompt while an interactable is within reach ("E  Take the notebook": the key of Interact on the
// device in the player's hand, then what it does); short messages (a locked door's, a refusal's, news of an
// objective); and hints naming the key of each listed action whose on-screen button is shown ("H  hide" in
// a wardrobe's doorway), for a player who does not play by touch. It refreshes after the interaction
// manager has looked for interactables. A scene that lays out no reticle gets a plain one and a plain
// crosshair, dots at the screen's centre with the prompt below them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/ref.h"
#include "kit/input_manager.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace kit {

class Hud : public engine::Component {
public:
    // The widgets it writes. Without a reticle the HUD makes its own at start, with a crosshair (and the
    // prompt's text, if that is not given either); without a message or hint text it only keeps them.
    engine::Ref<engine::SceneObject> reticle;
    engine::Ref<engine::SceneObject> crosshair;
    engine::Ref<engine::Text> promptText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> hintText;
    std::vector<Action> hints;  // the actions hinted at while their on-screen buttons are shown
    float messageSeconds = 2;   // how long a message stays

    // Called when a refresh switches the reticle on (true) or off (false).
    static engine::Delegate<bool> onReticleChanged;

    // The HUD that woke last; null once it is destroyed.
    static Hud* Instance();

    bool reticleOn() const { return reticleOn_; }
    // The prompt as shown, its key first.
    const std::string& prompt() const { return prompt_; }
    const std::string& message() const { return message_; }
    const std::string& hint() const { return hint_; }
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
    void RefreshHints();

    bool reticleOn_ = false;
    std::string prompt_;
    std::string promptFor_;  // the interactable's own prompt that prompt_ was made of
    std::string promptKey_;  // and its key
    std::string message_;
    float messageUntil_ = 0;
    std::string hint_;
    uint64_t hintsShown_ = 0;  // one bit per entry of hints, as of the last refresh
    touch::Device hintsDevice_ = touch::Device::KeysAndMouse;
};

void RegisterHudTypes();
void ResetHudStatics();

}  // namespace kit
