/*
 * Checks that the player's consent answer is stored, handed to the advert network and found again
 * at the next launch, and that the popup shows whenever no valid answer exists. The fixture plays
 * a launch by dropping the world and the class-wide values and loading the menu scene again over
 * the same folder. What one launch tells the next therefore passes through the preferences file
 * alone. Tests prepare that file or give an answer, launch, and then look at the popup, the stored
 * entries, the log and the network's consent.
 */
#include "game/adverts/morv_gdpr.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/mediation.h"
#include "engine/engine.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

using game::MorvGdpr;

// The component refers to the popup by its id. The popup starts inactive, so when a test sees it
// shown, the component must have opened it.
constexpr const char* kMenuScene = R"({"objects": [
  {"id": "popup", "name": "GdprPopup", "active": false},
  {"name": "Consent", "components": [
    {"type": "game.MorvGdpr", "PrivacyUrl": "https://example.com/privacy", "GdprPopup": "popup"}]}]})";

// Each launch is a fresh process: a new world on the same preferences file, class-wide values afresh.
class GdprTest : public testing::Test {
protected:
    // Class-wide values outlive a test within one process, so they are reset before the first
    // world exists. The files are written once and serve every launch of the test.
    GdprTest() {
        hideout::ResetAllStatics();
        data.Write("ads.json", R"({"interstitial": {"fills": true}})");
        scene = data.Write("menu.json", kMenuScene);
    }

    // The old world goes first, so that it cannot touch the values reset after it. Preferences are
    // opened before the scene loads, because the component wakes during the load and the package
    // reads the stored consent then. A failed assertion here leaves this function only; the
    // calling test runs on.
    void Launch() {
        world.reset();
        hideout::ResetAllStatics();
        world = std::make_unique<engine::World>();
        world->SetDataFolder(data.path());
        ASSERT_TRUE(world->preferences().Open(preferences(), world->log()).ok());
        ASSERT_TRUE(world->LoadScene(scene).ok());
        world->Step(0.25f);
        gdpr = world->scene().FindObjectOfType<MorvGdpr>();
        ASSERT_NE(gdpr, nullptr);
        popup = gdpr->GdprPopup;
    }
    std::filesystem::path preferences() const { return data.path() / "preferences.json"; }
    // The fallback of -1 keeps a missing entry apart from both answers, 1 and 2.
    int Stored(const char* key) const { return world->preferences().GetInt(key, -1); }
    bool PopupShown() const { return popup && popup->activeSelf(); }

    // Members are destroyed in reverse order, so the references go first, then the world, and the
    // folder last. The world thus never outlives the files it works on.
    testing_support::TempFolder data;
    std::filesystem::path scene;
    std::unique_ptr<engine::World> world;
    engine::Ref<MorvGdpr> gdpr;
    engine::Ref<engine::SceneObject> popup;
};

struct AnswerCase {
    const char* name;
    bool accept;
    int stored;
    bool networkConsent;
};

class GdprAnswerTest : public GdprTest, public testing::WithParamInterface<AnswerCase> {};

// The first half checks the answer's effect at once, the second what remains after a restart.
// Accepting stores 1 and denying stores 2 under both keys, and the network gets true or false for
// both parts.
TEST_P(GdprAnswerTest, OneAnswerIsStoredAsBothEntriesAndReadBackAfterARestart) {
    const AnswerCase& c = GetParam();
    Launch();
    EXPECT_TRUE(PopupShown()) << "never answered";
    c.accept ? gdpr->AcceptConsent() : gdpr->DenyConsent();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Stored("UserConsent"), c.stored);
    EXPECT_EQ(Stored("CcpaConsent"), c.stored);
    EXPECT_EQ(ads::Mediation::Get().networkConsent(), (ads::Consent{c.networkConsent, c.networkConsent}))
        << "handed to the network at once";

    // The world and the class-wide values are new from here on, so the results below can only come
    // from the file.
    Launch();
    EXPECT_FALSE(PopupShown()) << "the popup does not come back by itself";
    EXPECT_EQ(Stored("UserConsent"), c.stored);
    EXPECT_EQ(Stored("CcpaConsent"), c.stored);
    EXPECT_EQ(ads::Mediation::Get().networkConsent(), (ads::Consent{c.networkConsent, c.networkConsent}))
        << "read with the package's initialisation";
}

