// The window under a display (Xvfb with Mesa's software GL where there is none): `hideout --screenshot`
// pictures of small scenes made here and of the shipped menu, checked where the scenes put things.
// Skipped, saying why, where no OpenGL 3.3 context can be had.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/bot/bot.h"
#include "app/headless.h"
#include "app/window/ui_view.h"
#include "app/window_shots.h"
#include "engine/media/widgets.h"
#include "engine/world.h"
#include "register_all_types.h"
#include "support/png_header.h"
#include "touch/touch_button.h"

namespace {

using namespace window_shots;

// A screenshot that cannot be written whole fails the run with one line and leaves what was there.
TEST_F(WindowScreenshots, AScreenshotIsWrittenWholeOrNotAtAll) {
    const std::string scene = WriteScene("boxes", {kCamera, kBoxes});
    const fs::path pipe = folder_ / "pipe.png", kept = folder_ / "kept.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Ran intoPipe = Launch(scene, pipe, "", "", 0.1f);
    if (!skipped_.empty()) {
        GTEST_SKIP() << skipped_;
    }
    EXPECT_EQ(intoPipe.code, 1) << intoPipe.output;
    EXPECT_NE(intoPipe.output.find("hideout: could not write the screenshot (" + pipe.string() +
                                   ": not a regular file (a device, pipe or socket))\n"),
              std::string::npos)
        << intoPipe.output;

    // A disk that fills part-way, played by a limit of 1 KB on the files the run writes.
    std::ofstream(kept) << "the picture before";
    const Ran full = Launch(scene, kept, "", "", 0.1f, "trap '' XFSZ; ulimit -f 2;");
    EXPECT_EQ(full.code, 1) << full.output;
    EXPECT_NE(full.output.find("hideout: could not write the screenshot (" + kept.string() +
                               ": write failed (File too large))"),
              std::string::npos)
        << full.output;
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the picture before");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 5)
        << "scenes, scenes.json, the pipe, the kept picture and the run's log; no temporary file";
}

TEST_F(WindowScreenshots, FogDarkensTheDistanceInDarkMode) {
    SHOOT_OR_SKIP(clear, WriteScene("clear", {kCamera, kBoxes, Fog(false)}));
    SHOOT_OR_SKIP(dark, WriteScene("dark", {kCamera, kBoxes, Fog(true)}));
    const float farClear = clear.Brightness(655, 345, 690, 375),
                farDark = dark.Brightness(655, 345, 690, 375);
    const float nearDark = dark.Brightness(395, 345, 420, 375);
    EXPECT_GT(farClear, 0.2f) << "the far box is lit when there is no fog";
    EXPECT_LT(farDark, farClear * 0.3f) << "fog swallows the far box";
    EXPECT_GT(nearDark, farDark * 3) << "the near box shows through the fog";
}

// A walkable floor under the camera, below the boxes, in the dark.
const char* const kFloor =
    R"({"id": "floor", "name": "Floor", "navigationStatic": true, "position": [0, -0.5, 10],
     "components": [{"type": "BoxCollider", "size": [12, 1, 24]},
                    {"type": "MeshRenderer", "material": {"color": [0.1, 0.1, 0.1, 1]}}]})";

