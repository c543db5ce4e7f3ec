/*
 * Plays through what a player does with objects in hand: pick up, put back, toss, drop, examine,
 * store and dock. Tests put a box 1.5 ahead of the eye, act through keys or direct calls, and then
 * compare the object, the interaction manager, the camera and the freeze flags. The key e uses
 * what is ahead; r, g, f and q then act on the held object, and i stores it or, with an empty
 * hand, takes an item back out.
 */
#include <memory>
#include <vector>

#include "engine/media/audio_source.h"
#include "interaction_fixture.h"
#include "kit/dock_point.h"
#include "kit/inventory_item.h"
#include "kit/pickable.h"

namespace kit_testing {
namespace {

using kit::HeldKind;

// Adds nothing to the base; it gives these tests a suite name of their own.
class PickableTest : public InteractionTest {};

TEST_F(PickableTest, PickUpHoldsTheObjectInFrontOfTheCamera) {
    struct Case {
        const char* name;
        HeldKind kind;
    };
    for (const Case& c : {Case{"generic", HeldKind::Generic}, Case{"examinable", HeldKind::Examinable},
                          Case{"inventory item", HeldKind::InventoryItem}}) {
        SCOPED_TRACE(c.name);
        kit::Pickable* pickable = nullptr;
        switch (c.kind) {
            case HeldKind::Examinable:
                pickable = &AddAhead<kit::Examinable>("Thing", 1.5f);
                break;
            case HeldKind::InventoryItem:
                pickable = &AddAhead<kit::InventoryItem>("Thing", 1.5f);
                break;
            // The kind reported later has to follow from the component's type, so each case adds a
            // different one; a plain Pickable counts as Generic.
            default:
                pickable = &AddAhead<kit::Pickable>("Thing", 1.5f);
                break;
        }
        Tap(Key('e'));
        ASSERT_EQ(interaction->heldObject(), &pickable->object());
        EXPECT_EQ(interaction->heldKind(), c.kind);
        // Being a child of the camera is what makes the held object follow the view.
        EXPECT_EQ(pickable->node().parent(), camera);
        EXPECT_NEAR(glm::distance(pickable->node().position(), camera->position()), interaction->holdDistance,
                    1e-4f);
        // While held it is not what the reticle finds.
        EXPECT_EQ(interaction->interactableInReach(), nullptr);
        // The hand is emptied before the object goes, so the next case starts with nothing held
        // and nothing at the same spot.
        interaction->ClearHeldObject();
        scene->Destroy(pickable->object());
        Frames(1);
    }
}

TEST_F(PickableTest, PutBackReturnsItWhereItWasPickedUp) {
    auto& cup = AddAhead<kit::Pickable>("Cup", 1.5f);
    const glm::vec3 origin = cup.node().position();
    Tap(Key('e'));
    // The cup moves along as the camera's child, so putting it back where it is now would not
    // pass: the place has to be remembered from the pick-up.
    controller->node().SetPosition({1, 0, -1});  // the player walks off with it
    Frames(1);
    Tap(Key('r'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    EXPECT_EQ(cup.node().parent(), nullptr);
    EXPECT_NEAR(glm::distance(cup.node().position(), origin), 0, 1e-4f);
    // Putting back is a placement, not a throw, so no flight follows.
    EXPECT_FALSE(cup.inFlight());
}

TEST_F(PickableTest, TossThrowsItForwardAndItLandsOnTheFloor) {
    auto& cup = AddAhead<kit::Pickable>("Cup", 1.5f);
    Tap(Key('e'));
    Tap(Key('g'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    EXPECT_TRUE(cup.inFlight());
    world.RunFor(3, 1.0f / 60);
    EXPECT_FALSE(cup.inFlight());
    EXPECT_NEAR(cup.node().position().y, 0, 1e-3f);
    EXPECT_GT(cup.node().position().z, 1.0f);  // well beyond where it was held
}

TEST_F(PickableTest, ExamineBringsItCloseAndTurnsItWithTheLook) {
    auto& note = AddAhead<kit::Examinable>("Note", 1.5f);
    Tap(Key('e'));
    Tap(Key('q'));
    ASSERT_TRUE(interaction->isExamining());
    EXPECT_NEAR(glm::distance(note.node().position(), camera->position()), interaction->examineDistance,
                1e-4f);
    EXPECT_TRUE(look->frozen());  // the look turns the object, not the view
    // A copy taken before the look input; a reference could change along with the node.
    const glm::quat before = note.node().rotation();
    touch::AddLook(world, {40, 0});
    Frames(1);
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the turn, so below 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, note.node().rotation())), 0.9999f);
    // The same key ends the examination, which brings the object back from examineDistance to
    // holdDistance.
    Tap(Key('q'));
    EXPECT_FALSE(interaction->isExamining());
    EXPECT_FALSE(look->frozen());
    EXPECT_NEAR(glm::distance(note.node().position(), camera->position()), interaction->holdDistance, 1e-4f);
}

TEST_F(PickableTest, AnExaminedObjectDestroyedInTheHandFreesThePlayer) {
    auto& note = AddAhead<kit::Examinable>("Note", 1.5f);
    Tap(Key('e'));
    Tap(Key('q'));
    ASSERT_TRUE(look->frozen());
    // Nothing tells the manager to stop examining. It has to notice the loss in its own steps and
    // lift the freeze on the look, or the player could no longer turn.
    scene->Destroy(note.object());
    Frames(2);
    EXPECT_FALSE(interaction->isExamining());
    EXPECT_FALSE(look->frozen());
    EXPECT_EQ(interaction->heldKind(), HeldKind::None);
}

TEST_F(PickableTest, AnItemGoesIntoTheInventoryOnce) {
    auto& key = AddAhead<kit::InventoryItem>("Key", 1.5f);
    interaction->AddToInventory(key);
    // Adding the same item again leaves a single entry, and no pick-up by hand is needed before
    // the call.
    interaction->AddToInventory(key);
    EXPECT_EQ(interaction->inventory().size(), 1u);
}

TEST_F(PickableTest, ExamineIsOnlyForExaminables) {
    AddAhead<kit::Pickable>("Cup", 1.5f);
    Tap(Key('e'));
    Tap(Key('q'));
    EXPECT_FALSE(interaction->isExamining());
}

TEST_F(PickableTest, DropPutsDownWithoutReturningAndTosses) {
    auto& cup = AddAhead<kit::Pickable>("Cup", 1.5f);
    const glm::vec3 origin = cup.node().position();
    Tap(Key('e'));
    Tap(Key('f'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    EXPECT_TRUE(cup.inFlight());
    world.RunFor(3, 1.0f / 60);
    // Unlike r, which restores the origin, f leaves the object where its flight ends, over half a
    // unit away.
    EXPECT_GT(glm::distance(cup.node().position(), origin), 0.5f);
    EXPECT_GT(cup.node().position().z, interaction->holdDistance);  // thrown forward, not just let fall
}

TEST_F(PickableTest, DropIsRefusedWhileExaminingOrDocking) {
    struct Case {
        const char* name;
        bool docking;
    };
    for (const Case& c : {Case{"examining", false}, Case{"docking", true}}) {
        SCOPED_TRACE(c.name);
        auto& note = AddAhead<kit::Examinable>("Note", 1.5f);
        Tap(Key('e'));
        engine::SceneObject& desk = scene->Create("Desk");
        desk.node().SetPosition({0, 1, 1});
        // Both cases hold the note first; they differ in whether the manager is then docked or
        // examining when f is tapped.
        if (c.docking) {
            interaction->Dock(desk.node());
        } else {
            Tap(Key('q'));
        }
        Tap(Key('f'));
        EXPECT_EQ(interaction->heldObject(), &note.object());
        EXPECT_FALSE(note.inFlight());
        // Runs in both cases, also where nothing was docked. The second of simulated time lets the
        // view finish its way back before the state is checked and the note removed.
        interaction->Undock();
        world.RunFor(1, 1.0f / 60);
        EXPECT_FALSE(interaction->isDocking());
        interaction->ClearHeldObject();
        scene->Destroy(note.object());
        Frames(1);
    }
}

TEST_F(PickableTest, DropWithNothingHeldDoesNothing) {
    Tap(Key('f'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    EXPECT_EQ(interaction->heldKind(), HeldKind::None);
}

TEST_F(PickableTest, InventoryStoresTheHeldItemWithItsSoundAndGivesItBack) {
    auto& source = scene->Create("Speaker").AddComponent<engine::AudioSource>();
    // Silent from the start, so that isPlaying further down can be put down to the pick-up sound.
    source.playOnAwake = false;
    interaction->audio = &source;
    auto& key = AddAhead<kit::InventoryItem>("Key", 1.5f);
    key.itemName = "Cellar key";
    key.pickUpSound = std::make_shared<engine::AudioClip>("pickup", 1, 8000, std::vector<float>(8000, 0.1f));
    Tap(Key('e'));
    Tap(Key('i'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    ASSERT_EQ(interaction->inventory().size(), 1u);
    // Compares addresses: the inventory refers to the component in the scene, not to a copy of it.
    EXPECT_EQ(interaction->inventory()[0].get(), &key);
    // A stored item stays in the scene but inactive, which is how it disappears from view; taking
    // it out activates it again.
    EXPECT_FALSE(key.object().activeSelf());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip, key.pickUpSound);

    // With the hand empty the same key works the other way and moves the item from the inventory
    // to the hand.
    Tap(Key('i'));
    EXPECT_EQ(interaction->heldObject(), &key.object());
    EXPECT_TRUE(key.object().activeSelf());
    EXPECT_TRUE(interaction->inventory().empty());
}

TEST_F(PickableTest, AddToInventoryWithoutAnAudioSourceIsOneErrorLine) {
    auto& key = AddAhead<kit::InventoryItem>("Key", 1.5f);
    key.pickUpSound = std::make_shared<engine::AudioClip>("pickup", 1, 8000, std::vector<float>(80, 0.1f));
    // A baseline, so that the check below counts only what the call itself logs.
    const size_t errorsBefore = world.log().Count(engine::LogLevel::Error);
    interaction->AddToInventory(key);
    // The missing audio source costs the sound, not the item: it is stored all the same.
    EXPECT_EQ(interaction->inventory().size(), 1u);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), errorsBefore + 1);
}

TEST_F(PickableTest, ADockPointMovesTheViewThereAndBack) {
    auto& dock = AddAhead<kit::DockPoint>("Desk", 1.5f);
    engine::SceneObject& view = scene->Create("DeskView");
    view.node().SetPosition({0, 1.2f, 1});
    // The view travels to this separate node, not to the box that the player uses.
    dock.viewPoint = &view.node();
    // Copied before docking, to check afterwards that undocking restores the same camera position.
    const glm::vec3 home = camera->position();
    Tap(Key('e'));
    world.RunFor(1, 1.0f / 60);
    EXPECT_TRUE(interaction->isDocking());
    // The player is frozen while docked, and undocking has to lift that again or the player could
    // not walk away.
    EXPECT_TRUE(controller->frozen());
    EXPECT_NEAR(glm::distance(camera->position(), view.node().position()), 0, 1e-4f);
    interaction->Undock();
    world.RunFor(1, 1.0f / 60);
    EXPECT_FALSE(interaction->isDocking());
    EXPECT_FALSE(controller->frozen());
    EXPECT_NEAR(glm::distance(camera->position(), home), 0, 1e-4f);
}

}  // namespace
}  // namespace kit_testing