INSTANTIATE_TEST_SUITE_P(Answers, GdprAnswerTest,
                         testing::Values(AnswerCase{"Accept", true, 1, true},
                                         AnswerCase{"Deny", false, 2, false}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// A lone CcpaConsent of 1 is not an answer, and the question is asked as on a first launch.
TEST_F(GdprTest, OnlyTheUserConsentEntryCounts) {
    Launch();
    world->preferences().SetInt("CcpaConsent", 1);
    Launch();
    EXPECT_TRUE(PopupShown());
}

// The entries go from 1 to 2 here, so an earlier answer must not block a later one.
TEST_F(GdprTest, ReopenedQuestionOverwritesBothEntries) {
    Launch();
    gdpr->AcceptConsent();
    gdpr->OpenGDPR();
    EXPECT_TRUE(PopupShown());
    gdpr->DenyConsent();
    Launch();
    EXPECT_EQ(Stored("UserConsent"), 2);
    EXPECT_EQ(Stored("CcpaConsent"), 2);
}

// The JSON breaks off after the second key, so even the readable UserConsent of 1 is lost. The
// answer given next goes into a fresh file, which the second launch reads normally.
TEST_F(GdprTest, ACorruptPreferencesFileCostsTheAnswerOnceOnly) {
    data.Write("preferences.json", R"({"UserConsent": 1, "CcpaConsent": )");
    Launch();
    EXPECT_EQ(world->log().Count(engine::LogLevel::Warning), 1u) << "the corrupt file is set aside";
    EXPECT_TRUE(PopupShown()) << "its answer cannot be read, so the question is asked again";
    gdpr->AcceptConsent();

    Launch();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Stored("UserConsent"), 1);
    EXPECT_EQ(Stored("CcpaConsent"), 1);
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        // The bool adds 1 for each match. Counting after the second launch also shows that this
        // launch set no further file aside.
        setAside += entry.path().filename().string().starts_with("preferences.json.corrupt-");
    }
    EXPECT_EQ(setAside, 1) << "the corrupt file is kept, not overwritten";
}

// The preferences file is outside input: only a stored 1 or 2 is an answer. Anything else asks again, says
// once what it found, and the new answer replaces it.
struct StoredConsentCase {
    const char* name;
    const char* stored;  // the "UserConsent" entry as written in the file
    const char* found;   // how the warning names it; empty: a valid answer, nothing to say
};

class StoredConsentTest : public GdprTest, public testing::WithParamInterface<StoredConsentCase> {};

// Each case goes through three starts: a launch, a reload in the same world, and a new launch
// after an answer.
TEST_P(StoredConsentTest, OnlyAGrantedOrRefusedAnswerSkipsTheQuestion) {
    const StoredConsentCase& c = GetParam();
    const bool valid = std::string(c.found).empty();
    // CcpaConsent is valid in every case, so UserConsent alone decides. The case "Three" writes
    // {"CcpaConsent": 1, "UserConsent": 3}.
    data.Write("preferences.json", std::string(R"({"CcpaConsent": 1, "UserConsent": )") + c.stored + "}");
    Launch();
    EXPECT_EQ(PopupShown(), !valid);
    EXPECT_EQ(world->log().Count(engine::LogLevel::Warning), valid ? 0u : 1u);
    if (!valid) {
        const std::string warning = std::string(R"(Advertising: the stored "UserConsent" is )") + c.found +
                                    ", neither 1 (granted) nor 2 (refused); the player is asked again";
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Warning, warning)) << warning;
        EXPECT_EQ(ads::Mediation::Get().networkConsent().user, std::nullopt) << "no answer to hand on";
    }

    // Launch would bring a new world with an empty log. Loading into the same world keeps the log,
    // so a repeated warning would raise the count to 2. The load also replaces the objects, which
    // is why both references are fetched again.
    ASSERT_TRUE(world->LoadScene(scene).ok());
    world->Step(0.25f);
    gdpr = world->scene().FindObjectOfType<MorvGdpr>();
    popup = gdpr->GdprPopup;
    EXPECT_EQ(PopupShown(), !valid) << "asked at every start until answered";
    EXPECT_EQ(world->log().Count(engine::LogLevel::Warning), valid ? 0u : 1u) << "said once only";

    gdpr->DenyConsent();
    Launch();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Stored("UserConsent"), 2) << "the new answer overwrites what was found";
    EXPECT_EQ(world->log().Count(engine::LogLevel::Warning), 0u);
}

