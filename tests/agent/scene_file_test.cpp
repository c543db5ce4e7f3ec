/*
 * Loads brains written as JSON through the world's scene loader and checks what comes out:
 * resolved references, enum and nested settings, and the exact text of refusals. The fixture
 * registers the probe types under the names the JSON uses, then Load writes the text into a
 * temporary data folder and passes that file to the world. Tests that look at a running brain
 * advance a frame first, because entering the initial state is what changes variables and plays
 * animations. Tests of plain loading read the components or the status straight away.
 */
#include <string>
#include <utility>
#include <vector>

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

// Gives each test a world whose data folder is a temporary one, so that scene and prefab paths in
// the JSON resolve to files the test itself wrote.
class SceneFile : public testing_support::WorldTest {
protected:
    // Registration has to come before any Load, since the scene text names these types as
    // Test.ProbeState and Test.ProbeTrigger. The Base calls tie them to the types that the brain's
    // state and trigger references expect.
    SceneFile() {
        engine::Register<ProbeState>("Test.ProbeState").Base<Mindrel::BaseState>();
        engine::Register<ProbeTrigger>("Test.ProbeTrigger").Base<Mindrel::BaseTrigger>();
        world.SetDataFolder(data.path());
    }
    // Returns the loader's status instead of asserting on it, so the same helper serves scenes
    // that must load and scenes that must be refused. Every call writes the same file name, so a
    // second Load in one test replaces the text of the first.
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/enemy.json", text));
    }

    // Members are constructed before the constructor's body runs, so the folder already exists
    // when its path is passed to the world.
    testing_support::TempFolder data;
};

// Follows one scene from text to running brain, with each group of checks matching one part of
// kEnemyScene. On failure the last log line is printed, as it is the likeliest to explain the
// refusal.
TEST_F(SceneFile, BuildsAWholeBrainFromData) {
    ASSERT_TRUE(Load(kEnemyScene).ok()) << world.log().Lines().back().text;
    // The brain starts in this frame and enters Idle. Without it there would be no current state,
    // and the variables would still hold the values from the file.
    Frames(1);
    engine::Scene& loaded = world.scene();
    auto* brain = loaded.Find("Enemy")->GetComponent<Mindrel::Mindrels>();
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(brain->stateCount(), 2);
    EXPECT_EQ(brain->currentState()->name, "Idle");
    EXPECT_EQ(brain->sightFOV, 90);
    EXPECT_EQ(brain->eyePosition, glm::vec3(0, 2, 0));
    EXPECT_EQ(brain->raycastLayers, 3);
    // The data gives only eyePosition; the sight node is expected to sit at that offset from its
    // parent.
    EXPECT_EQ(brain->sightTransform->localPosition(), glm::vec3(0, 2, 0));
    EXPECT_NE(loaded.Find("Enemy")->GetComponent<Mindrel::AIAnimationStates>(), nullptr);  // the companion

    EXPECT_EQ(brain->objectFinder->tags, (std::vector<std::string>{"Player", "Ally"}));
    EXPECT_EQ(brain->objectFinder->cachePoint, Mindrel::CachePoint::EveryFrame);
    // Two tags are listed, but the scene has one object tagged Player and none tagged Ally, so a
    // single node is found.
    EXPECT_EQ(brain->objectFinder->GetTransforms().size(), 1u);

    // Idle's entry changed the variables and played its animation through the receiver.
    ASSERT_EQ(brain->userVariables.size(), 2u);
    // Idle's two changes pick variables by index: ChangeTo 1 on index 0 turns "False" into "True",
    // and DecreaseBy 1 on index 1 turns "3" into "2".
    EXPECT_EQ(brain->userVariables[0].value, "True");
    // Ammo's type is written as the number 1 and Alert's as the word Boolean, so the loader has to
    // accept an enum in both forms.
    EXPECT_EQ(brain->userVariables[1].varType, Mindrel::VarType::Integer);
    EXPECT_EQ(brain->userVariables[1].value, "2");
    auto* receiver = loaded.Find("Enemy")->GetComponent<Mindrel::StateMachineAnimation>();
    // The receiver is reached through the component reference and the method name in the data, so
    // an entry recorded here shows that both were resolved. It is asserted because the next lines
    // read through it.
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
    // The sound in the data has no pitch, so this is the default, which a partly filled entry must
    // keep.
    EXPECT_EQ(idle->sounds[0].audioPitch, 1);
    // The data sets useCustomTags and not ownsObjectFinder; ownership follows from the custom tags
    // when the state is entered.
    EXPECT_TRUE(idle->ownsObjectFinder);
    EXPECT_EQ(idle->objectFinder->tags, std::vector<std::string>{"Crate"});

    Mindrel::BaseState* seek = brain->GetStateByName("Seek");
    EXPECT_EQ(seek->itemSpawnMode, Mindrel::ItemSpawnMode::Transform);
    // The data names the object's id, and a field that holds a node receives that object's node.
    EXPECT_EQ(seek->itemSpawnTfm.get(), &loaded.Find("Player")->node());
    EXPECT_EQ(seek->totalAmount, 2.5f);
    ASSERT_EQ(seek->triggers.size(), 1u);

    ASSERT_EQ(brain->triggers.size(), 1u);
    Mindrel::BaseTrigger* global = brain->triggers[0].get();
    EXPECT_TRUE(global->invertResult);
    EXPECT_EQ(global->transitionState.get(), seek);
    ASSERT_EQ(global->subTriggers.size(), 1u);
    // The data gives this trigger neither a parent link for its sub-trigger nor a finder, so this
    // check and the next cover links made by the code that sets the brain up.
    EXPECT_EQ(global->subTriggers[0]->parentTrigger.get(), global);
    EXPECT_EQ(global->objectFinder, brain->objectFinder);
}

