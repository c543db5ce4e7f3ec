/*
 * Checks what a brain does with requests to move, animate and play sound. A move drives the
 * navigation agent if there is an enabled one, and reaches the external handlers either way. An
 * animation request goes to an attached handler or, without one, by method name to the callback
 * object. Sounds come from the current state, with queued random numbers making the choice
 * predictable. One suite uses a lone brain, the other a walker on a baked floor.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/animation_receivers.h"
#include "agent/mindrels.h"
#include "engine/media/audio_source.h"
#include "engine/message.h"
#include "engine/nav/nav_mesh_agent.h"

namespace agent_test {
namespace {

// Compared exactly, floats included, since the brain is expected to pass the values on unchanged.
struct MoveCall {
    glm::vec3 point;
    float speed;
    float rotationSpeed;
    bool operator==(const MoveCall&) const = default;
};

class BrainMovement : public AgentArena {
protected:
    BrainMovement() : AgentArena(kLoneBrain) {}
    void RecordMoves(Mindrel::Mindrels& target) {
        target.externalMove.Add([this](glm::vec3 p, float s, float r) { moves.push_back({p, s, r}); });
    }
    std::vector<MoveCall> moves;
};

// Two handlers are attached and both must hear the one move. The body stays at the origin: without
// a navigation agent the brain moves nothing itself.
TEST_F(BrainMovement, WithoutANavigationAgentAMoveIsRecordedAndHandedToTheExternalMover) {
    RecordMoves(*brain);
    std::vector<int> order;
    brain->externalMove.Add([&](glm::vec3, float, float) { order.push_back(2); });
    brain->MoveAgent(glm::vec3(4, 0, 2), 3.5f, 90);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(4, 0, 2));
    EXPECT_EQ(moves, (std::vector<MoveCall>{{{4, 0, 2}, 3.5f, 90}}));
    EXPECT_EQ(order, std::vector<int>{2});
    EXPECT_EQ(enemy->node().position(), glm::vec3(0));
}

TEST_F(BrainMovement, TheNodeFormAlsoMakesTheNodeTheRotationTarget) {
    RecordMoves(*brain);
    // A state that asks to face the target; the brain then turns the body during its frame.
    class Facing : public ProbeState {
    public:
        bool RotatesTowardTarget() override { return true; }
    };
    brain->ChangeActiveState(&AddState<Facing>("Face"));
    engine::SceneObject& target = AddPlayer({-6, 2, 0});
    brain->MoveAgent(&target.node(), 2, 45);
    EXPECT_EQ(moves, (std::vector<MoveCall>{{{-6, 2, 0}, 2, 45}}));
    Frames(1);
    // One frame covers the whole quarter turn, and the target's height of 2 does not tilt the
    // body.
    EXPECT_NEAR(glm::distance(enemy->node().forward(), glm::vec3(-1, 0, 0)), 0, 1e-5f);
}

// Both calls log an error and return; no handler may be given a move without a destination. The
// cast selects the node form of the call.
TEST_F(BrainMovement, AMissingTargetNodeIsSkippedWithOneErrorLine) {
    RecordMoves(*brain);
    brain->MoveAgent(static_cast<engine::Node*>(nullptr), 2, 45);
    brain->RotateAgent(nullptr, 45);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "'Enemy' was asked to move toward a missing node"));
}

// A walker on a baked floor: the brain drives a real navigation agent, which keeps its own angular speed so
// that the brain is what sets it to zero.
class NavigatedBrain : public AgentArena {
protected:
    // The floor is baked before the enemy is made, so its navigation agent has a mesh to stand on
    // from the start.
    NavigatedBrain() : AgentArena({.startsWaiting = false, .onlyTheBrainTurns = false}) {
        AddFloor({0, 0, 0}, {30, 1, 30});
        Bake();
        MakeEnemy({0, 0, 0}, true, "Walker");
        // Lies to the +X side of the straight path along +Z, so any yaw in these tests comes from
        // steering toward it.
        side = &scene->Create("Side");
        side->node().SetPosition({10, 0, 0});
    }
    float Yaw() const { return enemy->node().eulerAngles().y; }

    engine::SceneObject* side = nullptr;
};

TEST_F(NavigatedBrain, DrivesTheNavigationAgentWithoutLettingItTurnTheBody) {
    brain->MoveAgent(glm::vec3(0, 0, 8), 2.5f, 120);
    EXPECT_EQ(agent->speed, 2.5f);
    // The agent kept its own angular speed when it was made, so the zero here is the brain's
    // doing.
    EXPECT_EQ(agent->angularSpeed, 0);
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(0, 0, 8)), 0, 0.2f);
    Frames(30);
    EXPECT_GT(enemy->node().position().z, 0.5f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);  // no override: no steering turn
}

// The destination is straight ahead and the override to the side, so a positive yaw shows that the
// override decides the turn. The bound is loose, as just the direction matters.
TEST_F(NavigatedBrain, SteersTowardTheOverrideInProportionToItsSpeed) {
    for (int frame = 0; frame < 30; ++frame) {
        brain->MoveAgent(glm::vec3(0, 0, 12), 2.5f, 120, &side->node());
        world.Step(1.0f / 60);
    }
    EXPECT_GT(Yaw(), 1);  // turned toward +X
}

// The same setup as the steering test except for the speed, so a yaw of zero shows that the turn
// is scaled by the speed.
TEST_F(NavigatedBrain, ATargetSpeedOfZeroStopsTheAgentAndTheSteering) {
    for (int frame = 0; frame < 30; ++frame) {
        brain->MoveAgent(glm::vec3(0, 0, 12), 0, 120, &side->node());
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(agent->speed, 0);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
    const glm::vec3 at = enemy->node().position();
    EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), 0, 0.05f);  // it stays (on the mesh's surface)
}

TEST_F(NavigatedBrain, ADisabledAgentIsLeftAloneButTheExternalMoverStillHears) {
    agent->SetEnabled(false);
    // A value the move would overwrite with 2.5 if the brain touched the disabled agent.
    agent->speed = 7;
    int heard = 0;
    brain->externalMove.Add([&](glm::vec3, float, float) { ++heard; });
    brain->MoveAgent(glm::vec3(0, 0, 8), 2.5f, 120);
    EXPECT_EQ(agent->speed, 7);
    EXPECT_EQ(heard, 1);
}

// ---- Animation and sound requests ----

TEST_F(BrainMovement, AnAttachedAnimationHandlerTakesEveryRequestInsteadOfTheReceiver) {
    // The receiver is fully set up by name, so its staying empty can only be due to the attached
    // handler.
    auto& receiver = enemy->AddComponent<Mindrel::StateMachineAnimation>();
    brain->animationCallbackComponent = &receiver;
    brain->animationCallbackMethodName = "OnAnimationState";
    auto& entry = statesObject->AddComponent<Mindrel::AIAnimationState>();
    std::vector<Mindrel::AIAnimationState*> handled;
    brain->onPlayAnimation.Add([&](Mindrel::AIAnimationState* e) { handled.push_back(e); });
    brain->PlayAnimation(&entry);
    EXPECT_EQ(handled, std::vector<Mindrel::AIAnimationState*>{&entry});
    EXPECT_FALSE(receiver.prevAnim);

    // With the handler gone, the same request falls through to the receiver.
    brain->onPlayAnimation.Clear();
    brain->PlayAnimation(&entry);
    EXPECT_EQ(receiver.prevAnim.get(), &entry);
}

TEST_F(BrainMovement, AReceiverWithoutTheNamedOperationIsReportedByTheEngine) {
    // The brain serves as its own callback object, which exists but lacks the named operation, so
    // the failure comes from the name alone.
    brain->animationCallbackComponent = brain;
    brain->animationCallbackMethodName = "NoSuchOperation";
    auto& entry = statesObject->AddComponent<Mindrel::AIAnimationState>();
    brain->PlayAnimation(&entry);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    brain->PlayAnimation(nullptr);               // no entry: nothing sent
    brain->animationCallbackMethodName.clear();  // no name: nothing sent
    brain->PlayAnimation(&entry);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

// The audio source is added when a sound is first needed and then reused. The second sound has
// pitch 1.5 and range 0.25, so the top draw gives 1.75.
TEST_F(BrainMovement, PlayAudioPicksASoundOfTheCurrentStateOnAnAddedSource) {
    ProbeState& a = AddState<ProbeState>("A");
    brain->ChangeActiveState(&a);
    brain->PlayAudio();
    EXPECT_EQ(enemy->GetComponent<engine::AudioSource>(), nullptr);  // no sounds: nothing added

    a.sounds = {{nullptr, 0.3f, 1, 0, false}, {nullptr, 0.8f, 1.5f, 0.25f, true}};
    world.random().Queue({0.9f, 1.0f});  // the second sound; the top of its pitch range
    brain->PlayAudio();
    auto* source = enemy->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->volume, 0.8f);
    EXPECT_FLOAT_EQ(source->pitch, 1.75f);

    // The lowest draws pick the first sound, whose volume and loop setting must replace those left
    // from the second.
    world.random().Queue({0.0f, 0.0f});
    brain->PlayAudio();
    EXPECT_EQ(source, enemy->GetComponent<engine::AudioSource>());
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->volume, 0.3f);
}

}  // namespace
}  // namespace agent_test
