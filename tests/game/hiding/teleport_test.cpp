/*
 * Walks a player into trigger volumes, presses the button each one shows, and checks where the
 * player lands and looks. Entering a spot shows its kind's button and icon and copies its
 * destination into the manager; a press then moves the player there. The kinds' table ties each
 * kind to its action, its touch button and the manager's button field, so most tests run on all
 * kinds through it. The manager holds a single destination shared by the kinds, which matters when
 * spots overlap or the player has already left.
 */
#include "game/hiding/teleport.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/player_fixture.h"

namespace {

using game::MorvTeleportManager;
using game::MorvTeleportTrigger;
using Type = MorvTeleportTrigger::Type;

constexpr float kFrame = 1.0f / 60;

// The kind's touch button, from its row of the kinds' table.
std::string Name(Type type) {
    // The row is dereferenced unchecked, so the type must be one the table lists; for others
    // KindRow returns null.
    return std::string(game::KindRow(type)->touchButton);
}

// A level with the player at the origin, the teleport manager with its three buttons, and one hiding
// spot of each kind: a volume 10 units along X per kind, each with its own destination and focal point.
class TeleportTest : public game_testing::GamePlayerTest {
protected:
    // The buttons are assigned before the first frames run, so the components start fully wired.
    // Clearing the log afterwards lets each test count only its own errors.
    TeleportTest() {
        manager = &scene->Create("Teleports").AddComponent<MorvTeleportManager>();
        manager->TeleportBtn = &AddButton("Teleport");
        manager->HideButton = &AddButton("Hide");
        manager->ExposeButton = &AddButton("Expose");
        for (const Type type : {Type::Teleport, Type::Hide, Type::Expose}) {
            AddSpot(type);
        }
        Frames(2);
        world.log().Clear();
    }

    // Positions follow from the enumerator's number: a kind of value 1 has its volume at x = 20,
    // its destination at {20, 0, -40} and its focal point at {25, 0.6, -35}. A second spot of the
    // same kind would land on the first, so callers that add one move its volume before running a
    // frame. The destination stays where it was.
    MorvTeleportTrigger& AddSpot(Type type) {
        const float x = 10.0f * (1 + static_cast<float>(type));
        engine::SceneObject& volume = scene->Create("Spot");
        volume.node().SetPosition(VolumeCentre(type));
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 3, 2};
        engine::SceneObject& destination = scene->Create("Destination");
        destination.node().SetPosition(Destination(type));
        engine::SceneObject& focal = scene->Create("Focal");
        focal.node().SetPosition({x + 5, 0.6f, -35});
        auto& spot = volume.AddComponent<MorvTeleportTrigger>();
        spot.type = type;
        spot.Destination = &destination.node();
        spot.Focal = &focal.node();
        // The kind's number in the file name lets a test tell which spot set the icon.
        spot.BtnSprite = {"sprites/spot" + std::to_string(static_cast<int>(type)) + ".png"};
        return spot;
    }
    static glm::vec3 VolumeCentre(Type type) { return {10.0f * (1 + static_cast<float>(type)), 1.5f, 0}; }
    static glm::vec3 Destination(Type type) { return {10.0f * (1 + static_cast<float>(type)), 0, -40}; }

    // The row stores a pointer to member, so applying it to the manager yields that kind's own
    // button field.
    engine::SceneObject& Button(Type type) const { return *(manager->*game::KindRow(type)->button); }
    const engine::Sprite& Icon(Type type) const {
        return Button(type).GetComponentInChildren<engine::Image>(true)->sprite;
    }
    // The trigger volumes notice the new position only when a frame runs, so tests must not read
    // button state straight after moving the body.
    void WalkTo(glm::vec3 feet) {
        body().SetPosition(feet);
        Frames(1);
    }
    MorvTeleportManager* manager = nullptr;
};

TEST_F(TeleportTest, NoButtonBeforeThePlayerEntersASpot) {
    for (const Type type : {Type::Teleport, Type::Hide, Type::Expose}) {
        EXPECT_FALSE(Button(type).activeSelf()) << Name(type);
    }
    EXPECT_EQ(manager->Destination, glm::vec3(0));
}

// The fixture already derives from the test base, so only the parameter interface is added here.
class SpotKindTest : public TeleportTest, public testing::WithParamInterface<Type> {};

TEST_P(SpotKindTest, ShowsItsButtonWhileThePlayerIsInside) {
    const Type type = GetParam();
    WalkTo({VolumeCentre(type).x, 0, 0});
    EXPECT_TRUE(Button(type).activeSelf());
    EXPECT_EQ(Icon(type).name, "sprites/spot" + std::to_string(static_cast<int>(type)) + ".png");
    for (const Type other : {Type::Teleport, Type::Hide, Type::Expose}) {
        if (other != type) {
            EXPECT_FALSE(Button(other).activeSelf()) << Name(other);
        }
    }
    EXPECT_EQ(manager->Destination, Destination(type));

    WalkTo({0, 0, 0});
    EXPECT_FALSE(Button(type).activeSelf());
    EXPECT_EQ(manager->Destination, Destination(type));  // leaving keeps it
}