TEST_F(WindowScreenshots, DebugViewAddsItsOverlay) {
    const std::string scene = WriteScene(
        "volume",
        {kCamera, kBoxes, kFloor, Fog(false), R"({"id": "volume", "name": "Volume", "position": [0, 1, 10],
          "components": [{"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}]})"});
    const auto greenLine = [](glm::vec3 c) { return c.y > 0.6f && c.y > c.x + 0.3f && c.y > c.z + 0.2f; };
    const auto navBlue = [](glm::vec3 c) { return c.z > 0.25f && c.z > c.x + 0.12f && c.z > c.y + 0.04f; };
    SHOOT_OR_SKIP(plain, scene);
    SHOOT_OR_SKIP(debug, scene, "--debug-view");
    EXPECT_EQ(plain.CountWhere(greenLine), 0);
    EXPECT_GT(debug.CountWhere(greenLine), 200) << "the trigger volume's outline is drawn";
    EXPECT_GT(debug.Brightness(0, 0, 400, 30), plain.Brightness(0, 0, 400, 30)) << "the timing bar is drawn";
    // The floor fills the lower half of the picture; its navigation mesh shows over it in blue.
    EXPECT_LT(plain.CountWhere(navBlue), 100);
    EXPECT_GT(debug.CountWhere(navBlue), 4000) << "the navigation mesh is drawn over the floor";
    EXPECT_LT(debug.Brightness(600, 80, 680, 120), 0.1f) << "and nowhere above it";
}

TEST_F(WindowScreenshots, SceneLightsColourWhatTheyReach) {
    // A red bulb just in front of the far box, far out of reach of the near one; a moon over both.
    const char* const redBulb = R"({"id": "bulb", "name": "Bulb", "position": [1.5, 1, 27.5],
         "components": [{"type": "Light", "color": [1, 0, 0, 1], "intensity": 2, "range": 6}]})";
    const char* const moon = R"({"id": "moon", "name": "Moon", "rotation": [40, 20, 0],
         "components": [{"type": "Light", "kind": "Directional", "intensity": 0.3}]})";
    SHOOT_OR_SKIP(moonlit, WriteScene("moonlit", {kCamera, kBoxes, Fog(false), moon}));
    SHOOT_OR_SKIP(bulb, WriteScene("bulb", {kCamera, kBoxes, Fog(false), moon, redBulb}));
    const glm::vec3 farMoonlit = moonlit.Mean(655, 345, 690, 375), farBulb = bulb.Mean(655, 345, 690, 375);
    EXPECT_LT(std::abs(farMoonlit.x - farMoonlit.y), 0.1f) << "the moon lights a white box white";
    EXPECT_GT(farBulb.x, farBulb.y + 0.2f) << "the bulb lights the far box red";
    const glm::vec3 nearMoonlit = moonlit.Mean(395, 345, 420, 375), nearBulb = bulb.Mean(395, 345, 420, 375);
    EXPECT_LT(nearBulb.x - nearBulb.y, 0.05f) << "the near box is beyond the bulb's range";
    EXPECT_LT(glm::length(nearBulb - nearMoonlit), 0.1f);
}

TEST_F(WindowScreenshots, TouchButtonIsDrawnWhereTheSceneLaysItOut) {
    // Bottom right, 200 × 100 canvas units at 1080 high: 133 × 67 pixels at 720, 67 pixels from the corner.
    const std::string scene = WriteScene(
        "touch",
        {kCamera, R"({"id": "canvas", "name": "Canvas", "components": [{"type": "touch.TouchControls"},
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
        {"id": "jump", "name": "Jump", "parent": "canvas", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-100, 100], "sizeDelta": [200, 100]},
          {"type": "Image", "color": [1, 0, 0, 1]}, {"type": "touch.TouchButton", "buttonName": "Jump"}]})"});
    SHOOT_OR_SKIP(shot, scene, "--touch-controls shown");
    const glm::vec3 inside =
        shot.Mean(kWidth - 67 - 120, kHeight - 67 - 55, kWidth - 67 - 13, kHeight - 67 - 12);
    EXPECT_GT(inside.x, 0.8f);
    EXPECT_LT(inside.y, 0.2f);
    const glm::vec3 beside = shot.Mean(kWidth - 60, kHeight - 60, kWidth - 10, kHeight - 10);
    EXPECT_LT(beside.x, 0.2f) << "nothing red outside the button's rectangle";
    // Without a touch screen, and unless the setting forces them, the touch controls are not drawn.
    SHOOT_OR_SKIP(desktop, scene);
    EXPECT_LT(desktop.Mean(kWidth - 67 - 120, kHeight - 67 - 55, kWidth - 67 - 13, kHeight - 67 - 12).x,
              0.2f);
}

