/*
 * Drives the advert mediation through a test world and checks what a game can observe:
 * availability, callbacks, the on-screen panel, time scale, log lines and stored consent. A test
 * usually writes a JSON configuration, initialises the mediation with the world, shows an advert
 * and then lets real time pass in frames. Callbacks append to local variables, so both their
 * number and their values can be checked. Order matters: the configuration has to be written
 * before initialisation, because a successful initialisation is not repeated until a reset.
 */
#include "ads/mediation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/advert_panel.h"
#include "engine/media/widgets.h"
#include "support/advert_world.h"

namespace {

using ads::AdvertKind;

// The load delay counts from the end of an advert, not from initialisation: tests show one
// straight after Start() and it is on screen at once.
constexpr const char* kBothFill = R"({
  "interstitial": {"fills": true, "loadDelay": 2, "duration": 5},
  "rewarded": {"fills": true, "loadDelay": 2, "duration": 5}
})";

class MediationTest : public testing_support::AdvertWorldTest {
protected:
    void Start(const std::string& json = kBothFill) {
        Configure(json);
        mediation.Initialize(world);
    }
};

TEST_F(MediationTest, EachShowGivesExactlyOneCallbackInALaterFrame) {
    Start();
    int closed = 0;
    std::vector<bool> ended;
    mediation.ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 0) << "never inside the show call";
    EXPECT_TRUE(mediation.advertShowing());
    // Twenty seconds is well past the 5 s advert, so a callback that came twice would make the
    // count 2.
    RealSeconds(20);
    EXPECT_EQ(closed, 1);

    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    EXPECT_TRUE(ended.empty());
    RealSeconds(20);
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_EQ(closed, 1);
    for (const char* line :
         {"Advert shown: interstitial for 5 s", "Advert closed: interstitial",
          "Advert shown: rewarded video for 5 s", "Advert ended: rewarded video watched"}) {
        EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, line)) << line;
    }
}

