// Scene files that place copies of prefabs: each copy's objects are its own (references inside a copy name
// the copy's objects), placed where the copy says, with the overrides it gives; copies nest; a file faulty
// anywhere, in a copy or its prefab, is refused whole with the path through the copy. Layers go by name too.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/layer_mask.h"
#include "engine/math.h"
#include "engine/registration.h"
#include "support/scene_loader_cases.h"
#include "support/test_world.h"

namespace {

using testing_support::Holder;
using testing_support::TempFolder;
using testing_support::WorldTest;

// Writes small scene and prefab files into a temporary folder, loads them through the world and
// checks the objects built or the message of a refusal. The fixture's constructor registers the
// component types, sets the data folder and writes the guard prefab, all of which Load relies on.
// Tests pick objects out with Named, whose scene order tells copies apart: index 0 belongs to the
// copy listed first. The refusals share one test body, fed with scene text and expected message
// from a table.
constexpr const char* kGuard = R"({"objects": [
  {"id": "guard", "name": "Guard", "position": [1, 0, 0], "components": [
    {"type": "Tests.Holder", "speed": 2, "target": "route", "anchor": "p2", "other": "guard:Tests.Holder"}]},
  {"id": "route", "name": "Route"},
  {"id": "p1", "name": "P1", "parent": "route", "position": [0, 0, 5]},
  {"id": "p2", "name": "P2", "parent": "route", "position": [5, 0, 5]}]})";

class Sensor : public engine::Component {
public:
    engine::LayerMask mask = -1;
};

class PrefabCopyTest : public WorldTest {
protected:
    // The types are registered here because a scene names them by string, and the data folder is
    // set because a copy gives its prefab relative to it, as "prefabs/guard.json". The member data
    // is already built when this body runs, though it is declared at the end of the class.
    PrefabCopyTest() {
        testing_support::RegisterHolder();
        engine::Register<Sensor>("Tests.Sensor").Field("mask", &Sensor::mask);
        world.SetDataFolder(data.path());
        data.Write("prefabs/guard.json", kGuard);
    }
    // Loads the scene; a refused file fails the test with the loader's message unless `status` takes it.
    bool Load(const std::string& text, engine::Status* status = nullptr) {
        const engine::Status loaded = world.LoadScene(data.Write("scenes/test.json", text));
        if (status) {
            *status = loaded;
        } else {
            EXPECT_TRUE(loaded.ok()) << loaded.message();
        }
        return loaded.ok();
    }
    // The objects of that name, in scene order.
    std::vector<engine::SceneObject*> Named(const std::string& name) {
        // The pointers are borrowed from the scene. Callers index the result with at(), which
        // throws when an object is missing, so the test fails instead of reading past the end.
        std::vector<engine::SceneObject*> found;
        for (const auto& object : world.scene().objects()) {
            if (object->name() == name) {
                found.push_back(object.get());
            }
        }
        return found;
    }
    static void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    TempFolder data;
};

