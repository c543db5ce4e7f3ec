// Single-instance components: the last of a kind to wake holds its class's Instance slot; a second one in
// the same scene (a copied managers object) is one error line naming both objects.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_menu_manager.h"
#include "kit/hud.h"
#include "support/test_world.h"
#include "touch/touch_controls.h"

namespace {

// Drives both the scene text and the expectations: each entry puts two components in the scene and
// calls for one error line.
const char* const kSingleInstanceTypes[] = {
    "game.MorvMenuManager",
    "game.MorvAiManager",
    "game.MorvAudioManager",
    "game.MorvAdsController",
    "game.MorvSettings",
    "game.MorvTeleportManager",
    "kit.InputManager",
    "kit.InteractionManager",
    "kit.Hud",
    "kit.Player",
    "touch.TouchControls",
};

class SingleInstanceTest : public testing_support::WorldTest {
protected:
    // The temporary folder is a member, so it is already constructed when this body passes its
    // path to the world.
    SingleInstanceTest() { world.SetDataFolder(data.path()); }

    // A scene whose managers object was copied: every single-instance component twice.
    std::filesystem::path CopiedManagers() const {
        std::string components;
        for (const char* type : kSingleInstanceTypes) {
            // The separator is left out before the first entry only, since a leading comma would
            // make the JSON array invalid.
            components += std::string(components.empty() ? "" : ", ") + "{\"type\": \"" + type + "\"}";
        }
        // This text closes the object but doesn't open it; the caller supplies the brace and the
        // name, so both objects share one component list.
        const std::string object = "\"components\": [" + components + "]}";
        return data.Write("scenes/copied.json", "{\"objects\": [{\"name\": \"Managers\", " + object +
                                                    ", {\"name\": \"Managers (2)\", " + object + "]}");
    }

    testing_support::TempFolder data;
};

TEST_F(SingleInstanceTest, ASecondOneInTheSceneIsOneErrorLineAndTheLastToWakeWins) {
    ASSERT_TRUE(world.LoadScene(CopiedManagers()).ok());
    for (const char* type : kSingleInstanceTypes) {
        EXPECT_TRUE(world.log().Contains(
            engine::LogLevel::Error, std::string("Two ") + type +
                                         " in one scene, on \"Managers\" and \"Managers (2)\": the one on "
                                         "\"Managers (2)\", woken last, is used"))
            << type;
    }
    // The exact total rules out extra lines: 11 types woken twice give 11 errors, not 22.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), std::size(kSingleInstanceTypes));
    // The log only says which one is used; these checks read the slots themselves for four of the
    // types.
    EXPECT_EQ(game::MorvMenuManager::Instance()->object().name(), "Managers (2)");
    EXPECT_EQ(game::MorvAdsController::Instance()->object().name(), "Managers (2)");
    EXPECT_EQ(kit::Hud::Instance()->object().name(), "Managers (2)");
    EXPECT_EQ(touch::TouchControls::Instance()->object().name(), "Managers (2)");
}

TEST_F(SingleInstanceTest, TheOneOfTheSceneBeforeIsNoSecond) {
    const auto file = data.Write("scenes/one.json", R"({"objects": [{"name": "Managers", "components": [
        {"type": "game.MorvMenuManager"}, {"type": "kit.Hud"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    // Loading the same file again wakes a second instance of each class, but in a new scene, so it
    // must not count as a duplicate.
    ASSERT_TRUE(world.LoadScene(file).ok());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
    // Comparing addresses shows that the slot moved on to the current scene's component.
    EXPECT_EQ(&game::MorvMenuManager::Instance()->scene(), &world.scene());
}

}  // namespace
