// The frame's order of calls, activation, deferred destroy and references reading null afterwards.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace {

using testing_support::WorldTest;

// The one log of the tests: a Recorder's hook appends its label and name here, so comparing the
// vector checks the order of calls across objects. It is global and outlives a test, so the
// fixture's constructor empties it, and many tests clear it again after a first frame to leave
// setup calls such as Start out of the comparison.
std::vector<std::string> calls;

class Recorder : public engine::Component {
public:
    // Read when a hook runs, not when the component is added, so a hook that runs inside
    // AddComponent still logs the default "r".
    std::string label = "r";
    void Wake() override { calls.push_back(label + ".Wake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { calls.clear(); }
    // The label is set only after AddComponent returns. On an active object Wake and OnEnable have
    // run by then and are logged as "r.Wake" and "r.OnEnable"; on an inactive one they come later
    // and carry the given label.
    Recorder& Add(engine::SceneObject& object, const std::string& label) {
        auto& recorder = object.AddComponent<Recorder>();
        recorder.label = label;
        return recorder;
    }
};

TEST_F(LifecycleTest, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& object = scene->Create("A");
    auto& recorder = object.AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.OnEnable"}));
    // Renaming between the add and the first frame splits the log: "r." entries ran inside
    // AddComponent, "a." entries ran in a frame. Two frames then give one Start and two pairs of
    // Update and LateUpdate.
    recorder.label = "a";
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderBeforeAnyLateUpdate) {
    Add(scene->Create("A"), "a");
    Add(scene->Create("B"), "b");
    // This frame uses up the Start calls, so the next one holds only the per-frame hooks.
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ThePersistentScenesComponentsRunAfterTheScenesAndOutliveItsLoads) {
    Add(scene->Create("A"), "a");
    Add(world.persistentScene().Create("Kept"), "kept");
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "kept.Update", "kept.LateUpdate"}));
    world.NewScene("Next");
    // Drops whatever the scene change itself logged; only the frame after it is compared, where
    // "a" no longer appears.
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.Update", "kept.LateUpdate"}));
}

// Inherits the recorder's hooks without naming them again.
class DerivedRecorder : public Recorder {};

// Overrides no per-frame hook.
class Marker : public engine::Component {};

// Has no Update, so it must show up in the late pass and leave no gap or entry in the update pass.
class LateOnly : public engine::Component {
public:
    void LateUpdate() override { calls.push_back("late.LateUpdate"); }
};

TEST_F(LifecycleTest, FrameHooksReachEveryOverriderInOrderAsObjectsGainHooksAndGo) {
    engine::SceneObject& a = scene->Create("A");
    Add(a, "a");
    engine::SceneObject& b = scene->Create("B");
    b.AddComponent<Marker>();
    scene->Create("C").AddComponent<LateOnly>();
    scene->Create("D").AddComponent<DerivedRecorder>().label = "d";
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "d.Update", "a.LateUpdate", "late.LateUpdate",
                                               "d.LateUpdate"}));
    // B was created between A and C, so its new recorder must run ahead of C and D although it was
    // added last: the order follows the objects, not the time a component was added.
    Add(b, "b");                                // an object that had no hook gains one between the others
    scene->Destroy(*b.GetComponent<Marker>());  // and moves up its list
    scene->Destroy(a);
    // Runs the new recorder's Start and carries out both destroys at its end, so the frame
    // compared below shows only the settled order.
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "d.Update", "b.LateUpdate", "late.LateUpdate",
                                               "d.LateUpdate"}));
}

// Runs `act` in its first Update, before its label is recorded.
class Actor : public Recorder {
public:
    std::function<void()> act;
    void Update() override {
        if (act) {
            // The exchange empties act before the call, so it runs in one Update only, and the
            // function being run is held by the temporary until it returns.
            std::exchange(act, nullptr)();
        }
        // Logged after act, so an object deactivated by its own act shows its OnDisable entries
        // before this Update.
        Recorder::Update();
    }
};