TEST_F(WindowScreenshots, APictureTooLargeOrNamedWithControlCharactersIsOneEscapedLine) {
    fs::create_directories(folder_ / "sprites");
    std::ofstream(folder_ / "sprites" / "huge.png", std::ios::binary)
        << pictures_testing::PngHeader(12000, 12000);
    const std::string scene = WriteScene(
        "pictures", {kCamera, R"({"id": "huge", "name": "Huge", "components": [{"type": "RectTransform"},
                       {"type": "Image", "sprite": "huge"}]},
                     {"id": "odd", "name": "Odd", "components": [{"type": "RectTransform"},
                       {"type": "Image", "sprite": "odd\u001b[2J"}]})"});
    const Ran ran = Launch(scene, folder_ / "shot.png", "", "", 0.1f);
    if (!skipped_.empty()) {
        GTEST_SKIP() << skipped_;
    }
    EXPECT_EQ(ran.code, 0) << ran.output;
    EXPECT_NE(ran.output.find("hideout: picture not loaded (" + (folder_ / "sprites" / "huge.png").string() +
                              ": 12000 x 12000 pixels, more than 8192 on a side); drawn without it\n"),
              std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("hideout: picture not loaded (" + (folder_ / "sprites").string() +
                              "/odd\\x1b[2J.png: cannot open the file); drawn without it\n"),
              std::string::npos)
        << ran.output;
    EXPECT_EQ(ran.output.find('\x1b'), std::string::npos);
}

// The layout rectangle of a widget as the window computes it, in the screenshot's pixels (top-left origin).
glm::vec4 PixelRect(const engine::SceneObject& object) {
    const float scale = kHeight / app::kReferenceHeight;
    engine::Rect rect{{0, 0}, {kWidth / scale, app::kReferenceHeight}};
    std::vector<const engine::SceneObject*> chain;
    for (const engine::Node* node = &object.node(); node; node = node->parent()) {
        chain.insert(chain.begin(), &node->object());
    }
    for (const engine::SceneObject* link : chain) {
        if (const auto* layout = link->GetComponent<engine::RectTransform>()) {
            rect = layout->RectIn(rect);
        }
    }
    return {rect.position.x * scale, kHeight - (rect.position.y + rect.size.y) * scale,
            (rect.position.x + rect.size.x) * scale, kHeight - rect.position.y * scale};
}

TEST_F(WindowScreenshots, MainMenuShowsItsTitleWhereTheSceneHasIt) {
    hideout::RegisterAllTypes();
    engine::World world;
    world.SetDataFolder("data");
    ASSERT_TRUE(world.preferences().Open(folder_ / "menu_prefs.json", world.log()).ok());
    ASSERT_TRUE(world.LoadSceneByIndex(0).ok());
    const engine::Text* title = nullptr;
    for (const auto& object : world.scene().objects()) {
        const auto* text = object->GetComponent<engine::Text>();
        if (!title && text && object->activeInHierarchy() && text->fontSize >= 40) {
            title = text;
        }
    }
    ASSERT_NE(title, nullptr) << "the menu has a large title text";
    const glm::vec4 box = PixelRect(title->object());

    SHOOT_OR_SKIP(menu, "data/" + world.buildList().front(), "", "data");
    EXPECT_GT(menu.CountWhere([](glm::vec3 c) { return c.x + c.y + c.z > 0.3f; }), 2000) << "not blank";
    // Some pixels of the title's box take the title's colour.
    const glm::vec3 want(title->color);
    int matching = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.w); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.z); ++x) {
            matching += glm::length(menu.At(x, y) - want) < 0.15f ? 1 : 0;
        }
    }
    EXPECT_GT(matching, 50);
}

// The shipped main menu with the consent answered, and the settings file given `settings` (none: no file).
class MenuSettingsScreenshots : public WindowScreenshots {
protected:
    std::string Options(const char* settings, const std::string& presses = "") {
        std::ofstream(folder_ / "prefs.json") << R"({"UserConsent": 1, "CcpaConsent": 1})";
        const fs::path file = folder_ / "settings.json";
        fs::remove(file);
        if (settings) {
            std::ofstream(file) << settings;
        }
        return "--settings '" + file.string() + "'" + (presses.empty() ? "" : " --press " + presses);
    }
    static constexpr const char* kMenu = "data/scenes/menu.json";
};