TEST_F(MediationTest, AnAdvertRunsItsDurationInRealTimeWhateverTheTimeScale) {
    Start();
    // At time scale 0 the game clock stands still, so the countdown from 5 to 2 over three seconds
    // can only come from real time. The last check confirms that game time stayed at 0.
    world.SetTimeScale(0);
    bool closed = false;
    mediation.ShowInterstitial([&] { closed = true; });
    EXPECT_EQ(mediation.advertKind(), AdvertKind::Interstitial);
    EXPECT_FLOAT_EQ(mediation.advertSecondsLeft(), 5);
    RealSeconds(3);
    EXPECT_FLOAT_EQ(mediation.advertSecondsLeft(), 2);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(mediation.IsInterstitialAvailable()) << "one advert on screen at a time";
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    RealSeconds(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(mediation.advertShowing());
    EXPECT_EQ(world.time().gameTime, 0);
}

TEST_F(MediationTest, TheGameStandsStillBehindAnAdvertAndGoesOnAfterIt) {
    Start();
    world.SetTimeScale(0.5f);
    mediation.ShowRewardedVideo([](bool) {});
    RealSeconds(1);
    // Read one second into the advert and compared again three seconds later, while it still runs.
    // Two more seconds make six in all, past the 5 s duration, so by then the scale of 0.5 must be
    // back.
    const double covered = world.time().gameTime;
    EXPECT_EQ(world.time().timeScale, 0);
    RealSeconds(3);
    EXPECT_EQ(world.time().gameTime, covered) << "nothing moves while the player cannot see";
    RealSeconds(2);
    EXPECT_FALSE(mediation.advertShowing());
    EXPECT_EQ(world.time().timeScale, 0.5f) << "the game's own time scale comes back";
    RealSeconds(1);
    EXPECT_GT(world.time().gameTime, covered);
}

TEST_F(MediationTest, TheNextAdvertOfAKindLoadsForItsDelayAfterTheLastEnded) {
    Start();
    mediation.ShowInterstitial({});
    RealSeconds(5);
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
    EXPECT_TRUE(mediation.IsRewardedVideoAvailable()) << "each kind loads on its own";
    // The advert ended at 5 s and loadDelay is 2, so 1.75 s later it is still loading and the next
    // 0.25 s completes the delay. The two waits sit on either side of the limit.
    RealSeconds(1.75f);
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
    RealSeconds(0.25f);
    EXPECT_TRUE(mediation.IsInterstitialAvailable());
}

TEST_F(MediationTest, CallbacksArriveBeforeTheFrameUpdatesComponents) {
    // Copies the flag during its own Update, which records whether the callback had already run at
    // that point of the frame.
    struct Probe : engine::Component {
        const bool* closed = nullptr;
        bool seenClosed = false;
        void Update() override { seenClosed = *closed; }
    };
    Start();
    bool closed = false;
    auto& probe = scene->Create("Probe").AddComponent<Probe>();
    probe.closed = &closed;
    world.Step(0.25f);
    mediation.ShowInterstitial([&] { closed = true; });
    mediation.CloseAdvert();
    EXPECT_FALSE(closed) << "a close from the front end is delivered in the frame, not in the call";
    world.Step(0.25f);
    EXPECT_TRUE(closed);
    // The probe's last sample was taken in this same step. Had the callback run after the
    // components' updates, `closed` would be true here but `seenClosed` still false.
    EXPECT_TRUE(probe.seenClosed);
}

TEST_F(MediationTest, TheFrontEndClosesInterstitialsAndSkipsRewardedVideos) {
    Start();
    std::vector<bool> ended;
    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    // The wrong call for the kind on screen must leave the advert running; the right one takes it
    // down at once, while its callback waits for the next step.
    mediation.CloseAdvert();
    EXPECT_TRUE(mediation.advertShowing()) << "a rewarded video is skipped, not closed";
    mediation.SkipAdvert();
    EXPECT_FALSE(mediation.advertShowing());
    world.Step(0.25f);
    EXPECT_EQ(ended, std::vector<bool>{false});

    RealSeconds(2);
    bool closed = false;
    mediation.ShowInterstitial([&] { closed = true; });
    mediation.SkipAdvert();
    EXPECT_TRUE(mediation.advertShowing()) << "an interstitial is closed, not skipped";
    mediation.CloseAdvert();
    world.Step(0.25f);
    EXPECT_TRUE(closed);
}

// The texts of the panel's widgets, in the persistent scene's order, and its button.
struct PanelWidgets {
    std::vector<std::string> texts;
    engine::Button* button = nullptr;
    bool shown = false;
};

// Takes a snapshot: the texts are copies and go stale as the advert counts down, so call it again
// after a step. The button is a pointer into the persistent scene and stays usable across a scene
// load.
PanelWidgets Panel(engine::World& world) {
    PanelWidgets found;
    for (const auto& object : world.persistentScene().objects()) {
        if (const auto* text = object->GetComponent<engine::Text>()) {
            found.texts.push_back(text->text);
        }
        // Keeps the first button found, so later objects cannot replace it.
        found.button = found.button ? found.button : object->GetComponent<engine::Button>();
        if (object->GetComponent<ads::AdvertPanel>()) {
            found.shown = object->activeInHierarchy();
        }
    }
    return found;
}

TEST_F(MediationTest, TheAdvertOnScreenIsAPanelOfWidgetsKeptOutOfTheScene) {
    Start();
    const size_t sceneObjects = world.scene().objects().size();
    std::vector<bool> ended;
    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    RealSeconds(2);
    PanelWidgets panel = Panel(world);
    EXPECT_TRUE(panel.shown);
    // Two of the five seconds have passed, which leaves "3 s" on the countdown.
    EXPECT_EQ(panel.texts, (std::vector<std::string>{"Rewarded video (test advert)", "3 s", "Skip"}));
    EXPECT_EQ(world.scene().objects().size(), sceneObjects) << "the scene itself gains nothing";

    // Replaces the scene while the video runs. The panel lives in the persistent scene, so the
    // button pointer taken before the load can still be clicked.
    world.NewScene("Next");
    ASSERT_NE(panel.button, nullptr);
    panel.button->Click();
    world.Step(0.25f);
    EXPECT_EQ(ended, std::vector<bool>{false}) << "its button skips the video, also after a scene load";
    EXPECT_FALSE(Panel(world).shown);

    mediation.ShowInterstitial([] {});
    world.Step(0.25f);
    panel = Panel(world);
    EXPECT_TRUE(panel.shown) << "the same panel shows the next advert";
    EXPECT_EQ(panel.texts, (std::vector<std::string>{"Advert (test advert)", "5 s", "Close"}));
    panel.button->Click();
    // The click takes the advert down within the call, so no step is needed before this check.
    EXPECT_FALSE(mediation.advertShowing()) << "its button closes an interstitial";
}

TEST_F(MediationTest, AShowWithNothingAvailableEndsAtTheNextFrame) {
    Start(R"({"interstitial": {"fills": false}, "rewarded": {"fills": false}})");
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    int closed = 0;
    std::vector<bool> ended;
    // With no fill a show still owes its callback, so a game waiting for one is not left hanging.
    // A rewarded video that never ran reports false.
    mediation.ShowInterstitial([&] { ++closed; });
    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    EXPECT_FALSE(mediation.advertShowing());
    EXPECT_EQ(closed, 0);
    world.Step(0.25f);
    // Ten more seconds give a repeated callback time to show up as a count of 2.
    RealSeconds(10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ended, std::vector<bool>{false});
}

// One configuration and the result expected from each video in a row; the length of `expected`
// also sets how many videos are shown.
struct CompletionCase {
    const char* name;
    const char* settings;  // the top-level completion keys
    std::vector<bool> expected;
};

class CompletionTest : public MediationTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, ARewardedVideoThatRunsOutIsReportedByTheConfiguration) {
    const CompletionCase& c = GetParam();
    // The settings fragment is spliced in as further top-level keys, so it must be valid JSON
    // members without braces. With loadDelay 0 and duration 1, one second of real time finishes a
    // video and makes the next one available for the loop's assertion.
    Start(std::string(R"({"rewarded": {"fills": true, "loadDelay": 0, "duration": 1}, )") + c.settings + "}");
    std::vector<bool> ended;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        ASSERT_TRUE(mediation.IsRewardedVideoAvailable());
        mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
        RealSeconds(1);
    }
    EXPECT_EQ(ended, c.expected);
}

