/*
 * Checks how cameras map world points to pixels, which camera counts as the main one, and when a
 * renderer counts as visible. Each camera test builds objects in a fresh scene through one
 * fixture, which also resets the static screen size that the pixel results depend on. The
 * projection and visibility tests are tables of cases whose positions are computed from the
 * camera's field of view. The last tests cover the boxes that visibility rests on.
 */
#include "engine/media/camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/media/media.h"
#include "engine/media/renderer.h"
#include "support/test_world.h"

namespace {

using engine::Camera;

class CameraTest : public testing_support::WorldTest {
protected:
    // Screen size is static and some tests set it to 800 × 600. Resetting it here, before each
    // test body, lets the others count on 1920 × 1080 in whatever order they run.
    CameraTest() { engine::ResetMediaStatics(); }

    // A camera at `position` looking at `target`, with the default 60° vertical field on 1920 × 1080.
    Camera& MakeCamera(glm::vec3 position = {0, 0, 0}, glm::vec3 target = {0, 0, 1},
                       const char* tag = "MainCamera") {
        engine::SceneObject& object = scene->Create("Camera");
        object.SetTag(tag);
        // The position has to be set before LookAt, because the direction to the target is taken
        // from where the node stands.
        object.node().SetPosition(position);
        object.node().LookAt(target);
        return object.AddComponent<Camera>();
    }
};

// The tangent of half the vertical field. At depth 10 the view reaches 10 × 0.577 = 5.77 up and
// down, and 16/9 of that, 10.26, to each side.
const float kTan30 = std::tan(glm::radians(30.0f));

struct ProjectionCase {
    const char* name;
    glm::vec3 cameraPosition;
    glm::vec3 cameraTarget;
    glm::vec3 point;
    glm::vec3 expected;
};

class ProjectionTest : public CameraTest, public testing::WithParamInterface<ProjectionCase> {};

// The result holds pixels in x and y, counted from the bottom left, and the distance along the
// view direction in z.
TEST_P(ProjectionTest, ProjectsAWorldPointToPixelsAndDepth) {
    const ProjectionCase& c = GetParam();
    const Camera& camera = MakeCamera(c.cameraPosition, c.cameraTarget);
    const glm::vec3 screen = camera.WorldToScreenPoint(c.point);
    EXPECT_NEAR(screen.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(screen.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
}

// A point halfway to the left and bottom edges lands at a quarter of the screen, (480, 270).
// Points behind the camera are told apart by their negative depth, so callers must check z before
// using x and y. At depth 0 the division has no answer, and the centre is expected instead of
// infinity or NaN.
INSTANTIATE_TEST_SUITE_P(
    Points, ProjectionTest,
    testing::Values(
        ProjectionCase{"AheadIsTheCentre", {0, 0, 0}, {0, 0, 1}, {0, 0, 10}, {960, 540, 10}},
        ProjectionCase{"TopEdge", {0, 0, 0}, {0, 0, 1}, {0, 10 * kTan30, 10}, {960, 1080, 10}},
        ProjectionCase{"RightEdge", {0, 0, 0}, {0, 0, 1}, {10 * kTan30 * 16 / 9, 0, 10}, {1920, 540, 10}},
        ProjectionCase{"HalfWayLeftAndDown",
                       {0, 0, 0},
                       {0, 0, 1},
                       {-5 * kTan30 * 16 / 9, -5 * kTan30, 10},
                       {480, 270, 10}},
        ProjectionCase{"MovedAndTurnedCamera", {5, 1, 5}, {15, 1, 5}, {15, 1, 5}, {960, 540, 10}},
        ProjectionCase{"BehindHasNegativeDepth", {0, 0, 0}, {0, 0, 1}, {0, 0, -5}, {960, 540, -5}},
        ProjectionCase{"InTheCameraPlaneStaysFinite", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {960, 540, 0}}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

TEST_F(CameraTest, ScreenSizeIsTheCamerasPixelSize) {
    engine::Screen::width = 800;
    engine::Screen::height = 600;
    const Camera& camera = MakeCamera();
    EXPECT_EQ(camera.pixelWidth(), 800);
    EXPECT_EQ(camera.pixelHeight(), 600);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 3}).x, 400, 1e-3f);
}

// An inset camera on the top right quarter of an 800 × 600 screen.
TEST_F(CameraTest, AnInsetsPixelsAreThoseOfItsRectangle) {
    engine::Screen::width = 800;
    engine::Screen::height = 600;
    Camera& camera = MakeCamera();
    EXPECT_TRUE(camera.fullScreen());
    // Left, bottom, width and height as fractions of the screen. On 800 × 600 the rectangle starts
    // at (400, 300) and measures 400 × 300, so its centre is (400 + 200, 300 + 150) = (600, 450).
    camera.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(camera.fullScreen());
    EXPECT_EQ(camera.pixelWidth(), 400);
    EXPECT_EQ(camera.pixelHeight(), 300);
    EXPECT_FLOAT_EQ(camera.aspect(), 4.0f / 3);
    const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(ahead.x, 600, 1e-3f) << "the inset's centre, in the screen's pixels";
    EXPECT_NEAR(ahead.y, 450, 1e-3f);
}

// Creation order is what is being tested: three cameras that must be passed over come first, each
// for a different reason, and a second valid one comes after the expected one.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
    Camera& disabled = MakeCamera();
    disabled.SetEnabled(false);
    Camera& inactive = MakeCamera();
    // The camera component stays enabled here; the inactive object alone must rule it out.
    inactive.object().SetActive(false);
    Camera& main = MakeCamera();
    MakeCamera();
    EXPECT_EQ(Camera::main(*scene), &main);

    // The re-enabled camera was created before the last one, so it wins. This also shows that the
    // answer is worked out afresh and not remembered.
    main.SetEnabled(false);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(*scene), &disabled);
}

