// The advertising mediation package: one instance for the process, kept across scene loads. It offers
// interstitials and rewarded videos from its test network, keeps the player's consent in the preferences,
// and delivers every callback on the main loop at the start of a frame, never inside the call that shows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ads/test_network.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"

namespace engine {
class World;
}

namespace ads {

class AdvertPanel;

class Mediation {
public:
    static Mediation& Get();

    // Reads <data>/ads.json and the stored consent. Calls after the first success change nothing. A missing
    // file leaves nothing to fill (one warning); a malformed one is refused (one error line, however often
    // it is retried) and the package stays uninitialised, so a later call tries again.
    void Initialize(engine::World& world);
    bool initialized() const { return initialized_; }

    // Answers at once. Nothing is available while an advert is on screen.
    bool IsInterstitialAvailable() const;
    bool IsRewardedVideoAvailable() const;
    // Each show returns at once and leads to exactly one later callback, in a frame's service step. A show
    // with nothing available ends at the next frame: closed, or not watched.
    void ShowInterstitial(std::function<void()> closed);
    void ShowRewardedVideo(std::function<void(bool watched)> ended);

    // Stored as the integer preferences "UserConsent" and "CcpaConsent": 1 granted, 2 refused, missing when
    // never answered. Once initialised, the network gets a new answer at once. A write that fails is one
    // error line, and one again should a write fail after another has been saved.
    void SetUserConsent(engine::World& world, bool granted);
    void SetCcpaConsent(engine::World& world, bool granted);
    // The stored user consent: granted, refused, or nothing for never answered. Anything but a stored 1 or 2
    // counts as never answered, with one warning that says what was found; the next answer replaces it.
    std::optional<bool> UserConsent(engine::World& world);
    bool UserConsentWasSet(engine::World& world) { return UserConsent(world).has_value(); }
    // The consent the network was last given.
    const Consent& networkConsent() const { return network_.consent(); }

    // The advert on screen, shown over the game with its countdown (seconds of real time) by an AdvertPanel
    // in the world's persistent scene. While one shows, the game's time scale is held at 0 and given back
    // when it ends.
    bool advertShowing() const { return showing_.has_value(); }
    AdvertKind advertKind() const;
    float advertSecondsLeft() const;
    // The panel's controls: close the interstitial on screen; skip the rewarded video on screen, which then
    // ends not watched. Each ignores the other kind.
    void CloseAdvert();
    void SkipAdvert();

    // Back to a fresh process: uninitialised, detached from its world, nothing queued (tests).
    void Reset();

private:
    struct Advert {
        AdvertKind kind;
        double endsAt;
        std::function<void(bool watched)> ended;
        bool announced = false;  // its start is written to the log in the first frame it shows
    };
    // A callback waiting for the frame's service step, with the log line that tells the run's story.
    struct Delivery {
        std::function<void(bool watched)> ended;
        bool watched;
        const char* line;
    };

    Mediation() = default;
    void Attach(engine::World& world);
    void Tick(engine::World& world);
    void Show(AdvertKind kind, std::function<void(bool watched)> ended);
    void End(bool watched);
    void HoldGameWhileCovered(engine::World& world);
    void ShowPanel(engine::World& world);
    void DeliverCallbacks(engine::World& world);
    void StoreConsent(engine::World& world, const char* key, bool granted);

    bool initialized_ = false;
    TestNetwork network_;
    double now_ = 0;  // real time of the current frame
    std::optional<Advert> showing_;
    std::optional<float> heldTimeScale_;  // the game's time scale, while an advert holds it at 0
    std::vector<Delivery> pending_;
    std::vector<Delivery> delivering_;
    engine::Ref<AdvertPanel> panel_;
    // Lives in the handler the world calls each frame: expires with that world, or is dropped by Reset.
    std::weak_ptr<const int> attachment_;
    // A fault that repeats is written once: each retry of a broken file, each refused write until one is
    // saved, a stored consent that is no answer.
    engine::FaultLatch refusal_;
    engine::FaultLatch saveFault_;
    engine::FaultLatch invalidConsent_;
};

}  // namespace ads