// The entry must be an integer, so 1.0 is refused although it equals 1. The warning repeats a
// number as written and puts text in quotes, with inner quotes escaped.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, StoredConsentTest,
    testing::Values(StoredConsentCase{"Granted", "1", ""}, StoredConsentCase{"Refused", "2", ""},
                    StoredConsentCase{"Zero", "0", "0"}, StoredConsentCase{"Three", "3", "3"},
                    StoredConsentCase{"Negative", "-1", "-1"}, StoredConsentCase{"Real", "1.5", "1.5"},
                    StoredConsentCase{"WholeReal", "1.0", "1.0"},
                    StoredConsentCase{"Text", R"("yes")", R"(the text "yes")"},
                    StoredConsentCase{"Quote", R"("a\"b")", R"(the text "a\"b")"}),
    [](const testing::TestParamInfo<StoredConsentCase>& info) { return info.param.name; });

// Launch is not used because it steps a frame, and the point is that loading alone is enough.
TEST_F(GdprTest, WakingInitialisesThePackage) {
    world = std::make_unique<engine::World>();
    world->SetDataFolder(data.path());
    ASSERT_FALSE(ads::Mediation::Get().initialized());
    ASSERT_TRUE(world->LoadScene(scene).ok());
    EXPECT_TRUE(ads::Mediation::Get().initialized()) << "before the first frame";
}

// Closing the popup fails with an error line, and that failure must not cost the player's answer.
TEST_F(GdprTest, AnAnswerWithoutPopupIsStillStored) {
    Launch();
    gdpr->GdprPopup = nullptr;
    gdpr->AcceptConsent();
    EXPECT_EQ(Stored("UserConsent"), 1);
    EXPECT_EQ(Stored("CcpaConsent"), 1);
    EXPECT_TRUE(
        world->log().Contains(engine::LogLevel::Error, "MorvGdpr on 'Consent': GdprPopup is not set"));
}

struct AddressCase {
    const char* name;
    const char* address;
    bool opens;
};

class PrivacyLinkTest : public GdprTest, public testing::WithParamInterface<AddressCase> {};

// A refused address must not reach the browser and gives exactly one error.
TEST_P(PrivacyLinkTest, OpensOnlyWebAddresses) {
    const AddressCase& c = GetParam();
    Launch();
    gdpr->PrivacyUrl = c.address;
    // Clearing the log leaves only what OpenUrl writes to be counted.
    world->log().Clear();
    gdpr->OpenUrl();
    EXPECT_EQ(world->browser().lastOpened(), c.opens ? c.address : "");
    EXPECT_EQ(world->log().Count(engine::LogLevel::Error), c.opens ? 0u : 1u);
}

// The right scheme is not enough: "Spaced" begins like a valid address and is refused for its
// space.
INSTANTIATE_TEST_SUITE_P(Addresses, PrivacyLinkTest,
                         testing::Values(AddressCase{"Https", "https://example.com/privacy", true},
                                         AddressCase{"Http", "http://example.com/privacy", true},
                                         AddressCase{"File", "file:///etc/passwd", false},
                                         AddressCase{"Script", "javascript:alert(1)", false},
                                         AddressCase{"Option", "--help", false},
                                         AddressCase{"Empty", "", false},
                                         AddressCase{"Spaced", "https://example.com/a b", false}),
                         [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

}  // namespace
