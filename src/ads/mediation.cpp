/*
 * Runs adverts as a small state machine, advanced once a frame by the handler Attach puts on the
 * world. A show call either sets showing_ or queues a refusal. Tick then announces the advert,
 * ends it when its time is up, holds or releases game time, updates the panel and delivers queued
 * callbacks, in that order. An advert that ran out, was closed or could not start reports through
 * the same pending_ queue. Consent may be stored before Initialize, which hands it to the network
 * once the settings are accepted.
 */
#include "ads/mediation.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/advert_panel.h"
#include "engine/world.h"

namespace ads {

namespace {

constexpr const char* kUserConsent = "UserConsent";
constexpr const char* kCcpaConsent = "CcpaConsent";
constexpr int kGranted = 1;
constexpr int kRefused = 2;

std::optional<bool> StoredAnswer(const engine::Preferences& preferences, const char* key) {
    switch (preferences.GetInt(key)) {
        case kGranted:
            return true;
        case kRefused:
            return false;
        default:
            return std::nullopt;
    }
}

const char* KindName(AdvertKind kind) {
    return kind == AdvertKind::Interstitial ? "interstitial" : "rewarded video";
}

// What a stored entry holds, written as the preferences file has it.
std::string Described(const engine::Preferences::Value& value) {
    // Text is quoted so that it can be told from a number: a stored string 3 is reported as the
    // text "3", a stored integer 3 as plain 3.
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "the text " + nlohmann::json(*text).dump();
    }
    return std::visit([](const auto& number) { return nlohmann::json(number).dump(); }, value);
}

Consent StoredConsent(const engine::Preferences& preferences) {
    return {StoredAnswer(preferences, kUserConsent), StoredAnswer(preferences, kCcpaConsent)};
}

}  // namespace

Mediation& Mediation::Get() {
    static Mediation mediation;
    return mediation;
}

void Mediation::Initialize(engine::World& world) {
    // Comes before the early return so that a package already initialised still gets a handler on
    // a new world. It also takes effect when the file is refused, since shows made then still owe
    // their callbacks.
    Attach(world);
    if (initialized_) {
        return;
    }
    // A show made before the first tick counts its end from this time rather than from 0.
    now_ = world.time().realTime;
    const std::filesystem::path file = world.dataFolder() / "ads.json";
    TestNetworkSettings settings;
    std::error_code error;
    // Without the file the default settings stand, in which neither kind fills, and initialisation
    // still succeeds.
    if (!std::filesystem::exists(file, error)) {
        world.log().Warning("Advertising: " + file.string() + " not found; no advert will fill");
    } else if (const engine::Status read = ReadTestNetworkSettings(world, file, settings); !read.ok()) {
        refusal_.Report(world.log(), engine::LogLevel::Error,
                        [&] { return read.message() + "; advertising stays uninitialised"; });
        return;
    }
    network_ = TestNetwork(settings);
    network_.ApplyConsent(StoredConsent(world.preferences()));
    initialized_ = true;
}

void Mediation::Attach(engine::World& world) {
    // Only the handler keeps the token alive, so this expires when the world drops the handler.
    // Until then a further call adds no second one.
    if (!attachment_.expired()) {
        return;
    }
    auto token = std::make_shared<const int>(0);
    attachment_ = token;
    world.frameServices().Add([token](engine::World& frameWorld) {
        Mediation& mediation = Get();
        // After Reset the old handler may still run in its world, but its token no longer matches.
        // The test silences it and keeps to one tick a frame if a new handler has joined the same
        // world.
        if (mediation.attachment_.lock() == token) {
            mediation.Tick(frameWorld);
        }
    });
}

void Mediation::Tick(engine::World& world) {
    now_ = world.time().realTime;
    // Comes before the expiry test, so an advert of duration 0 still logs its start ahead of its
    // end. With endsAt 15 and now_ 12.3 the remaining 2.7 is rounded up and logged as 3 s.
    if (showing_ && !showing_->announced) {
        showing_->announced = true;
        world.log().Info(std::string("Advert shown: ") + KindName(showing_->kind) + " for " +
                         std::to_string(static_cast<int>(std::ceil(showing_->endsAt - now_))) + " s");
    }
    if (showing_ && now_ >= showing_->endsAt) {
        // Interstitials make no draw, so they do not advance the seeded sequence; the wrapper made
        // in ShowInterstitial drops their flag.
        End(showing_->kind == AdvertKind::RewardedVideo ? network_.DrawCompletion() : true);
    }
    // Time scale and panel are settled before callbacks run, so the callback of an ended advert
    // finds game time given back and the panel hidden. An advert it starts is held and drawn from
    // the next tick.
    HoldGameWhileCovered(world);
    ShowPanel(world);
    DeliverCallbacks(world);
}

void Mediation::ShowPanel(engine::World& world) {
    AdvertPanel* panel = panel_.get();
    if (!showing_) {
        if (panel) {
            panel->Hide();
        }
        return;
    }
    // The package outlives a world, so a panel belonging to another world is replaced by one in
    // the world now ticking.
    if (!panel || &panel->world() != &world) {
        panel = &AdvertPanel::Create(world.persistentScene());
        panel_ = panel;
    }
    panel->Show(showing_->kind, advertSecondsLeft());
}

