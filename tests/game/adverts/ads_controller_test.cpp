/*
 * Drives the advert controller through its four advert moments and its rewarded video, against a
 * test network whose fills and durations each test configures. A moment passes its gates, asks the
 * frequency rule about its counter, perhaps opens an advert, and steps the counter on. The close
 * arrives in a later frame and restarts the interval. Counters, the time of the last advert and
 * the second chance are class-wide, so they outlive a controller and its scene, while frequencies
 * belong to the instance. Tests therefore let real time run between a call and its result.
 */
#include "game/adverts/morv_ads_controller.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/adverts/advert_test_support.h"

namespace {

using advert_testing::AdvertTest;
using advert_testing::kAlwaysFills;
using game::MorvAdsController;
using game::MorvMenuManager;
using game::RunPhase;

// Names a moment as a value, so that one parameterised test can cover all four through the helpers
// below.
enum class Moment { Menu, HideOut, GameOver, Buttons };

void RunMoment(MorvAdsController& controller, Moment moment) {
    switch (moment) {
        case Moment::Menu:
            return controller.ShowAdsOnMenu();
        case Moment::HideOut:
            return controller.ShowAdsOnHideOut();
        case Moment::GameOver:
            return controller.ShowAdsOnGameOver();
        case Moment::Buttons:
            return controller.ShowBtnAds();
    }
}

// Returns a reference, so a test can assign the setting through it. Buttons leaves the switch and
// takes the last return, which gives the function a result on every path.
int& Frequency(MorvAdsController& controller, Moment moment) {
    switch (moment) {
        case Moment::Menu:
            return controller.MenuAdsFrequency;
        case Moment::HideOut:
            return controller.HideOutAdsFrequency;
        case Moment::GameOver:
            return controller.GameOverAdsFrequency;
        case Moment::Buttons:
            break;
    }
    return controller.ButtonsAdsFrequency;
}

// The counters are static, so no controller is needed to reach them. Each reads 1 before its
// moment has first passed, and so holds the number of the coming pass.
int& Counter(Moment moment) {
    switch (moment) {
        case Moment::Menu:
            return MorvAdsController::Adsincrementmenu;
        case Moment::HideOut:
            return MorvAdsController::AdsIncrementHideout;
        case Moment::GameOver:
            return MorvAdsController::AdsIncrementGameOver;
        case Moment::Buttons:
            break;
    }
    return MorvAdsController::AdsIncrementBtns;
}

struct FrequencyCase {
    std::string name;
    Moment moment;
    int frequency;
    std::vector<int> shownAt;  // which of seven passing gates show an advert, from 1
};

class FrequencyTest : public AdvertTest, public testing::WithParamInterface<FrequencyCase> {};

// The rule sees the counter before it steps. With frequency 3, the third call finds the counter at
// 3, shows an advert and leaves 4, and the sixth finds 6. Were the counter stepped first, the
// adverts would come at calls 2 and 5 instead.
TEST_P(FrequencyTest, ShowsOnTheMultiplesOfTheFrequency) {
    const FrequencyCase& c = GetParam();
    Configure(kAlwaysFills);
    // The hide-out moment pauses the game through this object and logs an error when there is
    // none.
    AddMenu();
    MorvAdsController& controller = AddController();
    Frequency(controller, c.moment) = c.frequency;
    std::vector<int> shownAt;
    for (int time = 1; time <= 7; ++time) {
        // The advert takes 1 s of these 32 s, which leaves 31 s after its close, more than the 30
        // s interval.
        RealSeconds(32);  // past the last advert's end and the interval after it, so every gate passes
        RunMoment(controller, c.moment);
        if (mediation.advertShowing()) {
            shownAt.push_back(time);
        }
        EXPECT_EQ(Counter(c.moment), time + 1) << "the counter steps on whether or not an advert showed";
    }
    EXPECT_EQ(shownAt, c.shownAt);
}

// Crosses four moments with five frequencies into 20 cases, with names such as
// "HideOutMinusThree". The expected calls depend on the frequency alone, so all four moments must
// follow the same rule.
std::vector<FrequencyCase> FrequencyCases() {
    const std::pair<Moment, std::string> moments[] = {{Moment::Menu, "Menu"},
                                                      {Moment::HideOut, "HideOut"},
                                                      {Moment::GameOver, "GameOver"},
                                                      {Moment::Buttons, "Buttons"}};
    // The sign makes no difference, and 0 turns the adverts off while the counter still steps on.
    const std::tuple<int, std::string, std::vector<int>> frequencies[] = {
        {1, "One", {1, 2, 3, 4, 5, 6, 7}},
        {-1, "MinusOne", {1, 2, 3, 4, 5, 6, 7}},
        {3, "Three", {3, 6}},
        {-3, "MinusThree", {3, 6}},
        {0, "Zero", {}}};
    std::vector<FrequencyCase> cases;
    for (const auto& [moment, momentName] : moments) {
        for (const auto& [frequency, frequencyName, shownAt] : frequencies) {
            cases.push_back({momentName + frequencyName, moment, frequency, shownAt});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FrequencyTest, testing::ValuesIn(FrequencyCases()),
                         [](const testing::TestParamInfo<FrequencyCase>& info) { return info.param.name; });

// The first argument is the counter and the second the frequency. 7 divided by -3 truncates to -2
// and leaves 1, so no advert; 6 leaves 0, so one shows. 2 is below 3 and leaves 2. A frequency of
// 0 must give false, as an integer remainder by 0 is undefined.
TEST(FrequencyRule, TruncatesTowardsZero) {
    EXPECT_TRUE(MorvAdsController::FrequencySaysShow(6, -3));
    EXPECT_FALSE(MorvAdsController::FrequencySaysShow(7, -3));
    EXPECT_FALSE(MorvAdsController::FrequencySaysShow(2, 3));
    EXPECT_FALSE(MorvAdsController::FrequencySaysShow(5, 0));
    EXPECT_TRUE(MorvAdsController::FrequencySaysShow(5, 1));
}

// The interval gate counts real time, so stopping the game clock does not stop it.
class IntervalTest : public AdvertTest, public testing::WithParamInterface<float> {};

// The advert closes after 1 s, and the waits then add up to 10 s, 30 s and 30.25 s since that
// close. The gate must be strict: at exactly 30 s it is still shut. These times are exact in
// binary floating point, so the boundary can be tested without a tolerance.
TEST_P(IntervalTest, OpensOnlyOnceTheIntervalSinceTheLastCloseIsExceeded) {
    Configure(kAlwaysFills);
    AddMenu();
    MorvAdsController& controller = AddController();
    world.SetTimeScale(GetParam());
    controller.ShowAds();
    RealSeconds(1);
    ASSERT_FALSE(mediation.advertShowing());
    const float closedAt = MorvAdsController::TimeWhenLastAdsShown;
    EXPECT_EQ(closedAt, world.time().realtimeSinceStartup());

    RealSeconds(10);
    controller.ShowAdsOnHideOut();
    EXPECT_FALSE(mediation.advertShowing()) << "10 s after the close";
    RealSeconds(20);
    // Both interval-tested moments are refused here. A shut gate must leave their counters at 1,
    // or refused calls would shift the calls at which adverts show.
    controller.ShowBtnAds();
    controller.ShowAdsOnHideOut();
    EXPECT_FALSE(mediation.advertShowing()) << "exactly 30 s after the close";
    EXPECT_EQ(MorvAdsController::AdsIncrementHideout, 1);
    EXPECT_EQ(MorvAdsController::AdsIncrementBtns, 1);

    RealSeconds(0.25f);
    controller.ShowAdsOnHideOut();
    EXPECT_TRUE(mediation.advertShowing());
    EXPECT_EQ(MorvAdsController::AdsIncrementHideout, 2);
}

// 0 stops the game clock and 1 runs it normally; the results must be the same.
INSTANTIATE_TEST_SUITE_P(TimeScales, IntervalTest, testing::Values(0.0f, 1.0f));

// Only 1 s lies between the two calls. That is enough for the first advert to end but far less
// than the interval, and still the second shows.
TEST_F(AdvertTest, TheMenuAndGameOverMomentsIgnoreTheInterval) {
    Configure(kAlwaysFills);
    MorvAdsController& controller = AddController();
    controller.ShowAdsOnMenu();
    RealSeconds(1);
    controller.ShowAdsOnGameOver();
    EXPECT_TRUE(mediation.advertShowing());
    EXPECT_EQ(MorvAdsController::Adsincrementmenu, 2);
    EXPECT_EQ(MorvAdsController::AdsIncrementGameOver, 2);
}

// After 5 s the interval could not have run out since launch, so a launch must not count as an
// advert's close. The time is also stamped when the advert opens, not just when it closes.
TEST_F(AdvertTest, AHideOutAtLaunchShowsThenPausesTheGame) {
    Configure(kAlwaysFills);
    MorvMenuManager& menu = AddMenu();
    MorvAdsController& controller = AddController();
    RealSeconds(5);
    controller.ShowAdsOnHideOut();
    EXPECT_TRUE(mediation.advertShowing());
    EXPECT_EQ(menu.phase(), RunPhase::Paused);
    EXPECT_TRUE(menu.PauseMenu->activeSelf());
    EXPECT_EQ(MorvAdsController::AdsIncrementHideout, 2);
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, world.time().realtimeSinceStartup());
}

// The counter of 1 is no multiple of 2, so the rule says no. The gate was passed all the same, so
// the counter goes to 2. The pause hangs on the advert, not on the moment.
TEST_F(AdvertTest, AHideOutWithoutAnAdvertNeitherShowsNorPauses) {
    Configure(kAlwaysFills);
    MorvMenuManager& menu = AddMenu();
    MorvAdsController& controller = AddController();
    controller.HideOutAdsFrequency = 2;
    controller.ShowAdsOnHideOut();
    EXPECT_FALSE(mediation.advertShowing());
    EXPECT_NE(menu.phase(), RunPhase::Paused);
    EXPECT_EQ(MorvAdsController::AdsIncrementHideout, 2);
}

// The missing object costs the pause but not the advert.
TEST_F(AdvertTest, AHideOutAdvertWithoutFlowControllerShowsWithOneErrorLine) {
    Configure(kAlwaysFills);
    MorvAdsController& controller = AddController();
    controller.ShowAdsOnHideOut();
    EXPECT_TRUE(mediation.advertShowing());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "MorvAdsController on 'Adverts': no MorvMenuManager in the scene"));
}

