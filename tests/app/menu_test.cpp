// The shipped main menu, played through its widgets as a player would: the consent popup on first launch and
// never again once answered, the privacy link, difficulty and dark mode carried into the level and back,
// Start and Quit.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ads/mediation.h"
#include "agent/base_state.h"
#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"
#include "game/flow/morv_menu_manager.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

constexpr const char* kMenu = "data/scenes/menu.json";
// Has to match the address in the shipped menu file; the privacy link test looks for it there and
// stops if it is gone.
constexpr const char* kShippedPrivacyUrl = "https://hideout-game.example/privacy";

// A file that cannot be opened reads as an empty string, so a caller has to check for the text it
// needs.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An active object, as a player sees it.
engine::SceneObject& Object(engine::World& world, std::string_view name) {
    engine::SceneObject* object = world.scene().Find(name);
    if (!object) {
        // The failure is recorded first because it carries the name; the throw then ends the test,
        // as there is no object to return a reference to.
        ADD_FAILURE() << "no object named " << name;
        throw std::runtime_error("missing object");
    }
    return *object;
}

template <class Widget>
Widget& WidgetOn(engine::World& world, std::string_view name) {
    auto* widget = Object(world, name).GetComponent<Widget>();
    if (!widget) {
        ADD_FAILURE() << name << " has no such widget";
        throw std::runtime_error("missing widget");
    }
    return *widget;
}

void Click(engine::World& world, std::string_view button) {
    // Calls the button directly, without a pointer position, but the lookup by name still demands
    // that its object is active. A button in a closed popup therefore fails the test instead of
    // being clicked.
    WidgetOn<engine::Button>(world, button).Click();
}

// The popup the consent component shows and hides (a hidden object cannot be found by name).
bool PopupShown(engine::World& world) {
    // Reached through the component's own reference. When that is missing, the recorded failure
    // still fails the test even where the caller expects false.
    const auto* consent = world.scene().FindObjectOfType<game::MorvGdpr>();
    if (!consent || !consent->GdprPopup) {
        ADD_FAILURE() << "the menu has no consent component with its popup";
        return false;
    }
    return consent->GdprPopup->activeSelf();
}

// One launch of the game: a fresh process's class-wide values, a new world reading the preferences file, and
// scene 0 of the build list (or another menu file) after its first frame.
struct Launch {
    explicit Launch(const std::filesystem::path& preferences, const std::filesystem::path& menu = {}) {
        // The order matters: values left by an earlier launch in this process are cleared before
        // the scene loads, and the preferences are open by then, so the menu's components find the
        // stored answers when they start. The single step lets the first frame run before a test
        // looks at the popup.
        hideout::ResetAllStatics();
        EXPECT_TRUE(world.preferences().Open(preferences, world.log()).ok());
        const engine::Status loaded = menu.empty() ? world.LoadSceneByIndex(0) : world.LoadScene(menu);
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        world.Step(1.0f / 60);
    }

    engine::World world;
};

class MenuTest : public ::testing::Test {
protected:
    // Lies in the test's own temporary folder and does not exist until a launch writes it, so the
    // first launch of a test has no stored answer.
    std::filesystem::path PreferencesFile() const { return folder.path() / "preferences.json"; }

    testing_support::TempFolder folder;
};