TEST_F(PrefabCopyTest, EachCopyIsPlacedAndChangedAsItSaysAndReferencesStayInsideIt) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"id": "wing", "name": "Wing", "position": [100, 0, 0]},
      {"prefab": "prefabs/guard.json", "id": "g1", "position": [10, 0, 0], "rotation": [0, 90, 0]},
      {"prefab": "prefabs/guard.json", "parent": "wing", "overrides": {
         "guard": {"name": "Second"}, "guard:Tests.Holder": {"speed": 3, "text": "x"},
         "p1": {"position": [0, 0, 7]}}},
      {"name": "Watcher", "components": [{"type": "Tests.Holder", "other": "g1/guard", "target": "g1/p2"}]}
    ]})"));
    // Wing, Watcher and two copies of the guard's four objects make 10: a copy adds no object of
    // its own to hold the others.
    ASSERT_EQ(world.scene().objects().size(), 10u);
    const glm::quat turn = engine::EulerToQuat({0, 90, 0});
    engine::SceneObject& first = *Named("Guard").at(0);
    engine::SceneObject& second = *Named("Second").at(0);
    // The copy's placement acts as a parent's would: the prefab's own position (1, 0, 0) is turned
    // by the copy's rotation first and then moved by (10, 0, 0).
    ExpectNear(first.node().position(), glm::vec3(10, 0, 0) + turn * glm::vec3(1, 0, 0));
    ExpectNear(Named("P1").at(0)->node().position(), glm::vec3(10, 0, 0) + turn * glm::vec3(0, 0, 5));
    // Wing's 100 plus the guard's own 1; this copy gives no position, so it adds nothing.
    ExpectNear(second.node().position(), {101, 0, 0});
    EXPECT_EQ(Named("P1").at(1)->node().localPosition(), glm::vec3(0, 0, 7));
    // The copy's parent becomes the direct parent of the prefab's top objects.
    EXPECT_EQ(Named("Route").at(1)->node().parent(), &world.scene().Find("Wing")->node());

    const auto* firstHolder = first.GetComponent<Holder>();
    const auto* secondHolder = second.GetComponent<Holder>();
    EXPECT_EQ(firstHolder->speed, 2);
    EXPECT_EQ(secondHolder->speed, 3);
    EXPECT_EQ(secondHolder->text, "x");
    // Both copies carry the same ids from the prefab, so each Holder has to end up with the Route,
    // P2 and Guard of its own copy. The id "guard:Tests.Holder" leads back to the holder that
    // carries it.
    for (size_t copy = 0; copy < 2; ++copy) {
        const auto* holder = copy == 0 ? firstHolder : secondHolder;
        EXPECT_EQ(holder->target.get(), Named("Route").at(copy));
        EXPECT_EQ(holder->anchor.get(), &Named("P2").at(copy)->node());
        EXPECT_EQ(holder->other.get(), holder);
    }
    const auto* watcher = world.scene().Find("Watcher")->GetComponent<Holder>();
    // From outside, an object in a copy is reached through the copy's id, as in "g1/guard". The
    // field refers to a component, so it gets the Holder on that object.
    EXPECT_EQ(watcher->other.get(), firstHolder);
    EXPECT_EQ(watcher->target.get(), Named("P2").at(0));
    // Components wake in scene order and after the overrides are applied: the second copy is
    // recorded as Second, not as Guard.
    EXPECT_EQ(Holder::woken, (std::vector<std::string>{"Guard", "Second", "Watcher"}));
}

TEST_F(PrefabCopyTest, CopiesNestAndTheOuterOverrideWins) {
    data.Write("prefabs/squad.json", R"({"objects": [
      {"prefab": "prefabs/guard.json", "id": "a"},
      {"prefab": "prefabs/guard.json", "id": "b", "position": [3, 0, 0], "overrides": {"guard": {"name": "B"}}},
      {"name": "Sergeant", "components": [{"type": "Tests.Holder", "other": "b/guard"}]}]})");
    ASSERT_TRUE(Load(R"({"objects": [
      {"prefab": "prefabs/squad.json", "id": "s", "position": [0, 0, 20],
       "overrides": {"b/guard": {"name": "Outer B"}, "a/p1": {"position": [1, 1, 1]}}},
      {"name": "Watcher", "components": [{"type": "Tests.Holder", "other": "s/b/guard"}]}]})"));
    // The squad file names this guard "B" and the scene names it "Outer B"; finding it by the
    // latter shows that the outermost file has the last word.
    engine::SceneObject& b = *Named("Outer B").at(0);
    // Offsets add up through the levels: the squad's (0, 0, 20), copy b's (3, 0, 0) and the
    // guard's (1, 0, 0) give (4, 0, 20).
    ExpectNear(b.node().position(), {4, 0, 20});
    EXPECT_EQ(Named("P1").at(0)->node().localPosition(), glm::vec3(1, 1, 1));
    // Sergeant says "b/guard" inside the squad while Watcher says "s/b/guard" from the scene: a
    // path starts at the file that holds it, and both end at the same component.
    EXPECT_EQ(world.scene().Find("Sergeant")->GetComponent<Holder>()->other.get(), b.GetComponent<Holder>());
    EXPECT_EQ(world.scene().Find("Watcher")->GetComponent<Holder>()->other.get(), b.GetComponent<Holder>());

    // A squad made at run time gets none of the scene's overrides, so its guards are called Guard
    // and B. The loaded squad has Guard and Outer B, which leaves two objects named Guard.
    engine::SceneObject* root = world.scene().Instantiate({"prefabs/squad.json"});
    EXPECT_EQ(Named("Guard").size(), 2u) << "a's in each squad";
    // Instantiate returns the first object of the prefab, here copy a's guard; it comes after the
    // loaded squad's in scene order, hence index 1.
    EXPECT_EQ(root, Named("Guard").at(1));
}

