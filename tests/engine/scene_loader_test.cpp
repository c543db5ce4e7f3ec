// Scene files: building objects and fields, references, prefabs, the build list and rejecting bad files
// whole.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registration.h"
#include "engine/scene_loader.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

enum class Mood { Calm, Angry };

struct Entry {
    std::string label;
    float weight = 1;
};

class Holder : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    std::uint16_t small = 0;
    float speed = 1;
    std::string text;
    glm::vec3 offset{0};
    Mood mood = Mood::Calm;
    std::vector<Entry> entries;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Node> anchor;
    engine::Ref<Holder> other;
    std::vector<engine::Ref<Holder>> others;
    engine::Prefab item;
    static inline std::vector<std::string> woken;
    static inline int classWide = 0;
    void Wake() override { woken.push_back(object().name()); }
};

void RegisterHolder() {
    engine::RegisterEnum<Mood>({"Calm", "Angry"});
    engine::Register<Entry>("Tests.Entry").Field("label", &Entry::label).Field("weight", &Entry::weight);
    engine::Register<Holder>("Tests.Holder")
        .Field("flag", &Holder::flag)
        .Field("count", &Holder::count)
        .Field("small", &Holder::small)
        .Field("speed", &Holder::speed)
        .Field("text", &Holder::text)
        .Field("offset", &Holder::offset)
        .Field("mood", &Holder::mood)
        .Field("entries", &Holder::entries)
        .Field("target", &Holder::target)
        .Field("anchor", &Holder::anchor)
        .Field("other", &Holder::other)
        .Field("others", &Holder::others)
        .Field("item", &Holder::item);
}

class SceneLoaderTest : public WorldTest {
protected:
    SceneLoaderTest() {
        RegisterHolder();
        Holder::woken.clear();
        world.SetDataFolder(data.path());
    }
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/test.json", text));
    }

    TempFolder data;
};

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
    EXPECT_EQ(holder.target.get(), b);
    EXPECT_EQ(holder.anchor.get(), &b->node());
    EXPECT_EQ(holder.other->count, 2);
    ASSERT_EQ(holder.others.size(), 2u);
    EXPECT_EQ(holder.others[0].get(), &holder);
    EXPECT_EQ(holder.others[1]->count, 1);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_NEAR(glm::distance(b->node().position(), glm::vec3(2, 2, 3)), 0, 1e-5);

    engine::SceneObject* copy = world.scene().Instantiate(holder.item, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(copy->node().position(), glm::vec3(5, 0, 0));
}

TEST_F(SceneLoaderTest, ComponentsWakeAfterEveryObjectIsBuiltInFileOrder) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "child", "name": "Child", "parent": "root", "components": [{"type": "Tests.Holder"}]},
        {"id": "root", "name": "Root", "components": [{"type": "Tests.Holder"}]},
        {"name": "Off", "active": false, "components": [{"type": "Tests.Holder"}]}]})")
                    .ok());
    EXPECT_EQ(Holder::woken, (std::vector<std::string>{"Child", "Root"}));
}

struct BadFile {
    const char* name;
    const char* text;
    const char* message;  // expected message after the file name
};

class SceneLoaderBadFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderBadFileTest, IsRejectedWholeWithOneMessage) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Before"}]})").ok());
    const engine::Status status = Load(GetParam().text);
    ASSERT_FALSE(status.ok());
    std::string expected = GetParam().message;
    if (const size_t at = expected.find("{data}"); at != std::string::npos) {
        expected.replace(at, 6, data.path().string());
    }
    EXPECT_EQ(status.message(), (data.path() / "scenes/test.json").string() + ": " + expected);
    EXPECT_NE(world.scene().Find("Before"), nullptr) << "a rejected file leaves the current scene alone";
    EXPECT_TRUE(Holder::woken.empty());
}