// The settings screen's tabs sit 170 canvas units below the top, 300 apart about the middle: at 720 pixels
// high, 113 down and 200 apart about x 640.
constexpr int kTabY = 113;
bool TabRed(glm::vec3 c) {
    return c.x > 0.3f && c.x > 3 * c.y;
}

TEST_F(MenuSettingsScreenshots, KeysOpenTheSettingsFromTheMainMenuAndWorkThem) {
    // Start, the difficulty, dark mode, Settings, Enter: the screen on its Sound page.
    const std::string open = "Down,Down,Down,Down,Return";
    const auto tab = [](const Picture& shot, int x) {
        return shot.Mean(x - 60, kTabY - 16, x + 60, kTabY - 10);
    };
    SHOOT_OR_SKIP(sound, kMenu, Options("{}", open), "data", 2);
    EXPECT_TRUE(TabRed(tab(sound, 440))) << "the Sound page is shown";
    EXPECT_FALSE(TabRed(tab(sound, 640)));
    // The Sound tab, right to Picture, Enter.
    SHOOT_OR_SKIP(picture, kMenu, Options("{}", open + ",Down,Right,Return"), "data", 3);
    EXPECT_TRUE(TabRed(tab(picture, 640))) << "the Picture page is shown";
    EXPECT_FALSE(TabRed(tab(picture, 440)));

    SHOOT_OR_SKIP(closed, kMenu, Options("{}", open + ",Esc"), "data", 2);
    SHOOT_OR_SKIP(menu, kMenu, Options("{}"), "data", 1);
    EXPECT_LT(
        glm::length(closed.Mean(0, 0, kWidth - 1, kHeight - 1) - menu.Mean(0, 0, kWidth - 1, kHeight - 1)),
        0.01f)
        << "Esc leaves the screen for the menu as it was, but for the focus on Settings";
}

TEST_F(MenuSettingsScreenshots, TheFirstStartChecksTheBrightnessAndTheSettingsShapeThePicture) {
    SHOOT_OR_SKIP(first, kMenu, Options(nullptr), "data", 1);
    EXPECT_LT(first.Brightness(0, 400, 300, 719), 0.01f) << "the brightness check is black about its sign";
    const float sign = first.Brightness(585, 326, 600, 340);  // the eye beside its pupil
    EXPECT_GT(sign, 0.02f) << "the eye shows only just";
    EXPECT_LT(sign, 0.06f);

    SHOOT_OR_SKIP(plain, kMenu, Options("{}"), "data", 1);
    SHOOT_OR_SKIP(bright, kMenu, Options(R"({"brightness": 2})"), "data", 1);
    const float dark = plain.Brightness(0, 600, 200, 719), lifted = bright.Brightness(0, 600, 200, 719);
    EXPECT_GT(lifted, dark * 3) << "a gamma of 2 lifts the menu's dark backdrop";

    const Picture small = Shoot(kMenu, Options(R"({"resolution": [1024, 576]})"), "data", 1);
    if (!skipped_.empty()) {
        GTEST_SKIP() << skipped_;
    }
    EXPECT_EQ(small.width, 1024);
    EXPECT_EQ(small.height, 576);
}

// Whether the pixel is the grey-white of an icon's rim and glyph (unlike the lit walls, which are warm).
bool IconWhite(glm::vec3 c) {
    const float low = std::min({c.x, c.y, c.z}), high = std::max({c.x, c.y, c.z});
    return low > 0.5f && high - low < 0.1f;
}