TEST_F(CameraTest, NoMainCameraIsNull) {
    MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
    EXPECT_EQ(Camera::main(*scene), nullptr);
}

struct VisibilityCase {
    const char* name;
    glm::vec3 position;
    bool rendererEnabled;
    bool cameraEnabled;
    bool visible;
};

class VisibilityTest : public CameraTest, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, VisibleInsideAnEnabledCamerasViewVolume) {
    const VisibilityCase& c = GetParam();
    MakeCamera().SetEnabled(c.cameraEnabled);
    engine::SceneObject& box = scene->Create("Box");
    box.node().SetPosition(c.position);
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    // The renderer has no mesh, so its box is the unit cube around the node, reaching 0.5 to each
    // side.
    renderer.SetEnabled(c.rendererEnabled);
    EXPECT_EQ(renderer.isVisible(), c.visible);
}

// At depth 10 the view ends 10.26 to the side. The straddling box is centred at 10.66 but reaches
// in to 10.16, so it is visible although its centre is outside. The box at 1001 starts at 1000.5,
// beyond the far plane.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibilityTest,
    testing::Values(VisibilityCase{"Ahead", {0, 0, 10}, true, true, true},
                    VisibilityCase{"Behind", {0, 0, -10}, true, true, false},
                    VisibilityCase{"BeyondTheFarPlane", {0, 0, 1001}, true, true, false},
                    VisibilityCase{"OffToTheSide", {30, 0, 10}, true, true, false},
                    VisibilityCase{
                        "StraddlingTheEdge", {10 * kTan30 * 16 / 9 + 0.4f, 0, 10}, true, true, true},
                    VisibilityCase{"RendererOff", {0, 0, 10}, false, true, false},
                    VisibilityCase{"CameraOff", {0, 0, 10}, true, false, false}),
    [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

TEST_F(CameraTest, ACameraOfAnotherWorldDoesNotSeeThisScene) {
    engine::World other;
    // This scene has no camera of its own, so only a lookup that ignored the world could find this
    // one and report the box as visible.
    other.NewScene().Create("Camera").AddComponent<Camera>();
    engine::SceneObject& box = scene->Create("Box");
    box.node().SetPosition({0, 0, 10});
    EXPECT_FALSE(box.AddComponent<engine::MeshRenderer>().isVisible());
}

// The box is aligned to the world axes, and its extents are half sizes. Scale 4 makes the X extent
// 2, and the quarter turn about Y moves it to Z.
TEST_F(CameraTest, RendererBoxFollowsTheNode) {
    engine::SceneObject& box = scene->Create("Box");
    box.node().SetPosition({1, 2, 3});
    box.node().SetLocalScale({4, 1, 1});
    box.node().SetRotation(engine::EulerToQuat({0, 90, 0}));
    const engine::Bounds bounds = box.AddComponent<engine::MeshRenderer>().bounds();
    EXPECT_NEAR(bounds.center.x, 1, 1e-5f);
    EXPECT_NEAR(bounds.center.y, 2, 1e-5f);
    EXPECT_NEAR(bounds.center.z, 3, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 2, 1e-5f) << "the long side turned onto Z";
}

TEST(Bounds, EncapsulateGrowsToHoldBoth) {
    engine::Bounds box{{0, 0, 0}, {1, 1, 1}};
    // This box spans 3 to 5 in X and -2 to 2 in Y, so the union takes its lower X from the first
    // box and its upper X and both Y limits from this one.
    box.Encapsulate(engine::Bounds{{4, 0, 0}, {1, 2, 1}});
    EXPECT_EQ(box.min(), glm::vec3(-1, -2, -1));
    EXPECT_EQ(box.max(), glm::vec3(5, 2, 1));
    EXPECT_TRUE(box.Contains({4.5f, 1.5f, 0}));
    EXPECT_FALSE(box.Contains({5.5f, 0, 0}));
}

}  // namespace