TEST_P(SpotKindTest, ItsPressMovesThePlayerAndTurnsTheView) {
    const Type type = GetParam();
    WalkTo({VolumeCentre(type).x, 0, 0});
    Tap(Name(type).c_str());

    const glm::vec3 feet = body().position();
    EXPECT_NEAR(feet.x, Destination(type).x, 1e-3f);
    EXPECT_NEAR(feet.z, Destination(type).z, 1e-3f);
    // The focal point lies 5 along X and 5 along Z, 1 below the eye: heading 45 degrees, looking down.
    const glm::vec3 heading = body().forward();
    EXPECT_NEAR(heading.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(heading.z, std::sqrt(0.5f), 1e-3f);
    const glm::vec3 view = camera->forward();
    // From an eye at height 1.6 the focal point is offset by (5, -1, 5), whose length is the
    // square root of 51. The view's y is therefore about -0.14, while the body takes only the
    // level heading.
    EXPECT_NEAR(view.y, -1.0f / std::sqrt(51.0f), 1e-3f);
    EXPECT_FALSE(Button(type).activeSelf());                  // the move left the volume
    EXPECT_EQ(HideOutMoments(), type == Type::Hide ? 1 : 0);  // one press, one hide, however many spots
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpotKindTest, testing::Values(Type::Teleport, Type::Hide, Type::Expose),
                         [](const testing::TestParamInfo<Type>& info) { return Name(info.param); });

// A kind's row names the action whose touch button in the binding table is the kind's button, so a press
// of that button is the kind's press.
TEST_F(TeleportTest, EachKindsRowAgreesWithTheBindingTable) {
    for (const game::HidingKind& row : game::kKinds) {
        // Compares addresses: the lookup must return the table's own row for each kind, not an
        // equal one.
        EXPECT_EQ(game::KindRow(row.kind), &row);
        EXPECT_EQ(input->touchButtonOf(row.action), row.touchButton);
    }
    EXPECT_EQ(game::KindRow(static_cast<Type>(7)), nullptr);
}

TEST_F(TeleportTest, EachPressHidesOnceInALevelOfManySpots) {
    // These spots line up from x = -10 to -110 at z = 20, clear of the player's path. With the
    // fixture's own there are twelve hide spots, so a press answered by each would count 12
    // instead of 1.
    for (int i = 0; i < 11; ++i) {
        AddSpot(Type::Hide).object().node().SetPosition({-10.0f * static_cast<float>(i + 1), 1.5f, 20});
    }
    for (int press = 1; press <= 3; ++press) {
        // Each press carries the player off to the destination, so the next round has to walk back
        // in.
        WalkTo({VolumeCentre(Type::Hide).x, 0, 0});
        Tap("Hide");
        EXPECT_EQ(HideOutMoments(), press);
        EXPECT_NEAR(body().position().z, Destination(Type::Hide).z, 1e-3f);
    }
}

TEST_F(TeleportTest, OverlappingSpotsShowBothButtonsAndTakeTheLastDestination) {
    MorvTeleportTrigger& inner = AddSpot(Type::Hide);
    inner.object().node().SetPosition({-10, 1.5f, 0});
    MorvTeleportTrigger& outer = AddSpot(Type::Teleport);
    outer.object().node().SetPosition({-10, 1.5f, 3});
    outer.object().GetComponent<engine::BoxCollider>()->size = {2, 3, 4};
    // Along Z the outer volume spans 1 to 5 and the inner -1 to 1. Entering the outer one first
    // makes the inner the later entry; at 0.5 the player stands in the inner volume while its
    // collider still reaches the outer.
    WalkTo({-10, 0, 2.5f});  // only the outer volume
    WalkTo({-10, 0, 0.5f});  // both
    EXPECT_TRUE(Button(Type::Teleport).activeSelf());
    EXPECT_TRUE(Button(Type::Hide).activeSelf());
    // The later entry overwrote the shared destination, so the Teleport button now leads to the
    // hide spot's target.
    EXPECT_EQ(manager->Destination, inner.Destination->position());
    Tap("Teleport");
    EXPECT_NEAR(body().position().z, inner.Destination->position().z, 1e-3f);
}

// The desktop keys reach the actions whether or not a button is shown: with none shown, nothing moves.
TEST_F(TeleportTest, AKeyPressWithoutItsButtonShownDoesNothing) {
    // Going in and out leaves the destination set but the button hidden, so the hidden button
    // alone must stop the key press from moving the player.
    WalkTo({VolumeCentre(Type::Teleport).x, 0, 0});
    WalkTo({0, 0, 0});
    Tap(Key('t'));
    EXPECT_NEAR(body().position().x, 0, 1e-3f);
}

TEST_F(TeleportTest, AKindOutsideTheEnumerationShowsNoButton) {
    MorvTeleportTrigger& odd = AddSpot(Type::Teleport);
    odd.type = static_cast<Type>(7);
    // Called directly instead of by walking in, to show that an unlisted kind is ignored without
    // an error.
    odd.UIbuttonState(true);
    EXPECT_FALSE(Button(Type::Teleport).activeSelf());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(TeleportTest, WithoutAManagerTheSpotReportsOnce) {
    scene->Destroy(manager->object());
    // Three frames pass without a manager, yet each of the three spots may log only once.
    Frames(3);
    WalkTo({VolumeCentre(Type::Hide).x, 0, 0});
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 3u + 1u);  // each spot's polling, and the entry
}

// Uses its own world instead of the fixture, since it checks only loading. The id "to" and the
// name "To" differ, which shows that the reference is resolved by id.
TEST(TeleportSceneFile, ReadsTheSpotsKindAndPoints) {
    testing_support::TempFolder data;
    engine::World world;
    world.SetDataFolder(data.path());
    const auto file = data.Write("scenes/spot.json", R"({"objects": [
        {"id": "to", "name": "To", "position": [1, 0, 2]},
        {"id": "spot", "name": "Spot", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "game.MorvTeleportTrigger", "kind": "Expose", "Destination": "to", "Focal": "to",
             "BtnSprite": "sprites/expose.png"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    const auto* spot = world.scene().Find("Spot")->GetComponent<MorvTeleportTrigger>();
    EXPECT_EQ(spot->type, Type::Expose);
    EXPECT_EQ(spot->Destination->name(), "To");
    EXPECT_EQ(spot->BtnSprite.name, "sprites/expose.png");
}

}  // namespace