// The 31 s open the interval gate, but no interstitial is ready. This differs from a refusal by
// the frequency rule, which does step the counter: here the advert that was due stays due.
TEST_F(AdvertTest, NoInterstitialAtAMomentLeavesItsCounter) {
    Configure(R"({"interstitial": {"fills": false}})");
    MorvAdsController& controller = AddController();
    RealSeconds(31);
    for (Moment moment : {Moment::Menu, Moment::HideOut, Moment::GameOver, Moment::Buttons}) {
        RunMoment(controller, moment);
        EXPECT_EQ(Counter(moment), 1);
    }
    EXPECT_FALSE(mediation.advertShowing());
}

// The cut-off JSON makes the first initialisation fail, and the valid configuration then gives a
// retry something to succeed with.
TEST_F(AdvertTest, AnUnreadyPackageIsInitialisedAgainByTheIntervalTestedMoments) {
    Configure(R"({"interstitial": )");
    MorvAdsController& controller = AddController();
    ASSERT_FALSE(mediation.initialized());
    Configure(kAlwaysFills);
    // Stamping the present moment shuts the interval gate, so the button call below is turned away
    // before it reaches the package.
    MorvAdsController::TimeWhenLastAdsShown = world.time().realtimeSinceStartup();
    controller.ShowAdsOnMenu();
    EXPECT_FALSE(mediation.initialized()) << "the menu moment only asks for an advert";
    controller.ShowBtnAds();
    EXPECT_FALSE(mediation.initialized()) << "within the interval the package is not touched";

    RealSeconds(31);
    // This query has a side effect: it starts the initialisation, yet answers false for this call.
    // A caller gets its advert on a later try, and the counter does not move.
    EXPECT_FALSE(controller.IsShowAdsReady());
    EXPECT_TRUE(mediation.initialized());
    EXPECT_EQ(MorvAdsController::AdsIncrementBtns, 1);
    controller.ShowBtnAds();
    EXPECT_TRUE(mediation.advertShowing()) << "the next moment tries again";
}

