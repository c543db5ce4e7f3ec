// The test network: the one ad network of the package, whose fill, timing and completion come from
// data/ads.json, so that every advert path can be played, drawn, scripted and tested without a real network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>

#include "engine/status.h"

namespace engine {
class World;
}

namespace ads {

enum class AdvertKind { Interstitial, RewardedVideo };

// How a rewarded video that runs to its end is reported: always watched, never, or by a seeded chance.
enum class Completion { Always, Never, Chance };

// One kind of advert. Times are seconds of real time.
struct AdUnitSettings {
    bool fills = false;   // whether the network has an advert of this kind at all
    float loadDelay = 0;  // after an advert of this kind ends, until the next one is available
    float duration = 5;   // how long an advert runs before it ends by itself
};

struct TestNetworkSettings {
    AdUnitSettings interstitial;
    AdUnitSettings rewarded;
    Completion completes = Completion::Always;
    float chance = 1;  // with Completion::Chance: the probability that a rewarded video counts as watched
    uint32_t seed = 1;
};

// Reads `file` (format: docs/ads.md). A fault gives one message naming the file, the JSON path and the fault.
engine::Status ReadTestNetworkSettings(engine::World& world, const std::filesystem::path& file,
                                       TestNetworkSettings& out);

// The consent answers as the networks are given them; empty when never answered.
struct Consent {
    std::optional<bool> user;
    std::optional<bool> ccpa;
    bool operator==(const Consent&) const = default;
};

class TestNetwork {
public:
    TestNetwork() = default;
    explicit TestNetwork(const TestNetworkSettings& settings);

    bool Available(AdvertKind kind, double now) const;
    float Duration(AdvertKind kind) const { return Unit(kind).duration; }
    // An advert of that kind has ended at `now`: the next one loads.
    void Ended(AdvertKind kind, double now);
    // Whether the rewarded video that just ran to its end counts as watched.
    bool DrawCompletion();

    void ApplyConsent(const Consent& consent) { consent_ = consent; }
    const Consent& consent() const { return consent_; }

private:
    const AdUnitSettings& Unit(AdvertKind kind) const;

    TestNetworkSettings settings_;
    double interstitialReadyAt_ = 0;
    double rewardedReadyAt_ = 0;
    std::minstd_rand draws_;
    Consent consent_;
};

void RegisterTestNetworkTypes();

}  // namespace ads