// What one Update does to the walk it runs in: an object destroyed before its turn is passed, one destroyed
// during its own turn finishes it (the destroy is the frame's end), and one deactivated is left at once.
TEST_F(LifecycleTest, AWalkPassesObjectsDestroyedOrDeactivatedBeforeTheirComponentsTurn) {
    engine::SceneObject& a = scene->Create("A");
    engine::SceneObject& b = scene->Create("B");
    engine::SceneObject& c = scene->Create("C");
    auto& first = a.AddComponent<Actor>();
    first.label = "a1";
    Add(a, "a2");
    auto& deactivator = b.AddComponent<Actor>();
    deactivator.label = "b1";
    Add(b, "b2");
    Add(c, "c1");
    // The acts are set only after this frame; set earlier, they would run in it, mixed with the
    // Start calls.
    Frames(1);
    calls.clear();
    first.act = [&] {
        scene->Destroy(a);
        scene->Destroy(c);
    };
    deactivator.act = [&] { b.SetActive(false); };
    Frames(1);
    // a1 marks A and C, yet a2 still updates because A's turn is under way. b1 deactivates B, so
    // both its components are disabled on the spot, b1 finishes and b2 is skipped. c1 gets no
    // Update, nobody gets a LateUpdate, and the frame's end disables and destroys A's components,
    // then C's, one component at a time.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1.Update", "a2.Update", "b1.OnDisable", "b2.OnDisable",
                                               "b1.Update", "a1.OnDisable", "a1.OnDestroy", "a2.OnDisable",
                                               "a2.OnDestroy", "c1.OnDisable", "c1.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    auto& parent = scene->Create("Parent");
    // Done before the child exists, so the child has not been active in the hierarchy for a moment
    // and its Wake is still owed.
    parent.SetActive(false);
    auto& child = scene->Create("Child", &parent.node());
    Add(child, "c");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(1);
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Wake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsActivationAndReparenting) {
    auto& parent = scene->Create("Parent");
    auto& child = scene->Create("Child", &parent.node());
    auto& grandchild = scene->Create("Grandchild", &child.node());
    auto& loose = scene->Create("Loose");
    parent.SetActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());
    loose.node().SetParent(&grandchild.node());
    EXPECT_FALSE(loose.activeInHierarchy());
    loose.node().SetParent(nullptr);
    EXPECT_TRUE(loose.activeInHierarchy());
    // Clears the child's own flag while the parent is already inactive, so activating the parent
    // next must not bring the grandchild back.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(grandchild.activeInHierarchy()) << "the child's own flag still holds it back";
    child.SetActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdated) {
    auto& recorder = Add(scene->Create("A"), "a");
    Frames(1);
    recorder.SetEnabled(false);
    // Drops anything SetEnabled logged, leaving only what the frame does.
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
    auto& object = scene->Create("Doomed");
    auto& child = scene->Create("Child", &object.node());
    auto& recorder = Add(object, "d");
    engine::Ref<engine::SceneObject> objectRef = object;
    engine::Ref<engine::Node> childNode = child.node();
    engine::Ref<Recorder> componentRef = recorder;
    Frames(1);
    scene->Destroy(object);
    // Destroy has only marked the object so far; references resolve until the frame ends.
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(componentRef.get(), &recorder);
    calls.clear();
    Frames(1);
    // No Update or LateUpdate: a marked object is passed over in the frame that removes it.
    EXPECT_EQ(calls, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(objectRef);
    // Only the parent was given to Destroy; its child goes with it, which is also why the scene
    // ends up with no objects.
    EXPECT_FALSE(childNode);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(scene->Find("Doomed"), nullptr);
    EXPECT_EQ(scene->objects().size(), 0u);
}

// A destroyed thing's slot goes to the next thing made; references to the old one must still read null.
TEST_F(LifecycleTest, RefsToADestroyedThingStayNullWhenItsSlotIsReused) {
    auto& object = scene->Create("Doomed");
    const uint32_t slot = object.handleIndex();
    engine::Ref<engine::SceneObject> objectRef = object;
    engine::Ref<engine::Node> nodeRef = object.node();
    scene->Destroy(object);
    Frames(1);
    std::vector<engine::SceneObject*> successors;
    for (int i = 0; i < 3; ++i) {
        successors.push_back(&scene->Create("Successor"));
    }
    const auto reused = [&](const engine::SceneObject* next) {
        // Either handle of a successor may have taken the old index, the object's or its node's.
        return next->handleIndex() == slot || next->node().handleIndex() == slot;
    };
    // Asserted because, without a reused slot, the null checks below would say nothing about
    // reuse.
    ASSERT_TRUE(std::any_of(successors.begin(), successors.end(), reused));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(nodeRef.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto& object = scene->Create("Later");
    engine::Ref<engine::SceneObject> ref = object;
    scene->Destroy(object, 0.5f);
    // Runs to 0.4 s of the 0.5 s delay, and the next call to 0.6 s. Both stay a whole 0.1 s step
    // away from the deadline, so rounding in the summed steps cannot decide the result.
    world.RunFor(0.4f, 0.1f);
    EXPECT_TRUE(ref);
    world.RunFor(0.2f, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto& object = scene->Create("A");
    auto& recorder = Add(object, "a");
    engine::Ref<Recorder> ref = recorder;
    scene->Destroy(recorder);
    // The lookup passes over a marked component at once, before the frame's end takes it off the
    // object's list.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(object.components().empty());
}

TEST_F(LifecycleTest, TagSearchesSeeOnlyActiveObjectsInCreationOrder) {
    auto& first = scene->Create("First");
    first.SetTag("Player");
    auto& hidden = scene->Create("Hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    auto& second = scene->Create("Second");
    second.SetTag("Player");
    std::vector<engine::SceneObject*> found;
    scene->FindObjectsWithTag("Player", found);
    // The inactive object was created between the two, so this checks both that it is skipped and
    // that the order holds around it.
    EXPECT_EQ(found, (std::vector<engine::SceneObject*>{&first, &second}));
    EXPECT_EQ(scene->FindWithTag("Player"), &first);
    EXPECT_EQ(scene->Find("Hidden"), nullptr);
    EXPECT_EQ(first.tag(), "Player");
    EXPECT_EQ(scene->Create("Plain").tag(), "Untagged");
}

TEST_F(LifecycleTest, FindsComponentsByTypeOnActiveObjects) {
    auto& a = Add(scene->Create("A"), "a");
    auto& inactive = scene->Create("B");
    Add(inactive, "b");
    inactive.SetActive(false);
    std::vector<Recorder*> found;
    // The element type of the vector picks the component type to search for.
    scene->FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Recorder*>{&a}));
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), &a);
}

