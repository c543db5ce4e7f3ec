// The sandbox's guard wears the test figure (scripts/make-test-figure): its walk plays while it walks.
#include <gtest/gtest.h>

#include "app/sandbox.h"
#include "engine/media/media.h"
#include "support/test_world.h"

namespace {

class SandboxFigureTest : public testing_support::WorldTest {
protected:
    SandboxFigureTest() { app::RegisterSandboxTypes(); }
};

TEST_F(SandboxFigureTest, TheGuardsLegsSwingWhileItPatrols) {
    ASSERT_TRUE(world.LoadScene("data/scenes/sandbox.json").ok());
    engine::SceneObject* guard = world.scene().Find("Guard");
    ASSERT_NE(guard, nullptr);
    const auto* renderer = guard->GetComponent<engine::MeshRenderer>();
    const auto* animator = guard->GetComponent<engine::Animator>();
    ASSERT_TRUE(renderer && animator && renderer->model());
    const engine::Model& figure = *renderer->model();
    ASSERT_EQ(figure.skins.size(), 1u);
    const int leg = figure.FindNode("LegL");
    ASSERT_GE(leg, 0);

    Frames(60);  // Idle fades into Walk over half a second
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    const glm::vec3 start = guard->node().position();
    const glm::quat early = renderer->pose().placements()[leg].rotation;
    Frames(15);  // a quarter of the one-second walk cycle
    EXPECT_GT(glm::distance(guard->node().position(), start), 0.3f);
    const glm::quat later = renderer->pose().placements()[leg].rotation;
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(early) * later)), 10);
    EXPECT_EQ(world.log().Lines().size(), 0u) << world.log().Lines().front().text;
}

}  // namespace