// The advert opens at 2 s and runs 4 s, so the stamp is 2 at the opening and 6 at the close. Ten
// more seconds must leave it at 6, as a second close would lengthen the interval.
TEST_F(AdvertTest, AnInterstitialGivesOneCloseInALaterFrameWhichRestartsTheInterval) {
    Configure(R"({"interstitial": {"fills": true, "duration": 4}})");
    MorvAdsController& controller = AddController();
    RealSeconds(2);
    controller.ShowAds();
    const float startedAt = world.time().realtimeSinceStartup();
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, startedAt);
    world.Step(0.25f);
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, startedAt) << "closed only when the advert ends";
    // Together with the step of 0.25 s this makes the full 4 s.
    RealSeconds(3.75f);
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, startedAt + 4);
    RealSeconds(10);
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, startedAt + 4) << "exactly one close";
}

// The advert is opened by one controller and ends when another has taken its place, so the close
// must not be tied to the one that asked.
TEST_F(AdvertTest, TheCloseReachesTheControllerOfTheNextScene) {
    Configure(kAlwaysFills);
    AddController().ShowAds();
    const float closesAt = world.time().realtimeSinceStartup() + 1;
    world.NewScene("Next");
    // The fixture's pointer still refers to the old scene, so it has to move before the next
    // controller is added.
    scene = &world.scene();
    AddController();
    RealSeconds(1);
    EXPECT_EQ(MorvAdsController::TimeWhenLastAdsShown, closesAt);
}

