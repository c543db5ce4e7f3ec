// Captions of the sounds that matter: a line for each sound with a caption that reaches the player's ears,
// with the side it comes from, once however many sources make it, lingering a moment after it stops.
#include <string>

#include <gtest/gtest.h>

#include "app/settings/subtitles.h"
#include "engine/engine.h"
#include "support/test_world.h"

namespace {

// A listener at the origin looking along +Z (+X on its right) and captions switched on.
class SubtitlesTest : public testing_support::WorldTest {
protected:
    SubtitlesTest() {
        engine::SceneObject& ears = scene->Create("Camera");
        ears.SetTag("MainCamera");
        ears.AddComponent<engine::Camera>();
        subtitles = &app::Subtitles::Create(world.persistentScene());
        subtitles->SwitchOn(true);
    }

    engine::AudioSource& Sound(const char* clip, glm::vec3 at, float spatialBlend = 1) {
        engine::SceneObject& object = scene->Create(clip);
        object.node().SetPosition(at);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = std::make_shared<const engine::AudioClip>(clip, 1, 100, std::vector<float>(100, 0.0f));
        source.playOnAwake = false;
        source.loop = true;
        source.spatialBlend = spatialBlend;
        source.maxDistance = 20;
        return source;
    }

    engine::Ref<app::Subtitles> subtitles;
};

struct CaptionCase {
    const char* clip;
    glm::vec3 at;
    float spatialBlend;
    const char* line;  // empty: none
};

TEST_F(SubtitlesTest, ASoundThatMattersIsCaptionedWithItsSide) {
    const CaptionCase cases[] = {
        {"enemy_step_2", {-5, 0, 1}, 1, "[footsteps, left]"},
        {"enemy_step_3", {5, 0, 0}, 1, "[footsteps, right]"},
        {"door_open", {0, 0, 6}, 1, "[door creaks, ahead]"},
        {"enemy_growl", {0.5f, 0, -4}, 1, "[growling, behind]"},
        {"heartbeat", {-5, 0, 0}, 0, "[heartbeat]"},
        {"enemy_step_1", {0, 0, 30}, 1, ""},  // beyond its reach
        {"clock_tick", {1, 0, 1}, 1, ""},     // a sound that does not matter
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.clip);
        engine::AudioSource& source = Sound(c.clip, c.at, c.spatialBlend);
        source.Play();
        Frames(1);
        EXPECT_EQ(subtitles->text(), c.line);
        source.Stop();
        Frames(static_cast<int>(app::Subtitles::kLingerSeconds * 60) + 2);
        EXPECT_EQ(subtitles->text(), "") << "gone once the sound has stopped a moment";
    }
}

TEST_F(SubtitlesTest, OneLinePerSoundAndSideLingeringAMomentAndNoneWhileSwitchedOff) {
    engine::AudioSource& first = Sound("enemy_step_1", {-4, 0, 0});
    engine::AudioSource& second = Sound("enemy_step_4", {-6, 0, 2});
    engine::AudioSource& door = Sound("door_locked", {3, 0, 0});
    first.Play();
    second.Play();
    door.Play();
    Frames(1);
    EXPECT_EQ(subtitles->text(), "[footsteps, left]\n[door rattles, locked, right]");
    first.Stop();
    second.Stop();
    Frames(30);
    EXPECT_EQ(subtitles->text(), "[footsteps, left]\n[door rattles, locked, right]")
        << "steps read as one line";
    Frames(70);
    EXPECT_EQ(subtitles->text(), "[door rattles, locked, right]");
    subtitles->SwitchOn(false);
    Frames(1);
    EXPECT_EQ(subtitles->text(), "");
}

}  // namespace