TEST_F(PrefabCopyTest, LayersAreNamedByTheFileAndItsPrefabsAndMasksListThem) {
    // Floor has the same number here as in the scene, which is accepted; Lights is named by this
    // prefab alone and still sets its lamp's layer.
    data.Write("prefabs/lamp.json",
               R"({"layers": {"Floor": 8, "Lights": 9}, "objects": [{"name": "Lamp", "layer": "Lights"}]})");
    ASSERT_TRUE(Load(R"({"layers": {"Floor": 8}, "objects": [
      {"name": "Ground", "layer": "Floor", "components": [{"type": "Tests.Sensor", "mask": ["Default", "Floor"]}]},
      {"name": "Plain", "components": [{"type": "Tests.Sensor", "mask": 5}]},
      {"prefab": "prefabs/lamp.json"}]})"));
    EXPECT_EQ(world.scene().Find("Ground")->layer(), 8);
    EXPECT_EQ(world.scene().Find("Lamp")->layer(), 9);
    // Each name sets the bit of its layer: Default is bit 0 and Floor bit 8, so the mask is 1 +
    // 256 = 257.
    EXPECT_EQ(world.scene().Find("Ground")->GetComponent<Sensor>()->mask, 1 | 1 << 8);
    EXPECT_EQ(world.scene().Find("Plain")->GetComponent<Sensor>()->mask, 5);
}

struct BadCopy {
    const char* name;
    const char* text;
    const char* message;  // after the file name; {data} stands for the data folder
};

class BadCopyTest : public PrefabCopyTest, public testing::WithParamInterface<BadCopy> {};

TEST_P(BadCopyTest, IsRefusedWholeAtThePathThroughTheCopy) {
    data.Write("prefabs/loop.json", R"({"objects": [{"prefab": "prefabs/loop.json"}]})");
    data.Write("prefabs/bad.json",
               R"({"objects": [{"components": [{"type": "Tests.Holder", "speed": "x"}]}]})");
    data.Write("prefabs/floor9.json", R"({"layers": {"Floor": 9}, "objects": []})");
    engine::Status status = engine::Status::Ok();
    ASSERT_FALSE(Load(GetParam().text, &status));
    const testing_support::BadFile bad{GetParam().name, GetParam().text, GetParam().message};
    EXPECT_EQ(status.message(), ExpectedMessage(bad, data.path() / "scenes/test.json", data.path()));
    // A loader that built objects while still reading would leave some behind; the row
    // DuplicateCopyId, for one, fails only at its second copy.
    EXPECT_TRUE(world.scene().objects().empty()) << "nothing of the file is built";
}

