/*
 * Drives the menu's difficulty dropdown and dark-mode toggle, then loads the level to check that
 * both choices arrive there through static state rather than through scene objects. A table-driven
 * suite covers the mapping from a stored factor back to a dropdown index. The last tests stay in
 * the level and check music switching and the crouch button's sprite. After changing a control,
 * the tests run a frame before reading its effect.
 */
#include "game/flow/morv_audio_manager.h"
#include "game/flow/morv_difficulty_manager.h"
#include "game/flow/morv_settings.h"

#include <gtest/gtest.h>

#include "agent/base_state.h"
#include "game/flow/flow_level.h"
#include "touch/button_sprite.h"

namespace flow_test {
namespace {

using game::MorvDifficultyManager;
using game::MorvSettings;

struct ReadBackCase {
    const char* name;
    float difficulty;
    int index;
};

class DifficultyReadBack : public testing::TestWithParam<ReadBackCase> {};

TEST_P(DifficultyReadBack, MapsTheFactorToTheDropdownIndex) {
    EXPECT_EQ(MorvDifficultyManager::DifficultyIndex(GetParam().difficulty), GetParam().index);
}

// Both ends of the middle band belong to index 1: 0.8 and 1.2 give 1, while 0.79 already gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, DifficultyReadBack,
                         testing::Values(ReadBackCase{"Easy", 0.5f, 0}, ReadBackCase{"JustBelow", 0.79f, 0},
                                         ReadBackCase{"LowEdge", 0.8f, 1}, ReadBackCase{"Normal", 1, 1},
                                         ReadBackCase{"HighEdge", 1.2f, 1}, ReadBackCase{"Hard", 1.5f, 2}),
                         [](const testing::TestParamInfo<ReadBackCase>& info) { return info.param.name; });

class Settings : public FlowTest {
protected:
    // A failed ASSERT here returns from this helper only, so the calling test carries on after a
    // failed load.
    void LoadMenu() {
        ASSERT_TRUE(world.LoadBuildList().ok());
        const engine::Status loaded = world.LoadSceneByIndex(0);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        Frames(1);
    }
    // Looked up afresh on each call, because loading another scene replaces the controls. The
    // object and its component must exist, as the pointer is dereferenced unchecked.
    engine::Dropdown& Difficulty() { return *Object("Difficulty").GetComponent<engine::Dropdown>(); }
    engine::Toggle& DarkMode() { return *Object("DarkMode").GetComponent<engine::Toggle>(); }
    bool Fog() { return engine::RenderSettings::Of(world.scene()).fog; }
};

TEST_F(Settings, AFreshApplicationShowsNormalWithoutFog) {
    LoadMenu();
    EXPECT_EQ(Difficulty().value(), 1);
    EXPECT_FALSE(DarkMode().isOn());
    EXPECT_FALSE(Fog());
    LoadLevel();
    EXPECT_FALSE(Fog());
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1);
}

TEST_F(Settings, TheChoicesFollowTheControlsAndReachTheLevel) {
    LoadMenu();
    Difficulty().SetValue(0);
    DarkMode().SetIsOn(true);
    Frames(1);
    EXPECT_EQ(Mindrel::BaseState::difficulty, 0.5f);
    EXPECT_TRUE(MorvSettings::IsFog);
    EXPECT_TRUE(Fog());
    Difficulty().SetValue(2);
    Frames(1);
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1.5f);

    LoadLevel();
    EXPECT_TRUE(Fog()) << "the level's settings apply dark mode when they wake";
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1.5f);
    // The reloaded menu has new controls, so index 2 and the ticked toggle come from state that
    // outlived the first menu.
    LoadMenu();
    EXPECT_EQ(Difficulty().value(), 2);
    EXPECT_TRUE(DarkMode().isOn());
}

TEST_F(Settings, ADifficultyManagerWithoutItsControlsReportsOnce) {
    LoadMenu();
    // The dropdown remains, so this is the half-wired case. Five frames must still give one error,
    // not five.
    world.scene().Destroy(Object("DarkMode"));
    Frames(5);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1) << "nothing is written from half the controls";
}

TEST_F(Settings, MusicPlaysOneTrackAtATimeOnOneSource) {
    LoadLevel();
    engine::SceneObject& flow = Object("Flow");
    const auto* source = flow.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "added by the first track";
    EXPECT_EQ(source->clip->name(), "level");
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());

    auto* music = game::MorvAudioManager::Instance();
    music->PlayMusic(1);
    EXPECT_EQ(source->clip->name(), "caught");
    EXPECT_FALSE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_FLOAT_EQ(source->pitch, 1.1f);
    music->PlayMusic(0);
    EXPECT_EQ(source->clip->name(), "level");
    // Counting the components shows that switching from track 0 to 1 and back reused the source
    // instead of adding another.
    std::vector<engine::AudioSource*> sources;
    flow.GetComponents(sources);
    EXPECT_EQ(sources.size(), 1u);

    // A rejected index logs one error and leaves the current clip in place.
    music->PlayMusic(2);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(source->clip->name(), "level");
}

TEST_F(Settings, TheCrouchButtonShowsTheCrouchState) {
    LoadLevel();
    auto* sprite = Object("CrouchButton").GetComponent<touch::ButtonSprite>();
    auto* settings = MorvSettings::Instance();
    settings->ChangeCrouchSprite(true);
    EXPECT_EQ(sprite->sprite().name, "sprites/crouch.png");
    Object("TouchControls").SetActive(false);
    settings->ChangeCrouchSprite(false);
    EXPECT_EQ(sprite->sprite().name, "sprites/stand.png") << "also while the controls are hidden";

    // The total of one error also shows that the two sprite changes above logged nothing.
    settings->CrouchBtn = nullptr;
    settings->ChangeCrouchSprite(true);
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
}  // namespace flow_test
