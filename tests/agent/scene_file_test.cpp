/*
 * Writes scene and prefab JSON into a temporary folder, lets the world load it and checks what the
 * loader and the brain's first frame make of it. The probe types are registered under the names
 * used in the JSON before a load starts, as the text refers to components by id, type name and
 * index. The first test follows one enemy from plain field values through links between objects to
 * the effects of entering its first state. The later ones cover ownership flags without a brain, a
 * refused enum value, and prefabs that spawn themselves.
 */
#include <gtest/gtest.h>

#include "agent/animation_receivers.h"
#include "agent/mindrels.h"
#include "agent/probes.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace agent_test {
namespace {

// A whole enemy brain as scene data: states on a child object, triggers, variables, finder settings,
// sounds, animation entries and the animation receiver.
constexpr const char* kEnemyScene = R"({
  "objects": [
    {"id": "player", "name": "Player", "tag": "Player", "position": [0, 0, 5]},
    {"id": "enemy", "name": "Enemy", "components": [
      {"type": "Mindrel.Mindrels", "initialState": "states:Test.ProbeState[0]",
       "states": ["states:Test.ProbeState[0]", "states:Test.ProbeState[1]"],
       "triggers": ["enemy:Test.ProbeTrigger"],
       "objectFinder": {"tags": ["Player", "Ally"], "cachePoint": "EveryFrame"},
       "sightFOV": 90, "sightDistance": 20, "eyePosition": [0, 2, 0], "raycastLayers": 3,
       "userVariables": [{"name": "Alert", "varType": "Boolean", "value": "False"},
                         {"name": "Ammo", "varType": 1, "value": "3"}],
       "animationCallbackComponent": "enemy:Mindrel.StateMachineAnimation",
       "animationCallbackMethodName": "OnAnimationState"},
      {"type": "Test.ProbeTrigger", "transitionState": "states:Test.ProbeState[1]", "invertResult": true,
       "subTriggers": ["states:Test.ProbeTrigger"]},
      {"type": "Mindrel.StateMachineAnimation"}]},
    {"id": "states", "name": "States", "parent": "enemy", "components": [
      {"type": "Test.ProbeState", "name": "Idle", "movementSpeed": 2, "rotationSpeed": 90,
       "animationStates": ["anims:Mindrel.AIAnimationState"],
       "variables": [{"changeVariableMode": "ChangeTo", "selectedIndex": 0, "changingValue": 1},
                     {"changeVariableMode": "DecreaseBy", "selectedIndex": 1, "changingValue": 1}],
       "sounds": [{"audioVolume": 0.5, "loopAudio": true}],
       "objectFinder": {"useCustomTags": true, "tags": ["Crate"], "cachePoint": "StateChanged"}},
      {"type": "Test.ProbeState", "name": "Seek", "triggers": ["states:Test.ProbeTrigger"],
       "itemSpawnMode": "Transform", "itemSpawnTfm": "player", "totalAmount": 2.5},
      {"type": "Test.ProbeTrigger"}]},
    {"id": "anims", "name": "Anims", "parent": "enemy", "components": [
      {"type": "Mindrel.AIAnimationState", "name": "Walk", "crossFadeIn": true, "speed": 1.5,
       "animationWrapMode": "PingPong", "transitionTime": 0.1}]}
  ]
})";

class SceneFile : public testing_support::WorldTest {
protected:
    // Members are built before this body runs, so data.path() is ready here. The Base calls let
    // fields that hold a BaseState or BaseTrigger accept the probes.
    SceneFile() {
        engine::Register<ProbeState>("Test.ProbeState").Base<Mindrel::BaseState>();
        engine::Register<ProbeTrigger>("Test.ProbeTrigger").Base<Mindrel::BaseTrigger>();
        world.SetDataFolder(data.path());
    }
    // Hands the status back instead of asserting, so that a test can also expect a refusal and
    // read its message.
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/enemy.json", text));
    }

    // Relative prefab paths such as prefabs/breeder.json are looked up here, because the
    // constructor makes it the world's data folder.
    testing_support::TempFolder data;
};