TEST_F(MenuTest, TheMenuLoadsAndRunsWithoutAWarningOrError) {
    Launch launch(PreferencesFile());
    launch.world.RunFor(1, 1.0f / 60);
    // Looks at the level of the logged lines, so a single warning from loading or from the 61
    // frames run is enough to fail, and its text is printed.
    for (const auto& line : launch.world.log().Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

// A consent button and the number its click leaves in the preferences: 1 for accepting, 2 for
// denying.
struct ConsentAnswer {
    const char* button;
    int stored;
};

TEST_F(MenuTest, TheFirstLaunchAsksForConsentAndAnAnsweredQuestionIsNotAskedAgain) {
    const ConsentAnswer answers[] = {{"Consent Accept Button", 1}, {"Consent Deny Button", 2}};
    for (const ConsentAnswer& answer : answers) {
        SCOPED_TRACE(answer.button);
        // Without this the second button would start with the first one's answer stored, and the
        // popup would not open. Removing a file that is not there is no error, which covers the
        // first pass.
        std::filesystem::remove(PreferencesFile());
        {
            // The inner block ends this launch before the next one begins, so the answer can reach
            // the second world only through the preferences file.
            Launch first(PreferencesFile());
            ASSERT_TRUE(PopupShown(first.world));
            Click(first.world, answer.button);
            EXPECT_FALSE(PopupShown(first.world));
            first.world.RunFor(1, 1.0f / 60);
            EXPECT_FALSE(PopupShown(first.world)) << "the popup came back by itself";
        }
        Launch again(PreferencesFile());
        EXPECT_FALSE(PopupShown(again.world));
        EXPECT_EQ(again.world.preferences().GetInt("UserConsent"), answer.stored);
        EXPECT_EQ(again.world.preferences().GetInt("CcpaConsent"), answer.stored);
    }
}

TEST_F(MenuTest, PrivacySettingsReopensTheAnsweredQuestionAndANewAnswerReplacesTheOld) {
    {
        Launch first(PreferencesFile());
        Click(first.world, "Consent Accept Button");
    }
    Launch again(PreferencesFile());
    // Once answered, the popup starts hidden and its buttons cannot be found by name, so it has to
    // be reopened before Deny can be clicked.
    Click(again.world, "Privacy Button");
    ASSERT_TRUE(PopupShown(again.world));
    Click(again.world, "Consent Deny Button");
    EXPECT_FALSE(PopupShown(again.world));
    EXPECT_EQ(again.world.preferences().GetInt("UserConsent"), 2);
    EXPECT_EQ(again.world.preferences().GetInt("CcpaConsent"), 2);
}

// Reopened, the popup marks the answer stored now under its button; a new answer moves the mark.
TEST_F(MenuTest, ThePrivacySettingsShowTheStoredAnswerAndChangeIt) {
    // The pair is the accepted mark, then the denied one.
    const auto marks = [](engine::World& world) {
        const auto* consent = world.scene().FindObjectOfType<game::MorvGdpr>();
        return std::pair{consent->AcceptedChoice->activeSelf(), consent->DeniedChoice->activeSelf()};
    };
    {
        Launch first(PreferencesFile());
        EXPECT_EQ(marks(first.world), std::pair(false, false)) << "never answered: no mark";
        Click(first.world, "Consent Deny Button");
    }
    Launch again(PreferencesFile());
    Click(again.world, "Privacy Button");
    ASSERT_TRUE(PopupShown(again.world));
    EXPECT_EQ(marks(again.world), std::pair(false, true)) << "the refusal stored";
    Click(again.world, "Consent Accept Button");
    // Reopened within the same launch, so the mark has to follow the answer just given and not the
    // one read at the start.
    Click(again.world, "Privacy Button");
    EXPECT_EQ(marks(again.world), std::pair(true, false));
    EXPECT_EQ(again.world.preferences().GetInt("UserConsent"), 1);
    EXPECT_EQ(again.world.preferences().GetInt("CcpaConsent"), 1);
}

struct PrivacyAddress {
    std::string url;
    bool opens;
};

TEST_F(MenuTest, ThePrivacyLinkOpensOnlyHttpAndHttpsAddressesInTheBrowser) {
    const std::string menu = ReadFile(kMenu);
    const std::string shipped = std::string("\"PrivacyUrl\": \"") + kShippedPrivacyUrl + "\"";
    // The text must match to the letter, spacing included. Were it missing, find would return npos
    // and the replace below would throw, so the test stops here with a clearer message.
    ASSERT_NE(menu.find(shipped), std::string::npos) << "the shipped menu sets its privacy address";
    const PrivacyAddress cases[] = {
        {kShippedPrivacyUrl, true},
        {"http://hideout-game.example/privacy", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://hideout-game.example/privacy", false},
        {"https://", false},
        {"https://-n evil", false},
        {"", false},
    };
    for (const PrivacyAddress& address : cases) {
        SCOPED_TRACE(address.url);
        std::string copy = menu;
        // The address goes into the JSON text unescaped, which works because no case holds a quote
        // or a backslash; a new one that does would need escaping.
        copy.replace(copy.find(shipped), shipped.size(), "\"PrivacyUrl\": \"" + address.url + "\"");
        // The preferences go too, so the consent popup is open on each pass, as the last check
        // requires.
        std::filesystem::remove(PreferencesFile());
        Launch launch(PreferencesFile(), folder.Write("menu.json", copy));
        Click(launch.world, "Privacy Policy Link");
        int errors = 0;
        for (const auto& line : launch.world.log().Lines()) {
            // The comparison adds 1 for an error line and 0 for others. A refused address must log
            // exactly one error, an opened one none.
            errors += line.level == engine::LogLevel::Error;
        }
        EXPECT_EQ(launch.world.browser().lastOpened(), address.opens ? address.url : "");
        EXPECT_EQ(errors, address.opens ? 0 : 1);
        EXPECT_TRUE(PopupShown(launch.world)) << "following the link leaves the question open";
    }
}

TEST_F(MenuTest, HardAndDarkModeCarryIntoTheLevelAndBackToTheMenu) {
    Launch launch(PreferencesFile());
    engine::World& world = launch.world;
    EXPECT_EQ(WidgetOn<engine::Dropdown>(world, "Difficulty").value(), 1);
    EXPECT_FALSE(WidgetOn<engine::Toggle>(world, "Dark Mode").isOn());
    WidgetOn<engine::Dropdown>(world, "Difficulty").SetValue(2);
    WidgetOn<engine::Toggle>(world, "Dark Mode").SetIsOn(true);
    // One frame passes between the changes and the click on Start.
    world.Step(1.0f / 60);
    Click(world, "Start Button");
    world.RunFor(0.5f, 1.0f / 60);

    // Half a second is 30 frames, enough for the level to replace the menu.
    ASSERT_EQ(world.scene().buildIndex(), 1);
    // Option 2, the third, stands for a difficulty of 1.5, and dark mode shows in the level as
    // fog.
    EXPECT_FLOAT_EQ(Mindrel::BaseState::difficulty, 1.5f);
    EXPECT_TRUE(engine::RenderSettings::Of(world.scene()).fog);
    game::MorvMenuManager* level = game::MorvMenuManager::Instance();
    ASSERT_NE(level, nullptr);
    level->GotoMainMenu();
    world.RunFor(0.5f, 1.0f / 60);

    ASSERT_EQ(world.scene().buildIndex(), 0);
    // The menu has been loaded anew, so its widgets are looked up again by name, and their values
    // must come from what the game kept, as the scene's own defaults are 1 and off.
    EXPECT_EQ(WidgetOn<engine::Dropdown>(world, "Difficulty").value(), 2);
    EXPECT_TRUE(WidgetOn<engine::Toggle>(world, "Dark Mode").isOn());
    EXPECT_FLOAT_EQ(Mindrel::BaseState::difficulty, 1.5f);
}

TEST_F(MenuTest, StartRunsTheMenuAdvertMomentAndLoadsTheLevel) {
    Launch launch(PreferencesFile());
    engine::World& world = launch.world;
    world.RunFor(3, 1.0f / 60);  // long enough for the test network to fill an interstitial
    ASSERT_TRUE(ads::Mediation::Get().IsInterstitialAvailable());
    Click(world, "Start Button");
    // The count is kept class-wide, so an exact number can be expected only because Launch resets
    // such values first.
    EXPECT_EQ(game::MorvAdsController::Adsincrementmenu, 2);
    // Checked before the next step: the click itself shows the advert, and the level is there one
    // frame later.
    EXPECT_TRUE(ads::Mediation::Get().advertShowing());
    world.Step(1.0f / 60);
    EXPECT_EQ(world.scene().buildIndex(), 1);
    EXPECT_NE(game::MorvMenuManager::Instance(), nullptr);
}

TEST_F(MenuTest, QuitEndsTheRun) {
    Launch launch(PreferencesFile());
    EXPECT_FALSE(launch.world.quitRequested());
    // Quitting only raises the request, with no frame run after the click; the menu remains the
    // current scene.
    Click(launch.world, "Quit Button");
    EXPECT_TRUE(launch.world.quitRequested());
    EXPECT_EQ(launch.world.scene().buildIndex(), 0);
}

}  // namespace
