// What the level plays: nothing in its first second but its music and its rooms' loops; a hunt brings the
// heartbeat and the hunted layer, in step with the music, and they go when it ends; the enemies' voices
// follow their states; hiding and answering are heard where they happen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/engine.h"
#include "game/hiding/teleport.h"
#include "game/objectives/morv_questionning_manager.h"
#include "game/sound/hunt_music.h"
#include "kit/player.h"
#include "support/test_world.h"

namespace {

class LevelSoundTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.LoadScene("data/scenes/level.json").ok());
        Frames(1);
    }
    // The object of that name, active or not.
    engine::SceneObject& Named(const std::string& name) {
        for (const auto& object : world.scene().objects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        ADD_FAILURE() << "no object " << name;
        return *world.scene().objects().front();
    }
    engine::AudioSource& SourceOn(const std::string& object) {
        return *Named(object).GetComponent<engine::AudioSource>();
    }
    Mindrel::Mindrels& Brain(const std::string& enemy) {
        return *world.scene().Find(enemy)->GetComponent<Mindrel::Mindrels>();
    }
    std::string State(const std::string& enemy) { return Brain(enemy).currentState()->name; }
};

TEST_F(LevelSoundTest, InItsFirstSecondTheLevelPlaysOnlyItsMusicAndItsRoomsLoops) {
    std::vector<engine::AudioSource*> sources;
    std::vector<std::string> loops;
    for (int frame = 0; frame < 60; ++frame) {
        sources.clear();
        world.scene().FindObjectsOfType(sources);
        for (const engine::AudioSource* source : sources) {
            const bool ambience = source->object().name().ends_with("Ambience") && source->loop;
            if (source->isPlaying()) {
                EXPECT_TRUE(source->group == engine::AudioGroup::Music || ambience)
                    << source->object().name() << " plays at frame " << frame;
            }
        }
        Frames(1);
    }
    EXPECT_TRUE(SourceOn("Music").isPlaying());
    EXPECT_EQ(SourceOn("Music").clip->name(), "music_calm");
    EXPECT_TRUE(SourceOn("House Tone Ambience").isPlaying());
}

TEST_F(LevelSoundTest, AHuntBringsTheHeartbeatAndTheHuntedLayerInStepWithTheMusicAndTheyGoAfterIt) {
    world.scene().Find("Warden")->SetActive(false);
    auto* hunt = world.scene().FindObjectOfType<game::MorvHuntMusic>();
    engine::SceneObject* huntObject = world.scene().Find("Hunt Music");
    std::vector<engine::AudioSource*> layers;
    huntObject->GetComponents(layers);
    ASSERT_EQ(layers.size(), 2u);
    engine::AudioSource& heartbeat = *layers[0];
    engine::AudioSource& tension = *layers[1];
    EXPECT_FALSE(heartbeat.isPlaying());
    EXPECT_FLOAT_EQ(tension.volume, 0);
    EXPECT_NEAR(tension.timeSamples(), SourceOn("Music").timeSamples(), 1);

    // The Stalker, in the nursery some 12 m from the player at the start, is set on the player.
    Brain("Stalker").ChangeActiveStateByName("Seek");
    world.RunFor(1.5f, 1.0f / 60);
    EXPECT_GT(hunt->level(), 0.4f);
    EXPECT_TRUE(heartbeat.isPlaying());
    EXPECT_GT(heartbeat.volume, 0.2f);
    EXPECT_GT(heartbeat.pitch, 1.1f);
    EXPECT_GT(tension.volume, 0.15f);
    EXPECT_NEAR(tension.timeSamples(), SourceOn("Music").timeSamples(), 1);

    // It gives up the hunt; the hunt fades out behind it.
    Brain("Stalker").ChangeActiveStateByName("Patrol");
    Brain("Stalker").SetEnabled(false);  // and left where it stands
    world.scene().Find("Stalker")->GetComponent<engine::NavMeshAgent>()->ResetPath();
    world.RunFor(1, 1.0f / 60);
    EXPECT_GT(hunt->level(), 0);
    EXPECT_LT(hunt->level(), 0.9f);
    world.RunFor(4.1f, 1.0f / 60);
    EXPECT_EQ(hunt->level(), 0);
    EXPECT_FALSE(heartbeat.isPlaying());
    EXPECT_FLOAT_EQ(tension.volume, 0);
    EXPECT_TRUE(tension.isPlaying());  // silent, still in step with the music
}

TEST_F(LevelSoundTest, AnEnemyBreathesWhilePatrollingGrowlsWhileSeekingAndStingsAsItAttacks) {
    engine::AudioSource& breath = SourceOn("Stalker Breath");
    engine::AudioSource& growl = SourceOn("Stalker Growl");
    engine::AudioSource& sting = SourceOn("Stalker");
    EXPECT_FALSE(breath.isPlaying());
    EXPECT_FALSE(growl.isPlaying());

    Brain("Stalker").ChangeActiveStateByName("Patrol");
    world.RunFor(1, 1.0f / 60);
    EXPECT_TRUE(breath.isPlaying());
    EXPECT_FALSE(growl.isPlaying());

    Brain("Stalker").ChangeActiveStateByName("Seek");
    world.RunFor(1, 1.0f / 60);
    EXPECT_TRUE(growl.isPlaying());
    EXPECT_FALSE(breath.isPlaying());

    // Set on the player from 3 m away, it reaches striking distance and attacks.
    ASSERT_TRUE(world.scene().Find("Stalker")->GetComponent<engine::NavMeshAgent>()->Warp({12.5f, 0, 5}));
    for (int frame = 0; frame < 3 * 60 && State("Stalker") != "Attack"; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(State("Stalker"), "Attack");
    Frames(1);
    EXPECT_EQ(sting.cueCount(), 1u);
    EXPECT_TRUE(sting.isPlaying());
    EXPECT_EQ(sting.clip->name(), "enemy_attack");
}

TEST_F(LevelSoundTest, HidingSoundsTheWardrobesDoorsAndAnAnswerItsVerdict) {
    kit::Player::Instance()->node().SetPosition(
        world.scene().Find("Bedroom Wardrobe Hide")->node().position());
    Frames(2);
    auto* teleport = game::MorvTeleportManager::Instance();
    ASSERT_TRUE(teleport->MoveSound);
    EXPECT_EQ(teleport->MoveSound->clip->name(), "hide");
    teleport->Hide();
    EXPECT_TRUE(teleport->MoveSound->isPlaying());

    Named("Question Board").SetActive(true);
    auto* board = Named("Question Board").GetComponent<game::MorvQuestionningManager>();
    board->EnterText("GREY");
    board->ValidateAnswer();
    EXPECT_TRUE(board->FalseSound->isPlaying());
    EXPECT_FALSE(board->CorrectSound->isPlaying());
}

}  // namespace
