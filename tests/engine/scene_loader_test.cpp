// Scene files: building objects and fields, references, prefabs, the build list and rejecting bad files
// whole.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registration.h"
#include "engine/scene_loader.h"
#include "support/scene_loader_cases.h"
#include "support/test_world.h"

namespace {

using testing_support::BadFile;
using testing_support::ExpectedMessage;
using testing_support::Holder;
using testing_support::kBadFiles;
using testing_support::Mood;
using testing_support::RegisterHolder;
using testing_support::TempFolder;
using testing_support::WorldTest;

// The fixture points the world at a fresh temporary folder, so relative paths inside a scene, such
// as "prefabs/item.json", resolve to files a test has written there with data.Write.
class SceneLoaderTest : public WorldTest {
protected:
    SceneLoaderTest() {
        RegisterHolder();
        // The list is static and would otherwise carry wake-ups over from an earlier test in the
        // same process, while the tests below compare its whole content.
        Holder::woken.clear();
        world.SetDataFolder(data.path());
    }
    // Writes to the same path on each call, so a second Load in one test overwrites the file of
    // the first and reads it again. The rejection test relies on that fixed name to build the
    // message it expects.
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/test.json", text));
    }

    TempFolder data;
};

// Object "a" refers to "b", which comes later in the file, and "b" names "a" as its parent.
// References therefore can't be resolved while the objects are being read one by one; their
// targets must exist first.
TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferences) {
    data.Write("prefabs/item.json", R"({"objects": [{"name": "Item"}]})");
    ASSERT_TRUE(Load(R"({
      "objects": [
        {"id": "a", "name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Tests.Holder", "flag": true, "count": 4, "speed": 2.5, "text": "hi",
                         "offset": [1, 0, 0], "mood": "Angry", "entries": [{"label": "x", "weight": 2}],
                         "target": "b", "anchor": "b", "other": "b:Tests.Holder[1]",
                         "others": ["a", "b:Holder"], "item": "prefabs/item.json"}]},
        {"id": "b", "name": "B", "parent": "a", "position": [0, 0, 1],
         "components": [{"type": "Tests.Holder", "count": 1}, {"type": "Tests.Holder", "count": 2}]}
      ]})")
                    .ok());
    engine::SceneObject* a = world.scene().Find("A");
    engine::SceneObject* b = world.scene().Find("B");
    ASSERT_TRUE(a && b);
    const Holder& holder = *a->GetComponent<Holder>();
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.count, 4);
    EXPECT_EQ(holder.speed, 2.5f);
    EXPECT_EQ(holder.text, "hi");
    EXPECT_EQ(holder.offset, glm::vec3(1, 0, 0));
    EXPECT_EQ(holder.mood, Mood::Angry);
    ASSERT_EQ(holder.entries.size(), 1u);
    EXPECT_EQ(holder.entries[0].weight, 2);
    // The same id "b" fills two kinds of field: target receives the object itself and anchor
    // receives that object's node. The type of the field decides which.
    EXPECT_EQ(holder.target.get(), b);
    EXPECT_EQ(holder.anchor.get(), &b->node());
    // "b:Tests.Holder[1]" counts from zero, so it picks the second Holder on B, the one whose
    // count is 2.
    EXPECT_EQ(holder.other->count, 2);
    ASSERT_EQ(holder.others.size(), 2u);
    // A bare id in a list of components finds the component of the field's type on that object;
    // "a" thus leads back to the very Holder that owns the list.
    EXPECT_EQ(holder.others[0].get(), &holder);
    // "b:Holder" leaves out both the "Tests." prefix and the index. The short type name is
    // accepted, and without an index the first match is taken, whose count is 1.
    EXPECT_EQ(holder.others[1]->count, 1);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    // B sits at (0, 0, 1) relative to A. A's quarter turn about the y axis carries that offset to
    // (1, 0, 0), and adding A's position (1, 2, 3) gives (2, 2, 3). The rotation rounds, hence the
    // tolerance.
    EXPECT_NEAR(glm::distance(b->node().position(), glm::vec3(2, 2, 3)), 0, 1e-5);

    engine::SceneObject* copy = world.scene().Instantiate(holder.item, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(copy->node().position(), glm::vec3(5, 0, 0));
}

// The child is listed before its parent, so waking in hierarchy order would give Root first. The
// expected list follows the file instead, and the inactive object is missing from it.
TEST_F(SceneLoaderTest, ComponentsWakeAfterEveryObjectIsBuiltInFileOrder) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "child", "name": "Child", "parent": "root", "components": [{"type": "Tests.Holder"}]},
        {"id": "root", "name": "Root", "components": [{"type": "Tests.Holder"}]},
        {"name": "Off", "active": false, "components": [{"type": "Tests.Holder"}]}]})")
                    .ok());
    EXPECT_EQ(Holder::woken, (std::vector<std::string>{"Child", "Root"}));
}

class SceneLoaderBadFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderBadFileTest, IsRejectedWholeWithOneMessage) {
    // This scene has no Holder on purpose: a name in the woken list at the end could then only
    // come from the rejected file.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Before"}]})").ok());
    const engine::Status status = Load(GetParam().text);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), ExpectedMessage(GetParam(), data.path() / "scenes/test.json", data.path()));
    EXPECT_NE(world.scene().Find("Before"), nullptr) << "a rejected file leaves the current scene alone";
    EXPECT_TRUE(Holder::woken.empty());
}