// Checks of plain fields would hold right after the load; those on variables, the played animation
// and shared finders need the frame in which the brain starts.
TEST_F(SceneFile, BuildsAWholeBrainFromData) {
    // The streamed text is evaluated on failure alone, so back() is not reached after a good load
    // that logged nothing.
    ASSERT_TRUE(Load(kEnemyScene).ok()) << world.log().Lines().back().text;
    Frames(1);
    engine::Scene& loaded = world.scene();
    auto* brain = loaded.Find("Enemy")->GetComponent<Mindrel::Mindrels>();
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(brain->stateCount(), 2);
    EXPECT_EQ(brain->currentState()->name, "Idle");
    EXPECT_EQ(brain->sightFOV, 90);
    EXPECT_EQ(brain->eyePosition, glm::vec3(0, 2, 0));
    EXPECT_EQ(brain->raycastLayers, 3);
    EXPECT_EQ(brain->sightTransform->localPosition(), glm::vec3(0, 2, 0));
    EXPECT_NE(loaded.Find("Enemy")->GetComponent<Mindrel::AIAnimationStates>(), nullptr);  // the companion

    EXPECT_EQ(brain->objectFinder->tags, (std::vector<std::string>{"Player", "Ally"}));
    EXPECT_EQ(brain->objectFinder->cachePoint, Mindrel::CachePoint::EveryFrame);
    // The scene holds no object tagged Ally, so the two tags find one node, the player's.
    EXPECT_EQ(brain->objectFinder->GetTransforms().size(), 1u);

    // Idle's entry changed the variables and played its animation through the receiver.
    ASSERT_EQ(brain->userVariables.size(), 2u);
    EXPECT_EQ(brain->userVariables[0].value, "True");
    // The data gives this type as the number 1 and the other one as the name Boolean; both
    // spellings have to load.
    EXPECT_EQ(brain->userVariables[1].varType, Mindrel::VarType::Integer);
    EXPECT_EQ(brain->userVariables[1].value, "2");
    auto* receiver = loaded.Find("Enemy")->GetComponent<Mindrel::StateMachineAnimation>();
    // Set when the brain's animation callback, named in the data by component and method, reached
    // the receiver.
    ASSERT_TRUE(receiver->prevAnim);
    EXPECT_EQ(receiver->prevAnim->name, "Walk");
    EXPECT_EQ(receiver->prevAnim->animationWrapMode, engine::WrapMode::PingPong);
    EXPECT_EQ(receiver->prevAnim->speed, 1.5f);

    Mindrel::BaseState* idle = brain->GetStateByName("Idle");
    EXPECT_EQ(idle->movementSpeed, 2);
    EXPECT_EQ(idle->rotationSpeed, 90);
    ASSERT_EQ(idle->sounds.size(), 1u);
    EXPECT_EQ(idle->sounds[0].audioVolume, 0.5f);
    EXPECT_TRUE(idle->sounds[0].loopAudio);
    // The data leaves the pitch out, so the default has to survive the load.
    EXPECT_EQ(idle->sounds[0].audioPitch, 1);
    // The data does not set this flag; it follows from useCustomTags when Idle is entered.
    EXPECT_TRUE(idle->ownsObjectFinder);
    EXPECT_EQ(idle->objectFinder->tags, std::vector<std::string>{"Crate"});

    Mindrel::BaseState* seek = brain->GetStateByName("Seek");
    EXPECT_EQ(seek->itemSpawnMode, Mindrel::ItemSpawnMode::Transform);
    // A bare object id, with no component type after it, resolves to that object's node.
    EXPECT_EQ(seek->itemSpawnTfm.get(), &loaded.Find("Player")->node());
    EXPECT_EQ(seek->totalAmount, 2.5f);
    ASSERT_EQ(seek->triggers.size(), 1u);

    ASSERT_EQ(brain->triggers.size(), 1u);
    Mindrel::BaseTrigger* global = brain->triggers[0].get();
    EXPECT_TRUE(global->invertResult);
    EXPECT_EQ(global->transitionState.get(), seek);
    ASSERT_EQ(global->subTriggers.size(), 1u);
    // The parent link is not in the data; it comes from the brain's set-up of its triggers, as
    // does the shared finder below.
    EXPECT_EQ(global->subTriggers[0]->parentTrigger.get(), global);
    EXPECT_EQ(global->objectFinder, brain->objectFinder);
}

// No brain is in this scene, so no state entry can change the flags between the load and the
// checks.
TEST_F(SceneFile, ReadsTheFinderOwnershipFlagsOfStatesAndTriggers) {
    const engine::Status status = Load(R"({"objects": [{"id": "e", "components": [
        {"type": "Test.ProbeState", "ownsObjectFinder": true},
        {"type": "Test.ProbeTrigger", "ownsObjectFinder": true}]}]})");
    ASSERT_TRUE(status.ok()) << status.message();
    engine::SceneObject& loaded = *world.scene().objects().front();
    EXPECT_TRUE(loaded.GetComponent<ProbeState>()->ownsObjectFinder);
    EXPECT_TRUE(loaded.GetComponent<ProbeTrigger>()->ownsObjectFinder);
}

// An unknown enum name makes the whole load fail, and the message has to quote the bad word so
// that the author of the data can find it.
TEST_F(SceneFile, RefusesAFinderSettingOfTheWrongKind) {
    const engine::Status status = Load(R"({"objects": [{"id": "e", "components": [
        {"type": "Mindrel.Mindrels", "objectFinder": {"cachePoint": "Sometimes"}}]}]})");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("Sometimes"), std::string::npos);
}

// A brain whose first state spawns its own prefab on entry, directly or through a second brain's prefab.
class SelfSpawningBrain : public SceneFile, public testing::WithParamInterface<const char*> {
protected:
    // Builds a one-object prefab whose brain enters Breed at its start and spawns three copies of
    // the prefab at the path in spawns.
    static std::string Brain(const std::string& name, const std::string& spawns) {
        return R"({"objects": [{"id": "e", "name": ")" + name + R"(", "components": [
            {"type": "Mindrel.Mindrels", "initialState": "e:Test.ProbeState", "states": ["e:Test.ProbeState"]},
            {"type": "Test.ProbeState", "name": "Breed", "spawnItemsOnStateEnter": true, "totalAmount": 3,
             "spawnableItems": [")" +
               spawns + R"("]}]}]})";
    }
};

// Unchecked, the copies would grow threefold per generation: 3, 9, 27, 81 and so on. The single
// error line and the bound of 100 objects show that the chain is cut instead of filling the scene.
TEST_P(SelfSpawningBrain, FinishesItsFramesWithOneErrorLine) {
    data.Write("prefabs/breeder.json", Brain("Breeder", GetParam()));
    data.Write("prefabs/other.json", Brain("Other", "prefabs/breeder.json"));
    ASSERT_NE(world.scene().Instantiate(engine::Prefab{"prefabs/breeder.json"}), nullptr);
    Frames(3);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_LT(world.scene().objects().size(), 100u);
}

// The first value closes the loop at once; the second goes breeder, other, breeder, so comparing a
// prefab with its direct spawner would not be enough.
INSTANTIATE_TEST_SUITE_P(Spawns, SelfSpawningBrain,
                         testing::Values("prefabs/breeder.json", "prefabs/other.json"));

}  // namespace
}  // namespace agent_test
