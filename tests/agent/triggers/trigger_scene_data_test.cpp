// The triggers as scene data: each made by its full name, with its display name, the abstract bases not
// made at all, and their fields and enumerations read from a scene file.
#include <string>

#include <gtest/gtest.h>

#include "agent/agent.h"
#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;

// The full name is the key in the type registry. The display name need not be unique, since two
// pairs of rows share one, and for ItemCountTrigger and CheckVariableTrigger it is the full name
// itself.
struct NameCase {
    const char* fullName;
    const char* displayName;
};

class TriggerNameTest : public testing_support::WorldTest, public testing::WithParamInterface<NameCase> {};

// Goes the way scene data does, from a name to a type to a component, without naming the C++
// class, so a trigger missing from the registry fails here even though it compiles.
TEST_P(TriggerNameTest, EveryTriggerIsRegisteredWithItsDisplayName) {
    const NameCase& c = GetParam();
    const engine::TypeInfo* type = engine::Types().Find(c.fullName);
    // Stops the test here, since the next line dereferences the type.
    ASSERT_NE(type, nullptr) << c.fullName;
    // AddComponent with a type description does not give back the concrete class, so the cast also
    // proves that the registered type derives from BaseTrigger; it gives null otherwise.
    auto* trigger = dynamic_cast<Mindrel::BaseTrigger*>(scene->Create("Holder").AddComponent(*type));
    ASSERT_NE(trigger, nullptr) << c.fullName;
    EXPECT_EQ(trigger->GetDisplayName(), c.displayName);
}

// The naming function drops the first 8 characters, "Mindrel.", which turns "Mindrel.TimerTrigger"
// into "TimerTrigger". GoogleTest refuses a dot in a case name and needs the names to be unique,
// so a new row must carry the same prefix and a full name of its own.
INSTANTIATE_TEST_SUITE_P(
    Names, TriggerNameTest,
    testing::Values(
        NameCase{"Mindrel.WithinDistanceTrigger", "Within Distance"},
        NameCase{"Mindrel.BeyondDistanceTrigger", "Beyond Distance"},
        NameCase{"Mindrel.LineOfSightTrigger", "Line Of Sight"},
        NameCase{"Mindrel.NoPlayerInSightTrigger", "No Player In Sight"},
        NameCase{"Mindrel.CustomNoPlayerInSightTrigger", "No Player In Sight"},
        NameCase{"Mindrel.SpeedExceededTrigger", "Speed Exceeded"}, NameCase{"Mindrel.TimerTrigger", "Timer"},
        NameCase{"Mindrel.HighHealthTrigger", "High Health"},
        NameCase{"Mindrel.LowHealthTrigger", "Low Health"}, NameCase{"Mindrel.IsAliveTrigger", "Is Alive"},
        NameCase{"Mindrel.IsOnOffMeshLinkTrigger", "Is On Off Mesh Link"},
        NameCase{"Mindrel.ItemCountTrigger", "Mindrel.ItemCountTrigger"},
        NameCase{"Mindrel.CheckVariableTrigger", "Mindrel.CheckVariableTrigger"},
        NameCase{"Mindrel.CurrentStateTrigger", "Current State"},
        NameCase{"Mindrel.KeyDownTrigger", "Key Down"}, NameCase{"Mindrel.KeyUpTrigger", "Key Up"},
        NameCase{"Mindrel.GroupTrigger", "Group"}, NameCase{"Mindrel.InSameLayerTrigger", "In Same Layer"},
        NameCase{"Mindrel.PathReachableTrigger", "Path Status"},
        NameCase{"Mindrel.TriggerSkeleton", "Skeleton"}, NameCase{"Mindrel.AudioTrigger", "Audio Trigger"},
        NameCase{"Mindrel.InPlayerViewTrigger", "In Player View"},
        NameCase{"Mindrel.IsObstructedFromPlayers", "Is Obstructed From Players"},
        NameCase{"Mindrel.MultiPlayerLineOfSightTrigger", "Line Of Sight"},
        NameCase{"Mindrel.GoToRandomStateTrigger", "Go To Random State"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.fullName).substr(8); });

// The bases are still found in the registry by name; it is isComponent() that tells them from
// types an object can hold. A lookup that succeeds is therefore not enough to create a component.
TEST(TriggerTypes, TheAbstractBasesHaveNoFactory) {
    for (const char* name : {"Mindrel.DistanceTrigger", "Mindrel.HealthTrigger"}) {
        const engine::TypeInfo* type = engine::Types().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->isComponent()) << name;
    }
}