// No frame is run, so the flags can only have come from the file and not from a state being
// entered.
TEST_F(SceneFile, ReadsTheFinderOwnershipFlagsOfStatesAndTriggers) {
    const engine::Status status = Load(R"({"objects": [{"id": "e", "components": [
        {"type": "Test.ProbeState", "ownsObjectFinder": true},
        {"type": "Test.ProbeTrigger", "ownsObjectFinder": true}]}]})");
    ASSERT_TRUE(status.ok()) << status.message();
    // The object has an id but no name, so it is taken from the scene's list instead of being
    // looked up with Find.
    engine::SceneObject& loaded = *world.scene().objects().front();
    EXPECT_TRUE(loaded.GetComponent<ProbeState>()->ownsObjectFinder);
    EXPECT_TRUE(loaded.GetComponent<ProbeTrigger>()->ownsObjectFinder);
}

// An enum word the field does not know must fail the load instead of falling back to a default,
// and the message must quote the word so that the author of the scene can find it.
TEST_F(SceneFile, RefusesAFinderSettingOfTheWrongKind) {
    const engine::Status status = Load(R"({"objects": [{"id": "e", "components": [
        {"type": "Mindrel.Mindrels", "objectFinder": {"cachePoint": "Sometimes"}}]}]})");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("Sometimes"), std::string::npos);
}

// A guard whose states and transitions are named by the states' names, as a prefab placed twice.
constexpr const char* kNamedGuard = R"({"objects": [
  {"id": "guard", "name": "Guard", "components": [
    {"type": "Mindrel.Mindrels", "initialState": {"state": "Patrol"},
     "states": ["states:Test.ProbeState[0]", "states:Test.ProbeState[1]"], "triggers": ["guard:Test.ProbeTrigger"]},
    {"type": "Test.ProbeTrigger", "transitionState": {"state": "Seek"},
     "subTriggers": ["states:Test.ProbeTrigger[1]"]}]},
  {"id": "states", "name": "States", "parent": "guard", "components": [
    {"type": "Test.ProbeState", "name": "Patrol", "triggers": ["states:Test.ProbeTrigger[0]"]},
    {"type": "Test.ProbeState", "name": "Seek"},
    {"type": "Test.ProbeTrigger", "transitionState": {"state": "Seek"}},
    {"type": "Test.ProbeTrigger", "transitionState": {"state": "Patrol"}}]}]})";

