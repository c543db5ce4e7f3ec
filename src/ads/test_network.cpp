/*
 * Simulates an ad network from settings in a JSON file. ReadTestNetworkSettings parses the file,
 * decodes it through the registered field names, checks the ranges and hands over the result only
 * if all of that succeeds. A TestNetwork built from it then answers availability by comparing the
 * caller's clock with a ready time kept per kind, which Ended moves forward. It reads no clock
 * itself, so its callers must pass times from one and the same clock.
 */
#include "ads/test_network.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"
#include "engine/registration.h"

namespace ads {

namespace {

// A day: longer than any advert or load, and small enough that the countdown a front end shows in whole
// seconds always fits an int.
constexpr float kMaxAdvertSeconds = 86400;

// Past the codecs' type checks, the values must also make sense.
void CheckUnit(engine::LoadContext& context, const char* name, const AdUnitSettings& unit) {
    engine::LoadContext::PathScope unitScope(context, name);
    for (const auto& [key, seconds] : {std::pair{"loadDelay", unit.loadDelay}, {"duration", unit.duration}}) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(seconds >= 0 && seconds <= kMaxAdvertSeconds)) {
            engine::LoadContext::PathScope scope(context, key);
            context.Fail("expected seconds from 0 to 86400");
        }
    }
}

void Check(engine::LoadContext& context, const TestNetworkSettings& settings) {
    CheckUnit(context, "interstitial", settings.interstitial);
    CheckUnit(context, "rewarded", settings.rewarded);
    if (!(settings.chance >= 0 && settings.chance <= 1)) {
        engine::LoadContext::PathScope scope(context, "chance");
        context.Fail("expected a probability from 0 to 1");
    }
}

// The JSON library starts its messages with a tag such as "[json.exception.parse_error.101] ".
// Everything through the first "] " is cut, and a message without one is returned whole.
std::string WithoutExceptionTag(const std::string& what) {
    const size_t tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

}  // namespace

engine::Status ReadTestNetworkSettings(engine::World& world, const std::filesystem::path& file,
                                       TestNetworkSettings& out) {
    std::string text;
    if (engine::Status read = engine::ReadDataFile(file, text); !read.ok()) {
        return read;
    }
    engine::Json root;
    try {
        root = engine::Json::parse(text);
    } catch (const engine::Json::parse_error& error) {
        // A syntax error belongs to no field, so the root path "/" stands where the other faults
        // name theirs.
        return engine::Status::Fail(file.string() +
                                    ": /: not valid JSON: " + WithoutExceptionTag(error.what()));
    }
    engine::LoadContext context(world, world.dataFolder());
    // Filled in place of the caller's settings, so that out is unchanged when decoding or checking
    // fails.
    TestNetworkSettings read;
    try {
        engine::FieldCodec<TestNetworkSettings>::Read(engine::FieldReader(root, context), read);
        Check(context, read);
    } catch (const engine::SceneError& error) {
        return engine::Status::Fail(file.string() + ": " + error.path() + ": " + error.what());
    }
    out = read;
    return engine::Status::Ok();
}

TestNetwork::TestNetwork(const TestNetworkSettings& settings) : settings_(settings), draws_(settings.seed) {}

const AdUnitSettings& TestNetwork::Unit(AdvertKind kind) const {
    return kind == AdvertKind::Interstitial ? settings_.interstitial : settings_.rewarded;
}

// The bound is inclusive, and ready times start at 0, so a kind that fills is available from the
// start.
bool TestNetwork::Available(AdvertKind kind, double now) const {
    const double readyAt = kind == AdvertKind::Interstitial ? interstitialReadyAt_ : rewardedReadyAt_;
    return Unit(kind).fills && now >= readyAt;
}

void TestNetwork::Ended(AdvertKind kind, double now) {
    double& readyAt = kind == AdvertKind::Interstitial ? interstitialReadyAt_ : rewardedReadyAt_;
    // Only this kind waits: with a loadDelay of 3, an interstitial ending at 20 is available again
    // from 23, while the rewarded video keeps its own time.
    readyAt = now + Unit(kind).loadDelay;
}

// Always and Never return without using up a draw. With Chance, the same seed gives the same run
// of results.
bool TestNetwork::DrawCompletion() {
    switch (settings_.completes) {
        case Completion::Always:
            return true;
        case Completion::Never:
            return false;
        case Completion::Chance:
            break;
    }
    // Shifts the generator's smallest value to 0 and divides by the count of possible values,
    // giving a number from 0 up to but not including 1. With the strict comparison below, a chance
    // of 0 never succeeds and a chance of 1 always does.
    const double draw = static_cast<double>(draws_() - std::minstd_rand::min()) /
                        (static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1);
    return draw < settings_.chance;
}

void RegisterTestNetworkTypes() {
    engine::RegisterEnum<Completion>(
        {{Completion::Always, "Always"}, {Completion::Never, "Never"}, {Completion::Chance, "Chance"}});
    engine::Register<AdUnitSettings>("ads.AdUnitSettings")
        .Field("fills", &AdUnitSettings::fills)
        .Field("loadDelay", &AdUnitSettings::loadDelay)
        .Field("duration", &AdUnitSettings::duration);
    // Check and CheckUnit spell some of these names again for their error paths, so a renamed
    // field must be changed there as well.
    engine::Register<TestNetworkSettings>("ads.TestNetworkSettings")
        .Field("interstitial", &TestNetworkSettings::interstitial)
        .Field("rewarded", &TestNetworkSettings::rewarded)
        .Field("completes", &TestNetworkSettings::completes)
        .Field("chance", &TestNetworkSettings::chance)
        .Field("seed", &TestNetworkSettings::seed);
}

}  // namespace ads