// Loads scenes from text written by the test, then reads the components back through their C++
// fields, so that the key in the file and the member in the class are checked against each other.
class TriggerSceneTest : public testing_support::WorldTest {
protected:
    // The temporary folder is a member, so it is already made when this body runs and its path can
    // be given to the world.
    TriggerSceneTest() { world.SetDataFolder(data.path()); }
    // Returns the status unchecked, because one test needs the load to succeed and another needs
    // it to fail.
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/test.json", text));
    }
    // T alone picks the component on the "States" object; the name serves only to label a failure.
    template <class T>
    T& Get(const char* name) {
        T* found = world.scene().Find("States")->GetComponent<T>();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    TempFolder data;
};

// One object carries the seek state and all the triggers, so each component can be fetched by type
// alone. The values are chosen to be recognisable when read back, and each check below covers a
// key in the text.
TEST_F(TriggerSceneTest, FieldsAndEnumerationsComeFromTheSceneFile) {
    // References use object ids: "states:Mindrel.SeekState" also names the component, while a bare
    // "states" leaves that choice to the type of the field. The enemy refers to "states" before
    // that object is listed, and the load must still succeed. Keys must match the members letter
    // for letter, "ureachableThreshold" included.
    const engine::Status status = Load(R"({
      "objects": [
        {"id": "enemy", "name": "Enemy",
         "components": [{"type": "Mindrel.Mindrels", "states": ["states:Mindrel.SeekState"]}]},
        {"id": "states", "name": "States", "parent": "enemy",
         "components": [
           {"type": "Mindrel.SeekState", "name": "Seek"},
           {"type": "Mindrel.BeyondDistanceTrigger", "distanceThreshold": 4, "negotiationMode": "Any",
            "transitionState": "states:Mindrel.SeekState", "invertResult": true},
           {"type": "Mindrel.NoPlayerInSightTrigger", "triggerAfterTime": 2.5},
           {"type": "Mindrel.SpeedExceededTrigger", "speedThreshold": 3, "maxDistanceFromAI": 6,
            "setTransformAsSeekTarget": true, "seekState": "states"},
           {"type": "Mindrel.TimerTrigger", "duration": 3, "plusOrMinusDuration": 0.5,
            "timerResetMode": "WhenTriggered"},
           {"type": "Mindrel.LowHealthTrigger", "healthThreshold": 20},
           {"type": "Mindrel.PathReachableTrigger", "ureachableThreshold": 0.3, "ignoreYPosition": false},
           {"type": "Mindrel.ItemCountTrigger", "comparisonCondition": "EqualTo", "itemCount": 2},
           {"type": "Mindrel.CheckVariableTrigger", "varIndex": 1, "checkCondition": "GreaterThan",
            "numValue": 5, "boolValue": true},
           {"type": "Mindrel.CurrentStateTrigger", "checkState": "states"},
           {"type": "Mindrel.KeyUpTrigger", "keycode": 113},
           {"type": "Mindrel.AudioTrigger", "audioCachePoint": "EveryFrame", "volumeTriggerLevel": 0.2,
            "setAudioTransformAsSeekTarget": true, "seekState": "states"},
           {"type": "Mindrel.InPlayerViewTrigger", "updateViewBounds": "StateChanged"},
           {"type": "Mindrel.IsObstructedFromPlayers", "maximumCheckDistance": 30},
           {"type": "Mindrel.MultiPlayerLineOfSightTrigger", "sightTransformOverride": "enemy"},
           {"type": "Mindrel.GoToRandomStateTrigger", "states": ["states", "states"], "weights": [0.25, 0.75]}
         ]}
      ]
    })");
    // The checks below read objects that the load makes, so a failed load ends the test here and
    // shows its message.
    ASSERT_TRUE(status.ok()) << status.message();
    auto& seek = Get<Mindrel::SeekState>("SeekState");
    // Find goes by the object's name, "Enemy", whereas references within the file go by its id,
    // "enemy".
    engine::Node& enemyNode = world.scene().Find("Enemy")->node();

    auto& beyond = Get<Mindrel::BeyondDistanceTrigger>("BeyondDistanceTrigger");
    EXPECT_EQ(beyond.distanceThreshold, 4);
    EXPECT_EQ(beyond.negotiationMode, Mindrel::DistanceNegotiation::Any);
    // Comparing addresses proves that the reference leads to the very component on the object, not
    // to a copy or another state.
    EXPECT_EQ(beyond.transitionState.get(), &seek);
    EXPECT_TRUE(beyond.invertResult);
    EXPECT_EQ(Get<Mindrel::NoPlayerInSightTrigger>("NoPlayerInSightTrigger").triggerAfterTime, 2.5f);
    auto& speed = Get<Mindrel::SpeedExceededTrigger>("SpeedExceededTrigger");
    EXPECT_EQ(speed.speedThreshold, 3);
    EXPECT_EQ(speed.maxDistanceFromAI, 6);
    EXPECT_TRUE(speed.setTransformAsSeekTarget);
    // The file gives only "states" here, so the SeekState was found from the type of the field.
    EXPECT_EQ(speed.seekState.get(), &seek);
    auto& timer = Get<Mindrel::TimerTrigger>("TimerTrigger");
    EXPECT_EQ(timer.duration, 3);
    EXPECT_EQ(timer.plusOrMinusDuration, 0.5f);
    EXPECT_EQ(timer.timerResetMode, Mindrel::ResetMode::WhenTriggered);
    EXPECT_EQ(Get<Mindrel::LowHealthTrigger>("LowHealthTrigger").healthThreshold, 20);
    auto& path = Get<Mindrel::PathReachableTrigger>("PathReachableTrigger");
    // 0.3 has no exact float, so this holds only if the number from the file rounds to the same
    // float as the literal.
    EXPECT_EQ(path.ureachableThreshold, 0.3f);
    EXPECT_FALSE(path.ignoreYPosition);
    auto& count = Get<Mindrel::ItemCountTrigger>("ItemCountTrigger");
    EXPECT_EQ(count.comparisonCondition, Mindrel::ItemCountTrigger::ComparisonCondition::EqualTo);
    EXPECT_EQ(count.itemCount, 2);
    auto& variable = Get<Mindrel::CheckVariableTrigger>("CheckVariableTrigger");
    EXPECT_EQ(variable.varIndex, 1);
    EXPECT_EQ(variable.checkCondition, Mindrel::CheckVariableTrigger::CheckCondition::GreaterThan);
    // The number and the boolean are both read, whichever of them the chosen condition uses.
    EXPECT_EQ(variable.numValue, 5);
    EXPECT_TRUE(variable.boolValue);
    EXPECT_EQ(Get<Mindrel::CurrentStateTrigger>("CurrentStateTrigger").checkState.get(), &seek);
    // The key is given as a number in the file, unlike the enumerations, which are given by name.
    EXPECT_EQ(Get<Mindrel::KeyUpTrigger>("KeyUpTrigger").keycode, 113);
    auto& audio = Get<Mindrel::AudioTrigger>("AudioTrigger");
    EXPECT_EQ(audio.audioCachePoint, Mindrel::CachePoint::EveryFrame);
    EXPECT_EQ(audio.volumeTriggerLevel, 0.2f);
    EXPECT_TRUE(audio.setAudioTransformAsSeekTarget);
    EXPECT_EQ(audio.seekState.get(), &seek);
    // The same enumeration as the audio trigger's cache point, set to a different name, so a fixed
    // result could not satisfy both checks.
    EXPECT_EQ(Get<Mindrel::InPlayerViewTrigger>("InPlayerViewTrigger").updateViewBounds,
              Mindrel::CachePoint::StateChanged);
    EXPECT_EQ(Get<Mindrel::IsObstructedFromPlayers>("IsObstructedFromPlayers").maximumCheckDistance, 30);
    // The field holds a node, so the bare id "enemy" resolves to that object's node and not to one
    // of its components.
    EXPECT_EQ(Get<Mindrel::MultiPlayerLineOfSightTrigger>("MultiPlayerLineOfSightTrigger")
                  .sightTransformOverride.get(),
              &enemyNode);
    auto& random = Get<Mindrel::GoToRandomStateTrigger>("GoToRandomStateTrigger");
    // Ends the test on a wrong size, because the next check indexes the second entry.
    ASSERT_EQ(random.states.size(), 2u);
    // The file lists the same state twice. Both entries must stay, since merging them would leave
    // two weights for one state.
    EXPECT_EQ(random.states[1].get(), &seek);
    EXPECT_EQ(random.weights, (std::vector<float>{0.25f, 0.75f}));
}

// A misspelt enumeration name fails the whole load; it does not fall back to the default value of
// the field.
TEST_F(TriggerSceneTest, AnUnknownEnumerationNameIsRefused) {
    const engine::Status status = Load(R"({"objects": [{"name": "States", "components": [
        {"type": "Mindrel.TimerTrigger", "timerResetMode": "Sometimes"}]}]})");
    EXPECT_FALSE(status.ok());
    // The message must quote the offending word, so that whoever edits the scene can find it.
    EXPECT_NE(status.message().find("Sometimes"), std::string::npos) << status.message();
}

}  // namespace