// Both counters go from 1 to 2 and the second chance is used up before the load. A new controller
// must find these values as they were, while its frequencies are read anew.
TEST_F(AdvertTest, ClassWideValuesSurviveASceneLoad) {
    Configure(kAlwaysFills);
    MorvAdsController& first = AddController();
    first.ShowAdsOnMenu();
    RealSeconds(1);
    first.ShowAdsOnGameOver();
    first.CompleteMethod(true);
    // The game-over advert has just opened and still runs, so its close 1 s later must give a
    // greater time than this.
    const float lastShown = MorvAdsController::TimeWhenLastAdsShown;

    const auto file = data.Write("next.json", R"({"objects": [{"components": [
        {"type": "game.MorvAdsController", "MenuAdsFrequency": 4}]}]})");
    RealSeconds(1);
    ASSERT_TRUE(world.LoadScene(file).ok());
    ASSERT_NE(MorvAdsController::Instance(), nullptr);
    // The file sets just this frequency, so the other one below must be at its default of 1.
    EXPECT_EQ(MorvAdsController::Instance()->MenuAdsFrequency, 4);
    EXPECT_EQ(MorvAdsController::Instance()->GameOverAdsFrequency, 1)
        << "settings come afresh from the scene";
    EXPECT_EQ(MorvAdsController::Adsincrementmenu, 2);
    EXPECT_EQ(MorvAdsController::AdsIncrementGameOver, 2);
    EXPECT_FALSE(MorvAdsController::IsFirstChance);
    EXPECT_GT(MorvAdsController::TimeWhenLastAdsShown, lastShown) << "the close still arrived";
    EXPECT_TRUE(mediation.initialized());
}