const BadFile kBadFiles[] = {
    {"Truncated", R"({"objects": [{"name": )", "not valid JSON"},
    {"NotAnObject", R"([1, 2])", "/: expected an object with an array \"objects\""},
    {"NoObjects", R"({"name": "x"})", "/: expected an array \"objects\""},
    {"UnknownKey", R"({"objects": [], "gravity": 1})", "/gravity: unknown key \"gravity\""},
    {"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown key \"nmae\""},
    {"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown type \"Nope\""},
    {"RecordAsComponent", R"({"objects": [{"components": [{"type": "Tests.Entry"}]}]})",
     "/objects/0/components/0/type: \"Tests.Entry\" is not a component type"},
    {"UnknownField", R"({"objects": [{"components": [{"type": "Tests.Holder", "sped": 1}]}]})",
     "/objects/0/components/0/sped: unknown field \"sped\" of Tests.Holder"},
    {"WrongValueType", R"({"objects": [{"components": [{"type": "Tests.Holder", "count": "4"}]}]})",
     "/objects/0/components/0/count: expected an integer, found a string"},
    {"FractionForInteger", R"({"objects": [{"components": [{"type": "Tests.Holder", "count": 1.5}]}]})",
     "/objects/0/components/0/count: expected an integer, found a number"},
    {"IntegerAboveItsType",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "count": 2147483648}]}]})",
     "/objects/0/components/0/count: 2147483648 is outside the field's range -2147483648 to 2147483647"},
    {"IntegerBelowItsType",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "count": -2147483649}]}]})",
     "/objects/0/components/0/count: -2147483649 is outside the field's range -2147483648 to 2147483647"},
    {"NegativeForUnsigned", R"({"objects": [{"components": [{"type": "Tests.Holder", "small": -1}]}]})",
     "/objects/0/components/0/small: -1 is outside the field's range 0 to 65535"},
    {"HugeForUnsigned",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "small": 18446744073709551615}]}]})",
     "/objects/0/components/0/small: 18446744073709551615 is outside the field's range 0 to 65535"},
    {"LayerPastAnInt", R"({"objects": [{"layer": 99999999999}]})",
     "/objects/0/layer: 99999999999 is outside the field's range -2147483648 to 2147483647"},
    {"EnumNumberPastItsValues", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": 2}]}]})",
     "/objects/0/components/0/mood: 2 is not a value of the enumeration (0 to 1)"},
    {"NegativeEnumNumber", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": -1}]}]})",
     "/objects/0/components/0/mood: -1 is not a value of the enumeration (0 to 1)"},
    {"FractionForEnum", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": 0.5}]}]})",
     "/objects/0/components/0/mood: expected an enumeration name or number, found a number"},
    {"ComponentIndexPastAnyCount",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder",
                                              "other": "a:Tests.Holder[99999999999999999999]"}]}]})",
     "/objects/0/components/0/other: the component index 99999999999999999999 is too large"},
    {"ShortVector", R"({"objects": [{"position": [1, 2]}]})",
     "/objects/0/position: expected an array of 3 numbers, found an array"},
    {"UnknownEnumValue", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": "Sad"}]}]})",
     "/objects/0/components/0/mood: unknown value \"Sad\""},
    {"BadRecordField",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "entries": [{"label": "x", "size": 1}]}]}]})",
     "/objects/0/components/0/entries/0/size: unknown field \"size\" of Tests.Entry"},
    {"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id: duplicate id \"a\""},
    {"DanglingReference", R"({"objects": [{"components": [{"type": "Tests.Holder", "target": "ghost"}]}]})",
     "/objects/0/components/0/target: no object has the id \"ghost\""},
    {"ReferenceToMissingComponent",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder", "other": "b"}]}, {"id": "b"}]})",
     "/objects/0/components/0/other: \"b\": the object has no component of the field's type"},
    {"ComponentIndexOutOfRange",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder", "other": "a:Tests.Holder[1]"}]}]})",
     "/objects/0/components/0/other: the object has no such component \"Tests.Holder\""},
    {"DanglingParent", R"({"objects": [{"parent": "nobody"}]})",
     "/objects/0/parent: no object has the id \"nobody\""},
    {"ParentCycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
     "/objects/1/parent: the parent chain comes back to this object"},
    {"LayerOutOfRange", R"({"objects": [{"layer": 32}]})",
     "/objects/0/layer: a layer is a number from 0 to 31"},
    {"MissingPrefab",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "item": "prefabs/none.json"}]}]})",
     "/objects/0/components/0/item: prefab \"prefabs/none.json\" not found in {data}"},
    {"BadNavigation", R"({"navigation": {"cellSize": 0}, "objects": []})",
     "/navigation: cell sizes and agent height must be above 0, the agent radius not below 0"},
};

INSTANTIATE_TEST_SUITE_P(Malformed, SceneLoaderBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, NumbersAtTheEdgeOfTheirTypesAndEnumNumbersAreRead) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [
        {"type": "Tests.Holder", "count": -2147483648, "small": 65535, "mood": 1}]}]})")
                    .ok());
    const Holder* holder = world.scene().Find("A")->GetComponent<Holder>();
    EXPECT_EQ(holder->count, -2147483648);
    EXPECT_EQ(holder->small, 65535);
    EXPECT_EQ(holder->mood, Mood::Angry);
}

TEST_F(SceneLoaderTest, BuildListLoadsByIndexAtTheEndOfTheFrameAndKeepsClassWideValues) {
    data.Write("scenes/zero.json", R"({"objects": [{"name": "Menu"}]})");
    data.Write("scenes/one.json",
               R"({"objects": [{"name": "Level", "components": [{"type": "Tests.Holder"}]}]})");
    data.Write("scenes.json", R"({"scenes": ["scenes/zero.json", "scenes/one.json"]})");
    ASSERT_TRUE(world.LoadSceneByIndex(0).ok());
    EXPECT_EQ(world.scene().buildIndex(), 0);
    Holder::classWide = 42;
    world.RequestSceneLoad(1);
    EXPECT_NE(world.scene().Find("Menu"), nullptr) << "the load waits for the end of the frame";
    world.Step(1.0f / 60);
    EXPECT_NE(world.scene().Find("Level"), nullptr);
    EXPECT_EQ(world.scene().buildIndex(), 1);
    EXPECT_EQ(Holder::classWide, 42);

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
    void Update() override { result = world().LoadScene("anything.json").message(); }
};

TEST(WorldLoadTest, LoadingASceneDuringAFrameIsRefusedAndTheFrameGoesOn) {
    engine::World world;
    auto& loader = world.scene().Create("Loader").AddComponent<LoadsDuringItsUpdate>();
    world.Step(1.0f / 60);
    EXPECT_EQ(loader.result,
              "anything.json: a scene cannot be replaced during a frame; request the load instead");
    world.Step(1.0f / 60);
    EXPECT_NE(world.scene().Find("Loader"), nullptr);
}

}  // namespace
