/*
 * Checks the exit door objective in a level loaded from scene text. The door's external lock is
 * lifted once two things hold: at least seven notebooks are counted, and the lock set has raised
 * LocksUnlocked, which it does half a second of game time after its last lock opens. The manager
 * looks at both in its per-frame step, so the tests step one more frame after a change before they
 * look at the door. FoundNotebook and LocksUnlocked are static members, read and set through the
 * class and not through the manager in the scene.
 */
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "support/test_world.h"

namespace {

using game::MorvDoorUnlocker;
using game::MorvNoteBookManager;
using testing_support::TempFolder;

constexpr float kFrame = 0.125f;  // exact in binary, so frame sums land on the half second

// A level's objective as a scene file wires it: counter, exit door, notebook manager, a lock set with
// `flags`, and interactables for one notebook and one lock bound to the operations by name.
class NotebookTest : public testing_support::WorldTest {
protected:
    // The flags are JSON array text pasted into the scene, such as "[false, true]". Without a door
    // the manager's ExitDoor is null, but the Door object is still created, so DoorLocked keeps
    // working.
    void Load(const std::string& flags, bool withDoor = true) {
        world.SetDataFolder(data.path());
        const std::string door = withDoor ? R"("door")" : "null";
        const std::string text = R"({"objects": [
            {"id": "counter", "name": "Counter", "components": [{"type": "Text"}]},
            {"id": "door", "name": "Door", "components": [{"type": "kit.Door", "externallyLocked": true,
                                          "externalLockMessage": "Sealed"}]},
            {"id": "manager", "name": "Manager", "components": [{"type": "game.MorvNoteBookManager",
                                             "NoteBookCounter": "counter", "ExitDoor": )" +
                                 door + R"(}]},
            {"id": "locks", "name": "Locks", "components": [{"type": "game.MorvDoorUnlocker", "IsUnLocked": )" +
                                 flags + R"(}]},
            {"id": "notebook", "name": "Notebook", "components": [{"type": "kit.ActivatableInteractable", "onActivate": [
                {"target": "manager", "type": "game.MorvNoteBookManager", "operation": "NoteBookFound",
                 "argument": "notebook-1"}]}]},
            {"id": "lock", "name": "Lock", "components": [{"type": "kit.ActivatableInteractable", "onActivate": [
                {"target": "locks", "type": "game.MorvDoorUnlocker", "operation": "UnlockLock",
                 "argument": 1}]}]}
        ]})";
        // A failed assertion returns from Load alone, so the pointers below are set only when the
        // scene has loaded.
        ASSERT_TRUE(world.LoadScene(data.Write("scenes/level.json", text)).ok());
        manager = Get<MorvNoteBookManager>("Manager");
        locks = Get<MorvDoorUnlocker>("Locks");
        door_ = Get<kit::Door>("Door");
        counter = Get<engine::Text>("Counter");
        // The counter gets its first text in this frame. Whatever the manager should find at its
        // start, such as an earlier count, has to be set before Load.
        world.Step(kFrame);  // starts
    }

    // The name must belong to an object in the loaded scene, because the result of Find is used
    // directly.
    template <class T>
    T* Get(const char* name) {
        return world.scene().Find(name)->GetComponent<T>();
    }
    // Passes no notebook id, so every call counts; calls that repeat an id are counted once.
    void FindNotebooks(int count) {
        for (int i = 0; i < count; ++i) {
            manager->NoteBookFound();
        }
    }
    // Opens the whole set without stepping a frame, so the locks share one opening time.
    void OpenAllLocks() {
        for (int i = 0; i < static_cast<int>(locks->flags().size()); ++i) {
            locks->UnlockLock(i);
        }
    }
    bool DoorLocked() const { return door_->externallyLocked; }
    // Frames until the lock set has reported; their count.
    int FramesUntilLocksReported() {
        int frames = 0;
        // The cap of 100 frames, 12.5 s at kFrame, ends the wait if the report never comes, and
        // the checks that follow then fail. The result is 0 if the flag was already up.
        while (!MorvNoteBookManager::LocksUnlocked && frames < 100) {
            world.Step(kFrame);
            ++frames;
        }
        return frames;
    }

    TempFolder data;
    MorvNoteBookManager* manager = nullptr;
    MorvDoorUnlocker* locks = nullptr;
    kit::Door* door_ = nullptr;
    engine::Text* counter = nullptr;
};

TEST_F(NotebookTest, CounterShowsTheCountAgainstAFixedSeven) {
    Load("[false]");
    EXPECT_EQ(counter->text, "Found NoteBook 0 /7");
    FindNotebooks(1);
    EXPECT_EQ(counter->text, "Found NoteBook 1 /7");
    // The count is not held at seven: one and eight more make nine, and the text shows 9 against
    // 7.
    FindNotebooks(8);
    EXPECT_EQ(MorvNoteBookManager::FoundNotebook, 9);
    EXPECT_EQ(counter->text, "Found NoteBook 9 /7");
}

TEST_F(NotebookTest, CounterStartsFromTheRunsCount) {
    // Set before the scene loads, so the manager must take over the existing count and not begin
    // again from zero.
    MorvNoteBookManager::FoundNotebook = 3;
    Load("[false]");
    EXPECT_EQ(counter->text, "Found NoteBook 3 /7");
}

TEST_F(NotebookTest, SixNotebooksWithAllLocksOpenKeepTheDoorLockedAndAskForTheRest) {
    Load("[false, false]");
    FindNotebooks(6);
    OpenAllLocks();
    FramesUntilLocksReported();
    // The report arrives after the manager's step of that frame, so the manager needs another
    // frame to act on it.
    world.Step(kFrame);
    EXPECT_TRUE(DoorLocked());
    EXPECT_EQ(door_->externalLockMessage, "Find All NoteBooks");
    // The seventh opens the door at the manager's next per-frame step.
    FindNotebooks(1);
    // Finding a notebook only raises the count; the door is left to the per-frame step.
    EXPECT_TRUE(DoorLocked());
    world.Step(kFrame);
    EXPECT_FALSE(DoorLocked());
}

TEST_F(NotebookTest, SevenNotebooksWithALockClosedKeepTheDoorAndItsMessage) {
    Load("[false, false, false]");
    FindNotebooks(7);
    locks->UnlockLock(0);
    locks->UnlockLock(2);
    // Lock 1 is still shut, so the half-second checks started by the other two have long run out
    // without raising the flag.
    world.RunFor(2, kFrame);
    EXPECT_FALSE(MorvNoteBookManager::LocksUnlocked);
    EXPECT_TRUE(DoorLocked());
    EXPECT_EQ(door_->externalLockMessage, "Sealed");
}

TEST_F(NotebookTest, DoorOpensInTheFrameAfterTheLastLockIsReported) {
    Load("[false, false]");
    // The notebooks are complete before the locks report, so there is no frame with open locks and
    // too few notebooks, and the door's message stays as it was.
    FindNotebooks(7);
    OpenAllLocks();
    FramesUntilLocksReported();
    EXPECT_TRUE(DoorLocked());  // the routine resumed after the manager's step of that frame
    world.Step(kFrame);
    EXPECT_FALSE(DoorLocked());
    EXPECT_EQ(door_->externalLockMessage, "Sealed");  // never asked for notebooks
}

TEST_F(NotebookTest, MoreThanSevenNotebooksOpenTheDoorToo) {
    Load("[false]");
    // Eight passes the limit without the manager seeing exactly seven in a step, so the test has
    // to be "at least seven".
    FindNotebooks(8);
    locks->UnlockLock(0);
    FramesUntilLocksReported();
    world.Step(kFrame);
    EXPECT_FALSE(DoorLocked());
    EXPECT_EQ(door_->externalLockMessage, "Sealed");
}

// With no lock to wait for, the flag is up after the starting frame and the half-second delay does
// not apply.
TEST_F(NotebookTest, EmptyLockSetCountsAsOpenAtStart) {
    Load("[]");
    EXPECT_TRUE(MorvNoteBookManager::LocksUnlocked);
    FindNotebooks(7);
    world.Step(kFrame);
    EXPECT_FALSE(DoorLocked());
}

// The parameter is the time scale, which tells a wait in game time from a wait in real time.
class LockTimingTest : public NotebookTest, public testing::WithParamInterface<float> {};

TEST_P(LockTimingTest, ReportsHalfASecondOfGameTimeAfterTheLastLock) {
    world.SetTimeScale(GetParam());
    Load("[false]");
    const double opened = world.time().gameTime;
    locks->UnlockLock(0);
    // At scale 1 this takes four frames of 0.125 s; at scale 0.5 each frame adds 0.0625 s of game
    // time, so it takes eight.
    FramesUntilLocksReported();
    EXPECT_NEAR(world.time().gameTime - opened, 0.5, 1e-9);
}

// Both scales are powers of two, so the scaled frames still add up to exactly half a second.
INSTANTIATE_TEST_SUITE_P(TimeScales, LockTimingTest, testing::Values(1.0f, 0.5f));

TEST_F(NotebookTest, AnEarlierCheckReadsTheSnapshotALaterLockLeft) {
    Load("[false, false]");
    const double first = world.time().gameTime;
    locks->UnlockLock(0);  // snapshot: not all open
    world.RunFor(0.25f, kFrame);
    locks->UnlockLock(1);  // snapshot: all open, read by the first check too
    FramesUntilLocksReported();
    // Half a second after the first lock, not after the second: the second opened at 0.25 s, and
    // its own check would come at 0.75 s. The earlier check reads the shared snapshot and reports
    // first.
    EXPECT_NEAR(world.time().gameTime - first, 0.5, 1e-9);
}

TEST_F(NotebookTest, SceneInteractablesCallTheOperationsByName) {
    Load("[false, false]");
    Get<kit::ActivatableInteractable>("Notebook")->Activate();
    Get<kit::ActivatableInteractable>("Lock")->Activate();
    EXPECT_EQ(MorvNoteBookManager::FoundNotebook, 1);
    // The scene binds the lock to index 1, so the second flag changes. The extra parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(locks->flags(), (std::vector<bool>{false, true}));
}

// Faults the scene should not have: each is one error line and the step is skipped.
TEST_F(NotebookTest, ANotebookReportingTwiceIsCountedOnce) {
    Load("[false]");
    manager->NoteBookFound("notebook-4");
    manager->NoteBookFound("notebook-4");
    EXPECT_EQ(MorvNoteBookManager::FoundNotebook, 1);
    EXPECT_EQ(counter->text, "Found NoteBook 1 /7");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

TEST_F(NotebookTest, ALockIndexOutsideTheSetChangesNothing) {
    // A set of one has index 0 alone; 1 and -1 lie just past either end.
    Load("[false]");
    locks->UnlockLock(1);
    locks->UnlockLock(-1);
    world.RunFor(1, kFrame);
    EXPECT_EQ(locks->flags(), std::vector<bool>{false});
    EXPECT_FALSE(MorvNoteBookManager::LocksUnlocked);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
}

TEST_F(NotebookTest, AMissingExitDoorIsReportedOnce) {
    Load("[]", false);
    FindNotebooks(7);
    // About eight per-frame steps pass with the door due to open, yet the missing reference may be
    // logged once only.
    world.RunFor(1, kFrame);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(DoorLocked());
}

}  // namespace