// IsFirstChance is true while the second chance is unused. The video's end, 1 s later, clears it
// and takes down the reward panel without going to game over.
TEST_F(AdvertTest, AWatchedVideoUsesTheSecondChance) {
    Configure(kAlwaysFills);
    MorvMenuManager& menu = AddMenu();
    MorvAdsController& controller = AddController();
    controller.ShowRewardedVideoAds();
    EXPECT_TRUE(mediation.advertShowing());
    EXPECT_TRUE(MorvAdsController::IsFirstChance) << "nothing happens inside the call";
    EXPECT_TRUE(menu.RewardPanel->activeSelf());
    RealSeconds(1);
    EXPECT_FALSE(MorvAdsController::IsFirstChance);
    EXPECT_FALSE(menu.RewardPanel->activeSelf()) << "GiveReward ran";
    EXPECT_FALSE(menu.GameOverMenu->activeSelf());
}

// Skipping only records the outcome, and the following step delivers it. Checking the panel before
// and after that step pins down the order.
TEST_F(AdvertTest, ASkippedVideoLeadsToGameOverAndKeepsTheSecondChance) {
    Configure(kAlwaysFills);
    MorvMenuManager& menu = AddMenu();
    MorvAdsController& controller = AddController();
    controller.ShowRewardedVideoAds();
    mediation.SkipAdvert();
    EXPECT_TRUE(menu.RewardPanel->activeSelf()) << "the skip is delivered in the next frame";
    world.Step(0.25f);
    EXPECT_TRUE(MorvAdsController::IsFirstChance);
    EXPECT_TRUE(menu.GameOverMenu->activeSelf()) << "OnRewardSkip ran";
    EXPECT_FALSE(menu.RewardPanel->activeSelf());
}

// The video runs its full second, but the network reports it as not completed, so the length
// played must not decide.
TEST_F(AdvertTest, AVideoThatIsNeverCompletedIsASkip) {
    Configure(R"({"rewarded": {"fills": true, "duration": 1}, "completes": "Never"})");
    MorvMenuManager& menu = AddMenu();
    AddController().ShowRewardedVideoAds();
    RealSeconds(1);
    EXPECT_TRUE(MorvAdsController::IsFirstChance);
    EXPECT_TRUE(menu.GameOverMenu->activeSelf());
}

// No video opens, so no completion ever arrives, and after 10 s the state is as it was before the
// call.
TEST_F(AdvertTest, NoRewardedVideoMeansNothingHappens) {
    Configure(R"({"interstitial": {"fills": true}, "rewarded": {"fills": false}})");
    MorvMenuManager& menu = AddMenu();
    AddController().ShowRewardedVideoAds();
    EXPECT_FALSE(mediation.advertShowing());
    RealSeconds(10);
    EXPECT_TRUE(MorvAdsController::IsFirstChance);
    EXPECT_TRUE(menu.RewardPanel->activeSelf()) << "the reward panel stays";
    EXPECT_FALSE(menu.GameOverMenu->activeSelf());
}

// The call with true still uses up the second chance. Each call logs its own error, which makes
// two.
TEST_F(AdvertTest, ACompletionWithoutFlowControllerIsOneErrorLine) {
    Configure(kAlwaysFills);
    MorvAdsController& controller = AddController();
    controller.CompleteMethod(true);
    controller.CompleteMethod(false);
    EXPECT_FALSE(MorvAdsController::IsFirstChance);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
}

// The component is added by hand because AddController returns one that has already started. Start
// runs in the first step.
TEST_F(AdvertTest, StartInitialisesThePackage) {
    Configure(kAlwaysFills);
    scene->Create("Adverts").AddComponent<MorvAdsController>();
    EXPECT_FALSE(mediation.initialized()) << "not on waking";
    world.Step(0.25f);
    EXPECT_TRUE(mediation.initialized());
}

}  // namespace