struct Companion : engine::Component {};
// AddComponent reads this tuple and adds a listed type that the object lacks before the component
// itself.
struct NeedsCompanion : engine::Component {
    using RequiredComponents = std::tuple<Companion>;
};

TEST_F(LifecycleTest, RequiredCompanionIsAddedFirstAndOnlyOnce) {
    auto& object = scene->Create("A");
    object.AddComponent<NeedsCompanion>();
    object.AddComponent<NeedsCompanion>();
    std::vector<Companion*> companions;
    object.GetComponents(companions);
    EXPECT_EQ(companions.size(), 1u);
    // The cast gives null for another type, so equality shows that the companion sits at the
    // front, ahead of the component that asked for it.
    EXPECT_EQ(dynamic_cast<Companion*>(object.components().front().get()), companions.front());
}

TEST_F(LifecycleTest, ParentingKeepsWorldPlacementAndRefusesCycles) {
    auto& parent = scene->Create("Parent");
    parent.node().SetPosition({1, 0, 0});
    parent.node().SetEulerAngles({0, 90, 0});
    auto& child = scene->Create("Child");
    child.node().SetPosition({1, 0, 1});
    ASSERT_TRUE(child.node().SetParent(&parent.node()));
    EXPECT_NEAR(glm::distance(child.node().position(), glm::vec3(1, 0, 1)), 0, 1e-5);
    // The child lies at (0, 0, 1) from the parent in world space. The parent's 90 degree yaw turns
    // its local +x to world -z, so that offset reads (-1, 0, 0) locally.
    EXPECT_NEAR(glm::distance(child.node().localPosition(), glm::vec3(-1, 0, 0)), 0, 1e-5);
    // The child is already below the parent, so this would close a loop; the call returns false
    // and leaves the parent a root.
    EXPECT_FALSE(parent.node().SetParent(&child.node()));
    EXPECT_EQ(parent.node().parent(), nullptr);
}

}  // namespace