// The case's own name becomes the test's suffix, so names in the table must be unique and made
// only of characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Malformed, SceneLoaderBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, NumbersAtTheEdgeOfTheirTypesAndEnumNumbersAreRead) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [
        {"type": "Tests.Holder", "count": -2147483648, "small": 65535, "mood": 1}]}]})")
                    .ok());
    const Holder* holder = world.scene().Find("A")->GetComponent<Holder>();
    // 2147483648 does not fit in an int, so the literal has a wider type and the comparison is
    // made in that type, without wrapping.
    EXPECT_EQ(holder->count, -2147483648);
    EXPECT_EQ(holder->small, 65535);
    // An enum field can be given as a number as well as by name: 1 here means the same as "Angry"
    // in the first test.
    EXPECT_EQ(holder->mood, Mood::Angry);
}

TEST_F(SceneLoaderTest, TheNavigationCrowdsSettingsAreReadAndTheOthersKeepTheirDefaults) {
    // BuildText takes the JSON directly and hands the navigation settings back in build, so they
    // are checked there and no scene file is needed.
    engine::SceneBuild build;
    ASSERT_TRUE(engine::SceneLoader::BuildText(world.scene(), R"({"navigation": {"crowd": {
        "collisionQueryRange": 6, "optimizeTopology": false, "obstacleAvoidance": false,
        "avoidanceDivisions": 7, "avoidanceDepth": 1}}, "objects": []})",
                                               "crowd.json", build)
                    .ok());
    const engine::NavCrowdSettings& crowd = build.navigation.crowd;
    // Settings absent from the JSON are compared with a default-constructed object, so those
    // checks still hold if a default is tuned. The check on optimizeVisibility is the exception:
    // it expects true outright.
    const engine::NavCrowdSettings defaults;
    EXPECT_EQ(crowd.collisionQueryRange, 6);
    EXPECT_EQ(crowd.pathOptimizationRange, defaults.pathOptimizationRange);
    EXPECT_TRUE(crowd.optimizeVisibility);
    EXPECT_FALSE(crowd.optimizeTopology);
    EXPECT_FALSE(crowd.obstacleAvoidance);
    EXPECT_EQ(crowd.avoidanceDivisions, 7);
    EXPECT_EQ(crowd.avoidanceRings, defaults.avoidanceRings);
    EXPECT_EQ(crowd.avoidanceDepth, 1);
}

TEST_F(SceneLoaderTest, BuildListLoadsByIndexAtTheEndOfTheFrameAndKeepsClassWideValues) {
    data.Write("scenes/zero.json", R"({"objects": [{"name": "Menu"}]})");
    data.Write("scenes/one.json",
               R"({"objects": [{"name": "Level", "components": [{"type": "Tests.Holder"}]}]})");
    data.Write("scenes.json", R"({"scenes": ["scenes/zero.json", "scenes/one.json"]})");
    ASSERT_TRUE(world.LoadSceneByIndex(0).ok());
    EXPECT_EQ(world.scene().buildIndex(), 0);
    // A static member belongs to no object, so replacing the scene must leave it alone. It is set
    // between the two loads and read after the second.
    Holder::classWide = 42;
    world.RequestSceneLoad(1);
    EXPECT_NE(world.scene().Find("Menu"), nullptr) << "the load waits for the end of the frame";
    world.Step(1.0f / 60);
    EXPECT_NE(world.scene().Find("Level"), nullptr);
    EXPECT_EQ(world.scene().buildIndex(), 1);
    EXPECT_EQ(Holder::classWide, 42);

    // The list has two entries, so 5 is out of range. The failure shows up in the log, not as a
    // return value, and the current scene stays.
    world.RequestSceneLoad(5);
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Scene index 5 is not in the build list"));
    EXPECT_NE(world.scene().Find("Level"), nullptr);
}

TEST_F(SceneLoaderTest, InstantiatingAMissingPrefabLogsOneErrorAndBuildsNothing) {
    EXPECT_EQ(world.scene().Instantiate(engine::Prefab{"prefabs/none.json"}), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(world.scene().objects().empty());
}

}  // namespace

namespace {

class LoadsDuringItsUpdate : public engine::Component {
public:
    std::string result;
    // Update runs inside World::Step, so this call reaches LoadScene in the middle of a frame. The
    // message is kept because a failed check cannot be made from here.
    void Update() override { result = world().LoadScene("anything.json").message(); }
};

TEST(WorldLoadTest, LoadingASceneDuringAFrameIsRefusedAndTheFrameGoesOn) {
    engine::World world;
    auto& loader = world.scene().Create("Loader").AddComponent<LoadsDuringItsUpdate>();
    world.Step(1.0f / 60);
    EXPECT_EQ(loader.result,
              "anything.json: a scene cannot be replaced during a frame; request the load instead");
    // The second step shows that the refusal left the world able to run on, with its scene intact.
    world.Step(1.0f / 60);
    EXPECT_NE(world.scene().Find("Loader"), nullptr);
}

}  // namespace
