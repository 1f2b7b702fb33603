// Camera conversions between world, viewport and screen, the ray through a screen point, the
// main camera and depth order. No renderer is needed: the screen size is the application's.
#include <gtest/gtest.h>

#include <memory>

#include "harness/TestHarness.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Node.h"

namespace qv::test {
namespace {

// Runs a table of camera setups through one parameterised test: a camera is built from the row,
// its world point is converted to the listed screen point and back, and the viewport step in
// between is taken from the camera itself. A row is thus both input and expected result, and an
// error in either direction shows. The plain fixture further down adds cameras to a new scene for
// each test and checks which one is chosen, their order and their pixel sizes. Both fixtures own a
// harness, whose scene creates the nodes, and the tests hold raw pointers into it.
struct ConversionCase {
    const char* name;
    Vec3 cameraAt;
    float cameraRotation;
    // Half the height of the view in world units: 9.6 over half of 1920 pixels gives 960 / 9.6 =
    // 100 pixels per unit.
    float orthographicSize;
    // Fractions of the target. The quarter case centres on (810, 1440) with 480 / 9.6 = 50 pixels
    // per unit, so world x 1 lands on 860.
    RectF viewport;
    int targetWidth;  ///< 0: the 1080 x 1920 screen
    int targetHeight;
    Vec3 world;
    // Pixels from the bottom-left corner; z is the distance from the camera, so world z 2 seen
    // from -10 gives 12.
    Vec3 screen;
};

class CameraConversionTest : public ::testing::TestWithParam<ConversionCase> {
protected:
    static LaunchOptions Screen() {
        LaunchOptions o;
        o.windowWidth = 1080;
        o.windowHeight = 1920;
        return o;
    }
    TestHarness h{Screen()};
};

// The failures are not fatal, so one run reports each conversion that is off, told apart by the
// label.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_P(CameraConversionTest, WorldScreenAndViewportAgree) {
    const ConversionCase& c = GetParam();
    Node* node = h.GetScene().CreateNode("Camera");
    node->SetLocalPosition(c.cameraAt);
    node->SetLocalRotation(c.cameraRotation);
    auto* camera = node->AddComponent<Camera>();
    camera->SetOrthographicSize(c.orthographicSize);
    camera->SetRect(c.viewport);
    // The target must be set before the conversions, which take their pixel size from it: at 200 x
    // 100 and size 1 there are 50 pixels per unit, so (1, 0.5) lands on (150, 75).
    if (c.targetWidth) camera->SetTargetTexture(RenderTexture::Create(c.targetWidth, c.targetHeight));

    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, "world to screen");
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, "screen to world");
    const Vec3 viewport = camera->WorldToViewportPoint(c.world);
    ExpectNear(camera->ViewportToScreenPoint(viewport), c.screen, "viewport to screen");
    ExpectNear(camera->ScreenToViewportPoint(c.screen), viewport, "screen to viewport");
    ExpectNear(camera->ViewportToWorldPoint(viewport), c.world, "viewport to world");
    const Ray ray = camera->ScreenPointToRay(c.screen.xy());
    // No near plane is set here, so this also pins the default distance of 0.3.
    ExpectNear(ray.origin, {c.world.x, c.world.y, c.cameraAt.z + 0.3f}, "ray origin on the near plane");
    ExpectNear(ray.direction, {0, 0, 1}, "ray along the view");
}

// The game's main camera: orthographic size 9.6 on 1920 pixels is 100 pixels per unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversionTest,
    ::testing::Values(
        ConversionCase{"OriginAtTheCentre", {0, 0, -10}, 0, 9.6f, {0, 0, 1, 1}, 0, 0, {0, 0, 0}, {540, 960, 10}},
        ConversionCase{"TopRightCorner", {0, 0, -10}, 0, 9.6f, {0, 0, 1, 1}, 0, 0, {5.4f, 9.6f, 0}, {1080, 1920, 10}},
        ConversionCase{"BottomLeftCorner", {0, 0, -10}, 0, 9.6f, {0, 0, 1, 1}, 0, 0, {-5.4f, -9.6f, 2}, {0, 0, 12}},
        ConversionCase{"MovedCamera", {1, 2, -10}, 0, 9.6f, {0, 0, 1, 1}, 0, 0, {2, 2, 0}, {640, 960, 10}},
        ConversionCase{"TurnedCamera", {0, 0, -10}, 90, 9.6f, {0, 0, 1, 1}, 0, 0, {1, 0, 0}, {540, 860, 10}},
        ConversionCase{"SmallerSizeZoomsIn", {0, 0, -5}, 0, 4.8f, {0, 0, 1, 1}, 0, 0, {1, 1, 0}, {740, 1160, 5}},
        ConversionCase{"ViewportQuarter", {0, 0, -10}, 0, 9.6f, {0.5f, 0.5f, 0.5f, 0.5f}, 0, 0, {1, 0, 0}, {860, 1440, 10}},
        ConversionCase{"TargetTexture", {0, 0, -10}, 0, 1, {0, 0, 1, 1}, 200, 100, {1, 0.5f, 0}, {150, 75, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public ::testing::Test {
protected:
    Camera* Add(const char* name, float depth, const char* tag = "Untagged") {
        Node* node = h.GetScene().CreateNode(name);
        node->SetTag(tag);
        auto* camera = node->AddComponent<Camera>();
        camera->SetDepth(depth);
        return camera;
    }
    TestHarness h;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Created first and with the lower depth, so only the tag can make the other camera win.
    Camera* other = Add("Other", 0);
    Camera* main = Add("Main", 5, Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->SetEnabled(true);
    main->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, AllCamerasComeByDepthThenCreation) {
    Camera* a = Add("A", 2);
    Camera* b = Add("B", -1);
    Camera* c = Add("C", 2);
    // A and C tie at depth 2 and keep their creation order.
    EXPECT_EQ(Camera::AllCameras(&h.GetScene()), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, PixelRectAndAspectFollowTheTarget) {
    Camera* camera = Add("Camera", 0);  // 540 x 960 screen
    EXPECT_EQ(camera->PixelRect(), (RectF{0, 0, 540, 960}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
    camera->SetRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(camera->PixelWidth(), 270);
    EXPECT_EQ(camera->PixelHeight(), 480);
    camera->SetTargetTexture(RenderTexture::Create(300, 100));
    // The rectangle is kept as fractions and applied to the new target: half of 300 x 100 is 150 x
    // 50, an aspect of 3.
    EXPECT_EQ(camera->PixelRect(), (RectF{150, 0, 150, 50}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 3.0f);
}

}  // namespace
}  // namespace qv::test