// Chances 0 and 1 have certain outcomes, so these cases need no seed. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTest,
    testing::Values(CompletionCase{"Always", R"("completes": "Always")", {true, true, true}},
                    CompletionCase{"Never", R"("completes": "Never")", {false, false, false}},
                    CompletionCase{
                        "ChanceZero", R"("completes": "Chance", "chance": 0)", {false, false, false}},
                    CompletionCase{"ChanceOne", R"("completes": "Chance", "chance": 1)", {true, true, true}}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

TEST_F(MediationTest, ASeededChanceRepeatsItsDraws) {
    const std::string settings =
        R"({"rewarded": {"fills": true, "duration": 1}, "completes": "Chance", "chance": 0.5, "seed": 7})";
    auto play = [&] {
        // Without the reset the second Start() would change nothing, as the mediation is already
        // initialised, and the draws would go on from where the first run stopped instead of
        // starting again from the seed.
        mediation.Reset();
        Start(settings);
        std::vector<bool> ended;
        for (int i = 0; i < 40; ++i) {
            mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
            RealSeconds(1);
        }
        return ended;
    };
    const std::vector<bool> first = play();
    EXPECT_EQ(play(), first);
    // Guards against a generator that repeats trivially by giving one answer throughout. At a
    // chance of 0.5, forty equal draws would come up about once in 2^39 runs, and the seed fixes
    // the result anyway.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(MediationTest, AMissingFileFillsNothingWithOneWarning) {
    // No configuration was written, so there is no file to read. That counts as initialised with
    // nothing to fill, unlike a malformed file, and the second call must not add a second warning.
    mediation.Initialize(world);
    mediation.Initialize(world);
    EXPECT_TRUE(mediation.initialized());
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning,
        "Advertising: " + (data.path() / "ads.json").string() + " not found; no advert will fill"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(MediationTest, InitialisingAgainAfterSuccessChangesNothing) {
    Start(R"({"interstitial": {"fills": true}})");
    // The new file turns filling off, so an advert that is still available shows that the second
    // call did not read it.
    Configure(R"({"interstitial": {"fills": false}})");
    mediation.Initialize(world);
    EXPECT_TRUE(mediation.IsInterstitialAvailable());
}

struct MalformedCase {
    const char* name;
    const char* json;
    const char* message;  // after "<file>: "
};

// Each case is a file that must be refused as a whole, with one error that names the place of the
// fault as a path inside the JSON, "/" being the root.
class MalformedSettingsTest : public MediationTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSettingsTest, IsRefusedWithOneMessageAndNothingFills) {
    const MalformedCase& c = GetParam();
    Start(c.json);
    mediation.Initialize(world);  // a retry of the same fault says nothing new
    EXPECT_FALSE(mediation.initialized());
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    const std::string expected = (data.path() / "ads.json").string() + ": " + c.message;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test. A
    // case may therefore leave out the end of a message, such as the parser's own details.
    EXPECT_EQ(world.log().Lines().back().text.rfind(expected, 0), 0u) << world.log().Lines().back().text;

    // A refusal leaves the mediation uninitialised, which is why this call reads the file again,
    // whereas after a success it would not.
    Configure(kBothFill);
    mediation.Initialize(world);
    EXPECT_TRUE(mediation.initialized()) << "a mended file is read at the next initialisation";
    EXPECT_TRUE(mediation.IsInterstitialAvailable());
}

// The accepted range for seconds is 0 to 86400. 86401 lies just above it, -0.5 and -1 below it,
// and 3e38 still fits a float but is far beyond an int, so the range must be checked before any
// conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSettingsTest,
    testing::Values(
        MalformedCase{"NotJson", R"({"interstitial": )", "/: not valid JSON: parse error"},
        MalformedCase{"NotAnObject", "[1, 2]", "/: expected an object, found an array"},
        MalformedCase{"UnknownKey", R"({"banner": {}})", "/banner: unknown field \"banner\""},
        MalformedCase{"UnknownUnitField", R"({"rewarded": {"fill": true}})", "/rewarded/fill: unknown field"},
        MalformedCase{"WrongType", R"({"interstitial": {"fills": "yes"}})",
                      "/interstitial/fills: expected a boolean, found a string"},
        MalformedCase{"NegativeDuration", R"({"rewarded": {"duration": -1}})",
                      "/rewarded/duration: expected seconds from 0 to 86400"},
        MalformedCase{"NegativeDelay", R"({"interstitial": {"loadDelay": -0.5}})",
                      "/interstitial/loadDelay: expected seconds from 0 to 86400"},
        MalformedCase{"DurationPastAnInt", R"({"interstitial": {"fills": true, "duration": 3e38}})",
                      "/interstitial/duration: expected seconds from 0 to 86400"},
        MalformedCase{"DelayPastADay", R"({"rewarded": {"loadDelay": 86401}})",
                      "/rewarded/loadDelay: expected seconds from 0 to 86400"},
        MalformedCase{"UnknownCompletion", R"({"completes": "Sometimes"})",
                      "/completes: unknown value \"Sometimes\""},
        MalformedCase{"ChanceAboveOne", R"({"completes": "Chance", "chance": 2})",
                      "/chance: expected a probability from 0 to 1"}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST_F(MediationTest, ConsentIsStoredAsIntegersAndHandedToTheNetwork) {
    EXPECT_FALSE(mediation.UserConsentWasSet(world));
    mediation.SetUserConsent(world, false);
    mediation.SetCcpaConsent(world, true);
    // A refusal is stored as 2 and not as 0, and it counts as an answer: UserConsentWasSet is true
    // after it.
    EXPECT_EQ(world.preferences().GetInt("UserConsent"), 2);
    EXPECT_EQ(world.preferences().GetInt("CcpaConsent"), 1);
    EXPECT_TRUE(mediation.UserConsentWasSet(world));
    EXPECT_EQ(mediation.networkConsent(), ads::Consent{}) << "not initialised yet";

    Start();
    // The members are the user consent and then the CCPA consent. Both were given before
    // initialisation, so the network can only have them from the stored preferences.
    EXPECT_EQ(mediation.networkConsent(), (ads::Consent{false, true}))
        << "the stored answer, at initialisation";
    mediation.SetUserConsent(world, true);
    EXPECT_EQ(mediation.networkConsent(), (ads::Consent{true, true})) << "a new answer, at once";
}

TEST_F(MediationTest, AConsentWriteThatKeepsFailingIsOneErrorLineUntilAWriteIsSaved) {
    // "blocker" is a regular file, so no file can be created beneath it and each save to this path
    // fails. Opening it still succeeds, as a preferences file that does not exist is no error.
    const auto unwritable = data.Write("blocker", "a file, not a folder") / "preferences.json";
    const auto errors = [&] { return world.log().Count(engine::LogLevel::Error); };
    ASSERT_TRUE(world.preferences().Open(unwritable, world.log()).ok());
    mediation.SetUserConsent(world, true);
    mediation.SetCcpaConsent(world, true);
    mediation.SetUserConsent(world, false);
    // Three writes failed in a row, but only the first is logged.
    ASSERT_EQ(errors(), 1u);
    EXPECT_EQ(world.log().Lines().back().text.rfind("Advertising: consent not saved: ", 0), 0u)
        << world.log().Lines().back().text;

    ASSERT_TRUE(world.preferences().Open(data.path() / "preferences.json", world.log()).ok());
    // This save succeeds, which ends the run of failures; the next failed write is then logged
    // again and takes the count from 1 to 2.
    mediation.SetUserConsent(world, true);
    EXPECT_EQ(errors(), 1u) << "saved";
    ASSERT_TRUE(world.preferences().Open(unwritable, world.log()).ok());
    mediation.SetUserConsent(world, false);
    EXPECT_EQ(errors(), 2u) << "failing again after a save is news";
}

TEST_F(MediationTest, OnlyTheUserConsentEntryCountsAsAnswered) {
    world.preferences().SetInt("CcpaConsent", 1);
    EXPECT_FALSE(mediation.UserConsentWasSet(world));
}

TEST_F(MediationTest, KeptAcrossSceneLoads) {
    Start();
    std::vector<bool> ended;
    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    // The scene is replaced in the middle of the video, and the callback must still come once the
    // 5 s are over.
    world.NewScene("Next");
    RealSeconds(5);
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_TRUE(mediation.initialized());
}

TEST_F(MediationTest, FollowsTheNextWorldOnceItsWorldIsGone) {
    {
        engine::World first;
        first.SetDataFolder(data.path());
        Configure(kBothFill);
        mediation.Initialize(first);
    }
    bool closed = false;
    // The world of the first initialisation is destroyed at the end of the block above. This call
    // must therefore attach to the new world and not be skipped as a repeat, or no frame would
    // drive the advert.
    mediation.Initialize(world);
    mediation.ShowInterstitial([&] { closed = true; });
    RealSeconds(5);
    EXPECT_TRUE(closed);
}

TEST_F(MediationTest, AfterAResetTheOldWorldNoLongerDrivesIt) {
    Start();
    mediation.Reset();
    engine::World next;
    next.SetDataFolder(data.path());
    mediation.Initialize(next);
    bool closed = false;
    mediation.ShowInterstitial([&] { closed = true; });
    // RealSeconds steps the fixture's world, which the mediation left at the reset. Ten seconds
    // there would be enough for a 5 s advert if those frames still counted.
    RealSeconds(10);
    EXPECT_FALSE(closed) << "the first world's frames belong to no package any more";
    // A single step of 5 s in the new world covers the whole advert and delivers the callback in
    // that same frame.
    next.Step(5);
    EXPECT_TRUE(closed);
}

}  // namespace