// The share of the rectangle's pixels (x0, y0, x1, y1, top-left origin) that pass the test.
float ShareWhere(const Picture& picture, glm::vec4 box, bool (*test)(glm::vec3)) {
    int count = 0, all = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(picture.height, static_cast<int>(box.w));
         ++y) {
        for (int x = std::max(0, static_cast<int>(box.x));
             x < std::min(picture.width, static_cast<int>(box.z)); ++x) {
            count += test(picture.At(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<float>(count) / static_cast<float>(all) : 0;
}

struct BotRun {
    const char* name;
    app::BotMode mode;
    const char* flag;
};

class LevelScreenshots : public WindowScreenshots, public testing::WithParamInterface<BotRun> {
protected:
    // The game's data with a test network that fills no interstitial, so that no advert covers the level
    // while the bot plays (the rewarded video still fills).
    fs::path DataWithoutInterstitials() const {
        const fs::path data = folder_ / "data";
        fs::copy("data", data, fs::copy_options::recursive);
        std::ofstream(data / "ads.json") << R"({"rewarded": {"fills": true, "loadDelay": 2, "duration": 5}})";
        return data;
    }
    // The same run headless, frame for frame as the window steps it, to tell what is on screen at the end.
    void RunHeadless(const fs::path& data, float seconds, engine::World& world) const {
        hideout::RegisterAllTypes();
        hideout::ResetAllStatics();
        app::Options options;
        options.scene = (data / "scenes/level.json").string();
        options.dataFolder = data.string();
        options.preferences = (folder_ / "headless_prefs.json").string();
        std::ostringstream out, errors;
        ASSERT_TRUE(app::PrepareWorld(options, world, out, errors)) << errors.str();
        app::Hands hands;
        const std::unique_ptr<app::Driver> bot = app::MakeBot(
            GetParam().mode, [](const std::string&) {}, hands);
        const float perFrame = world.time().timeScale > 0 ? options.dt * world.time().timeScale : options.dt;
        const long frames = static_cast<long>(std::ceil(seconds / perFrame - 1e-4));
        for (long frame = 0; frame < frames; ++frame) {
            if (bot) {
                bot->Think(world);
            }
            world.Step(options.dt);
        }
    }
};

// After 2 s of play the notebook count is drawn where the scene has it, and each touch button is drawn
// exactly when the game shows it, where the scene lays it out.
TEST_P(LevelScreenshots, HudAndTouchButtonsAreDrawnWhereAndWhenTheSceneShowsThem) {
    constexpr float kSeconds = 2;
    const fs::path data = DataWithoutInterstitials();
    engine::World world(1);
    RunHeadless(data, kSeconds, world);
    if (HasFatalFailure()) {
        return;
    }
    SHOOT_OR_SKIP(shot, (data / "scenes/level.json").string(),
                  std::string("--touch-controls shown --bot ") + GetParam().flag, data.string(), kSeconds);
    EXPECT_GT(shot.CountWhere([](glm::vec3 c) { return c.x + c.y + c.z > 0.3f; }), 20000) << "not blank";

    const engine::Text* counter = nullptr;
    int shown = 0, hidden = 0;
    for (const auto& object : world.scene().objects()) {
        const auto* text = object->GetComponent<engine::Text>();
        if (text && text->text.rfind("Found NoteBook", 0) == 0) {
            counter = text;
        }
        if (!object->GetComponent<touch::TouchButton>() || !object->GetComponent<engine::Image>()) {
            continue;
        }
        const float share = ShareWhere(shot, PixelRect(*object), IconWhite);
        if (object->activeInHierarchy()) {
            ++shown;
            EXPECT_GT(share, 0.04f) << object->name() << " is shown: its icon is drawn in its rectangle";
        } else {
            ++hidden;
            EXPECT_LT(share, 0.01f) << object->name() << " is hidden: nothing of it is drawn";
        }
    }
    EXPECT_GT(shown + hidden, 5) << "the level has its touch buttons";
    ASSERT_NE(counter, nullptr) << "the level has its notebook count";
    ASSERT_TRUE(counter->object().activeInHierarchy());
    ASSERT_GT(std::min({counter->color.x, counter->color.y, counter->color.z}), 0.8f) << "written in white";
    EXPECT_GT(ShareWhere(shot, PixelRect(counter->object()), IconWhite), 0.01f)
        << "the count's letters are drawn";
}

INSTANTIATE_TEST_SUITE_P(Window, LevelScreenshots,
                         testing::Values(BotRun{"BotPlaysToWin", app::BotMode::Win, "win"},
                                         BotRun{"BotStandsIdle", app::BotMode::Idle, "idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