// Both copies contain states called Patrol and Seek, so a lookup across the whole scene could link
// one guard's trigger to the other guard's state. Each name must be resolved among the states of
// the brain that holds the trigger, also for a sub-trigger, which the brain reaches only through
// its parent.
TEST_F(SceneFile, StatesNamedByNameAreThoseOfTheBrainTheFieldBelongsTo) {
    data.Write("prefabs/guard.json", kNamedGuard);
    const engine::Status status = Load(R"({"objects": [
        {"prefab": "prefabs/guard.json", "id": "a"}, {"prefab": "prefabs/guard.json", "id": "b"}]})");
    ASSERT_TRUE(status.ok()) << status.message();
    // Needed for currentState, which is set once the brain starts.
    Frames(1);
    std::vector<Mindrel::Mindrels*> brains;
    world.scene().FindObjectsOfType(brains);
    ASSERT_EQ(brains.size(), 2u);
    for (Mindrel::Mindrels* brain : brains) {
        Mindrel::BaseState* patrol = brain->GetStateByName("Patrol");
        Mindrel::BaseState* seek = brain->GetStateByName("Seek");
        EXPECT_EQ(brain->currentState(), patrol);
        EXPECT_EQ(brain->initialState.get(), patrol);
        EXPECT_EQ(patrol->triggers[0]->transitionState.get(), seek);
        EXPECT_EQ(brain->triggers[0]->transitionState.get(), seek);
        EXPECT_EQ(brain->triggers[0]->subTriggers[0]->transitionState.get(), patrol);
    }
    // The checks in the loop would also pass if both brains shared one set of states, so this one
    // shows that the copies are separate.
    EXPECT_NE(brains[0]->GetStateByName("Seek"), brains[1]->GetStateByName("Seek"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

// Each case breaks one thing in an otherwise valid scene and compares the whole message, including
// the file and the JSON path, so any change to the wording has to be made here too.
TEST_F(SceneFile, AStateNameTheBrainLacksOrAMalformedOneIsRefusedAtItsPath) {
    const std::string file = (data.path() / "scenes/enemy.json").string();
    // Builds a scene from two JSON fragments. The order of the components matters to the expected
    // paths: the brain is component 0, the state 1 and the trigger 2.
    const auto guard = [](const std::string& transition, const std::string& states) {
        return R"({"objects": [{"id": "g", "name": "Guard", "components": [
            {"type": "Mindrel.Mindrels", "states": )" +
               states + R"(},
            {"type": "Test.ProbeState", "name": "Patrol", "triggers": ["g:Test.ProbeTrigger"]},
            {"type": "Test.ProbeTrigger", "transitionState": )" +
               transition + "}]}]}";
    };
    // The valid list of states, used by the cases whose fault is in the transition.
    const std::string listed = R"(["g:Test.ProbeState"])";
    // In order: a name the brain does not have, a name that is not a string, an object with the
    // wrong key, and a name used inside the list of states itself. The last cannot work because
    // that list is where names are looked up; its transition is null so that nothing else is
    // wrong.
    const std::pair<std::string, std::string> refused[] = {
        {guard(R"({"state": "Chase"})", listed),
         "/objects/0/components/2/transitionState: no state is named \"Chase\" among the states of the brain "
         "on "
         "'Guard' (\"Patrol\")"},
        {guard(R"({"state": 3})", listed),
         "/objects/0/components/2/transitionState: expected a state reference, or {\"state\": name}"},
        {guard(R"({"name": "Patrol"})", listed),
         "/objects/0/components/2/transitionState: expected a state reference, or {\"state\": name}"},
        {guard("null", R"([{"state": "Patrol"}])"),
         "/objects/0/components/0/states/0: a brain's states are named by reference; names find states among "
         "them"},
    };
    for (const auto& [text, message] : refused) {
        EXPECT_EQ(Load(text).message(), file + ": " + message) << text;
    }
}

// Without a brain there is no list to search, even though a state called Patrol sits on the same
// object. Unlike a wrong name under a brain, this does not fail the load: the reference stays
// empty and one error is logged.
TEST_F(SceneFile, AStateNamedFromATriggerNoBrainHoldsIsOneErrorLineAndNoState) {
    const engine::Status status = Load(R"({"objects": [{"name": "Loose", "components": [
        {"type": "Test.ProbeState", "name": "Patrol"},
        {"type": "Test.ProbeTrigger", "transitionState": {"state": "Patrol"}}]}]})");
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(world.scene().Find("Loose")->GetComponent<ProbeTrigger>()->transitionState.get(), nullptr);
    ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(world.log().Lines().back().text,
              "Test.ProbeTrigger on 'Loose': the state \"Patrol\" is named by name, but no brain holds this "
              "component, so it names none");
}

// A brain whose first state spawns its own prefab on entry, directly or through a second brain's prefab.
class SelfSpawningBrain : public SceneFile, public testing::WithParamInterface<const char*> {
protected:
    // Builds a prefab whose brain enters Breed at once and spawns three copies of the given
    // prefab. Unchecked, the copies would do the same, tripling with each generation.
    static std::string Brain(const std::string& name, const std::string& spawns) {
        return R"({"objects": [{"id": "e", "name": ")" + name + R"(", "components": [
            {"type": "Mindrel.Mindrels", "initialState": "e:Test.ProbeState", "states": ["e:Test.ProbeState"]},
            {"type": "Test.ProbeState", "name": "Breed", "spawnItemsOnStateEnter": true, "totalAmount": 3,
             "spawnableItems": [")" +
               spawns + R"("]}]}]})";
    }
};

// Three frames give the copies time to start and spawn in their turn. The limit on objects is
// loose on purpose, but four unchecked generations would already pass it: 1 + 3 + 9 + 27 + 81 =
// 121.
TEST_P(SelfSpawningBrain, FinishesItsFramesWithOneErrorLine) {
    data.Write("prefabs/breeder.json", Brain("Breeder", GetParam()));
    data.Write("prefabs/other.json", Brain("Other", "prefabs/breeder.json"));
    ASSERT_NE(world.scene().Instantiate(engine::Prefab{"prefabs/breeder.json"}), nullptr);
    Frames(3);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_LT(world.scene().objects().size(), 100u);
}

// The first value makes the breeder spawn itself; the second goes from breeder to other and back,
// which a check that compares a prefab only with its direct parent would miss.
INSTANTIATE_TEST_SUITE_P(Spawns, SelfSpawningBrain,
                         testing::Values("prefabs/breeder.json", "prefabs/other.json"));

}  // namespace
}  // namespace agent_test