void Mediation::HoldGameWhileCovered(engine::World& world) {
    // A player cannot see or act behind a full-screen advert, as a phone's game is paused behind one: game
    // time stands still while it shows, and real time (its countdown) runs on.
    if (showing_ && !heldTimeScale_) {
        // Saved once per hold. If one advert is closed and another shown between two ticks,
        // neither branch runs and the original scale, say 1, stays saved; saving again would
        // record the 0 set below.
        heldTimeScale_ = world.time().timeScale;
        world.SetTimeScale(0);
    } else if (!showing_ && heldTimeScale_) {
        world.SetTimeScale(*heldTimeScale_);
        heldTimeScale_.reset();
    }
}

bool Mediation::IsInterstitialAvailable() const {
    return initialized_ && !showing_ && network_.Available(AdvertKind::Interstitial, now_);
}

bool Mediation::IsRewardedVideoAvailable() const {
    return initialized_ && !showing_ && network_.Available(AdvertKind::RewardedVideo, now_);
}

void Mediation::ShowInterstitial(std::function<void()> closed) {
    const bool available = IsInterstitialAvailable();
    // Adapts the callback to the signature both kinds share. An empty callback is accepted, and
    // its log line is still written.
    auto ended = [closed = std::move(closed)](bool) {
        if (closed) {
            closed();
        }
    };
    if (!available) {
        pending_.push_back({std::move(ended), false, "Advert not available: interstitial"});
        return;
    }
    Show(AdvertKind::Interstitial, std::move(ended));
}

void Mediation::ShowRewardedVideo(std::function<void(bool watched)> ended) {
    if (!ended) {
        // DeliverCallbacks calls without testing, and calling an empty std::function throws.
        ended = [](bool) {};
    }
    if (!IsRewardedVideoAvailable()) {
        pending_.push_back({std::move(ended), false, "Advert not available: rewarded video"});
        return;
    }
    Show(AdvertKind::RewardedVideo, std::move(ended));
}

// Relies on the caller having checked availability, which includes that nothing is showing;
// otherwise the running advert would be overwritten and its callback lost.
void Mediation::Show(AdvertKind kind, std::function<void(bool watched)> ended) {
    showing_ = Advert{kind, now_ + network_.Duration(kind), std::move(ended)};
}

// Requires showing_ to be set. The callback is only queued here, so closing from the panel never
// runs it inside the click. The kind is still needed after the move, which is why the reset comes
// last.
void Mediation::End(bool watched) {
    const char* line = showing_->kind == AdvertKind::Interstitial ? "Advert closed: interstitial"
                       : watched                                  ? "Advert ended: rewarded video watched"
                                 : "Advert ended: rewarded video not watched";
    pending_.push_back({std::move(showing_->ended), watched, line});
    network_.Ended(showing_->kind, now_);
    showing_.reset();
}

void Mediation::DeliverCallbacks(engine::World& world) {
    // A callback may show the next advert; what it queues waits for the next frame.
    delivering_.swap(pending_);
    // Callbacks push to pending_, now a separate list, so they cannot invalidate the references
    // this loop holds.
    for (const Delivery& delivery : delivering_) {
        world.log().Info(delivery.line);
        delivery.ended(delivery.watched);
    }
    delivering_.clear();
}

AdvertKind Mediation::advertKind() const {
    return showing_ ? showing_->kind : AdvertKind::Interstitial;
}

float Mediation::advertSecondsLeft() const {
    return showing_ ? static_cast<float>(std::max(0.0, showing_->endsAt - now_)) : 0.0f;
}

void Mediation::CloseAdvert() {
    if (showing_ && showing_->kind == AdvertKind::Interstitial) {
        End(true);
    }
}

void Mediation::SkipAdvert() {
    if (showing_ && showing_->kind == AdvertKind::RewardedVideo) {
        End(false);
    }
}

void Mediation::SetUserConsent(engine::World& world, bool granted) {
    StoreConsent(world, kUserConsent, granted);
}

void Mediation::SetCcpaConsent(engine::World& world, bool granted) {
    StoreConsent(world, kCcpaConsent, granted);
}

void Mediation::StoreConsent(engine::World& world, const char* key, bool granted) {
    if (const engine::Status saved = world.preferences().SetInt(key, granted ? kGranted : kRefused);
        saved.ok()) {
        saveFault_.Clear();
    } else {
        saveFault_.Report(world.log(), engine::LogLevel::Error,
                          [&] { return "Advertising: consent not saved: " + saved.message(); });
    }
    if (initialized_) {
        // Both answers are read back from the preferences, so changing one passes the other on as
        // stored.
        network_.ApplyConsent(StoredConsent(world.preferences()));
    }
}

std::optional<bool> Mediation::UserConsent(engine::World& world) {
    // The preferences file is outside input: anything but a stored 1 or 2 counts as never answered, so the
    // player is asked again rather than the networks left without consent for good.
    if (const std::optional<bool> answer = StoredAnswer(world.preferences(), kUserConsent)) {
        return answer;
    }
    // A missing entry is the normal unanswered case and gets no warning; only an entry with an
    // unusable value does.
    if (const engine::Preferences::Value* found = world.preferences().Find(kUserConsent)) {
        invalidConsent_.Report(world.log(), engine::LogLevel::Warning, [&] {
            return std::string("Advertising: the stored \"") + kUserConsent + "\" is " + Described(*found) +
                   ", neither 1 (granted) nor 2 (refused); the player is asked again";
        });
    }
    return std::nullopt;
}

void Mediation::Reset() {
    *this = Mediation();
}

}  // namespace ads