// In a message, a prefab's file name in brackets marks the step into that prefab, and the rest of
// the path counts inside it. In PrefabCopiesItself the scene's object 0 opens loop.json, whose own
// object 0 asks for loop.json again: the fault is reported there, after one bracketed step.
// PrefabsLayerNameOutsideIt shows that a prefab's layer names do not reach the scene that copies
// it.
constexpr BadCopy kBadCopies[] = {
    {"UnknownOverrideObject", R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"p9": {}}}]})",
     "/objects/0/overrides/p9: the prefab has no object \"p9\""},
    {"UnknownOverrideComponent",
     R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"guard:Tests.Nope": {}}}]})",
     "/objects/0/overrides/guard:Tests.Nope: the object has no such component \"Tests.Nope\""},
    {"BadOverrideValue",
     R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"guard:Tests.Holder": {"speed": "fast"}}}]})",
     "/objects/0/overrides/guard:Tests.Holder/speed: expected a number, found a string"},
    {"OverrideChangesTheType",
     R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"guard:Tests.Holder": {"type": "X"}}}]})",
     "/objects/0/overrides/guard:Tests.Holder/type: an override cannot change a component's type"},
    {"OverrideOfAParent",
     R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"p1": {"parent": null}}}]})",
     "/objects/0/overrides/p1/parent: unknown key \"parent\""},
    {"OverrideNotAnObject", R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {"guard": 3}}]})",
     "/objects/0/overrides/guard: expected an object of the object's keys to change"},
    {"OverrideWithoutId",
     R"({"objects": [{"prefab": "prefabs/guard.json", "overrides": {":Tests.Holder": {}}}]})",
     "/objects/0/overrides/:Tests.Holder: an override names an object id, or \"id:Type\" for one of its "
     "components"},
    {"MissingPrefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})",
     "/objects/0/prefab: prefab \"prefabs/none.json\" not found in {data}"},
    {"NoPrefab", R"({"objects": [{"prefab": null}]})", "/objects/0/prefab: expected a prefab file name"},
    {"PrefabCopiesItself", R"({"objects": [{"prefab": "prefabs/loop.json"}]})",
     "/objects/0/(prefabs/loop.json)/objects/0/prefab: the prefab copies itself: prefabs/loop.json → "
     "prefabs/loop.json"},
    {"DuplicateCopyId",
     R"({"objects": [{"prefab": "prefabs/guard.json", "id": "g"}, {"prefab": "prefabs/guard.json", "id": "g"}]})",
     "/objects/1/id: duplicate id \"g\""},
    {"UnknownCopyKey", R"({"objects": [{"prefab": "prefabs/guard.json", "scale": [2, 2, 2]}]})",
     "/objects/0/scale: unknown key \"scale\""},
    {"FaultInThePrefab", R"({"objects": [{"prefab": "prefabs/bad.json"}]})",
     "/objects/0/(prefabs/bad.json)/objects/0/components/0/speed: expected a number, found a string"},
    {"ReferenceIntoACopyWithoutItsId",
     R"({"objects": [{"prefab": "prefabs/guard.json", "id": "g"},
                     {"components": [{"type": "Tests.Holder", "target": "guard"}]}]})",
     "/objects/1/components/0/target: no object has the id \"guard\""},
    {"DanglingCopyParent", R"({"objects": [{"prefab": "prefabs/guard.json", "parent": "nobody"}]})",
     "/objects/0/parent: no object has the id \"nobody\""},
    {"LayerNamedOtherwiseInAPrefab",
     R"({"layers": {"Floor": 8}, "objects": [{"prefab": "prefabs/floor9.json"}]})",
     "/objects/0/(prefabs/floor9.json)/layers/Floor: the name \"Floor\" is already layer 8's"},
    {"UnknownLayerInAMask", R"({"objects": [{"components": [{"type": "Tests.Sensor", "mask": ["Flor"]}]}]})",
     "/objects/0/components/0/mask/0: unknown layer \"Flor\" (named layers: Default, Ignore Raycast)"},
    {"PrefabsLayerNameOutsideIt", R"({"objects": [{"prefab": "prefabs/floor9.json"}, {"layer": "Floor"}]})",
     "/objects/1/layer: unknown layer \"Floor\" (named layers: Default, Ignore Raycast)"},
    {"MaskOfAFraction", R"({"objects": [{"components": [{"type": "Tests.Sensor", "mask": 1.5}]}]})",
     "/objects/0/components/0/mask: expected a layer mask (a number, or a list of layer names), found a "
     "number"},
    {"MaskOfNumbers", R"({"objects": [{"components": [{"type": "Tests.Sensor", "mask": [3]}]}]})",
     "/objects/0/components/0/mask/0: expected a string, found an integer"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadCopyTest, testing::ValuesIn(kBadCopies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
