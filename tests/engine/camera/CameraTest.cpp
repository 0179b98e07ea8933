/*
 * Checks the camera's projection maths on its own, then the rig that drives the main camera from
 * virtual cameras. The first test compares world points with screen points worked out by hand and
 * maps them back again. The later tests share a fixture holding one main camera and a rig set to
 * cut. They add virtual cameras, step the world so that the rig picks a live one, and read the
 * result from the main camera's transform.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(Camera, WorldToScreenLandsWhereExpected) {
  testing_support::TestWorld tw;
  tw->Service<engine::Screen>().SetSize(800, 600);
  auto* cam = tw.Create("Main Camera")->AddComponent<engine::Camera>();
  cam->fieldOfView = 90;  // tan(45°) = 1: at depth d the view spans ±d vertically
  cam->transform().SetPosition({0, 0, -10});

  struct Case { Vec3 world; Vec3 screen; };
  // The width of the view is its height times this ratio, 4/3. At depth 20 the view reaches 20 up
  // and 26.67 sideways, so the last case, 13.33 left and 10 down, lands at 400 - 200 = 200 and 300
  // - 150 = 150.
  const float ar = 800.0f / 600.0f;
  const Case cases[] = {
      {{0, 0, 0}, {400, 300, 10}},                  // straight ahead: the centre
      {{0, 10, 0}, {400, 600, 10}},                 // top edge at depth 10
      {{10 * ar, 0, 0}, {800, 300, 10}},            // right edge (+X is right)
      {{-10 * ar, -10, 10}, {200, 150, 20}},        // depth 20: half way to the corner
  };
  for (const auto& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    // The z of a screen point is its depth in front of the camera, and without it a pixel would
    // stand for a whole ray. Feeding the same depth back makes the round trip exact.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - c.world), 0, 1e-3);
  }

  // Turned 90° about Y the camera looks along +X; a ray through the centre meets the ground.
  cam->transform().SetPosition({0, 10, 0});
  cam->transform().SetEulerAngles({90, 0, 0});  // looking straight down
  Vec3 hit;
  // After the pixel come a point on the plane and the plane's normal. From (0, 10, 0) straight
  // down, the centre ray meets y = 0 at the origin.
  ASSERT_TRUE(cam->ScreenPointToPlane({400, 300}, {0, 0, 0}, {0, 1, 0}, hit));
  EXPECT_NEAR(glm::length(hit - Vec3(0, 0, 0)), 0, 1e-4);
  // The top of the screen is +Z (forward of the unturned camera).
  EXPECT_GT(cam->ScreenToWorldPoint({400, 600, 10}).z, 9.9f);

  cam->orthographic = true;
  cam->orthographicSize = 5;
  cam->transform().SetEulerAngles({0, 0, 0});
  cam->transform().SetPosition({0, 0, -10});
  Vec3 s = cam->WorldToScreenPoint({2.5f, -2.5f, 3});
  // Half the height is 5 and half the width 6.67, whatever the depth. So 2.5 right gives 400 + 150
  // = 550, and 2.5 down gives 300 - 150 = 150.
  EXPECT_NEAR(s.x, 400 + 2.5f / (5 * ar) * 400, 1e-3);
  EXPECT_NEAR(s.y, 150, 1e-3);
}

struct RigFixture : ::testing::Test {
  testing_support::TestWorld tw;
  engine::Camera* main = nullptr;
  // With body and aim set to None the virtual camera keeps the pose of its own object, so the
  // tests can compare the main camera with `at` exactly. The object is active from the start, so
  // the order of the calls is also the order of activation.
  engine::VirtualCamera* Add(const char* name, int priority, Vec3 at) {
    auto* o = tw.Create(name);
    o->transform().SetPosition(at);
    auto* v = o->AddComponent<engine::VirtualCamera>();
    v->priority = priority;
    v->body = engine::VirtualCameraBody::None;
    v->aim = engine::VirtualCameraAim::None;
    return v;
  }
  void SetUp() override {
    main = tw.Create("Main Camera")->AddComponent<engine::Camera>();
    // A cut puts the main camera at its new place within the step that switches. The blend test
    // replaces this setting before it adds cameras.
    tw->Service<engine::CameraRig>().defaultBlend.style = engine::CameraBlendStyle::Cut;
  }
  engine::CameraRig& rig() { return tw->Service<engine::CameraRig>(); }
};

TEST_F(RigFixture, LiveCameraFollowsPriorityThenActivationOrder) {
  auto* a = Add("A", 10, {1, 0, 0});
  auto* b = Add("B", 10, {2, 0, 0});
  auto* c = Add("C", 5, {3, 0, 0});
  tw.Step();
  EXPECT_EQ(rig().liveCamera(), b);  // equal priority: the one activated last
  EXPECT_EQ(main->transform().position().x, 2);

  a->object().SetActive(false);
  a->object().SetActive(true);  // re-activation makes it the newest
  tw.Step();
  EXPECT_EQ(rig().liveCamera(), a);

  c->priority = 20;  // priority beats activation order
  tw.Step();
  EXPECT_EQ(rig().liveCamera(), c);
  EXPECT_EQ(main->transform().position().x, 3);

  c->SetEnabled(false);
  // With C disabled and A inactive, B is the one candidate left, although it is the oldest of
  // equal priority.
  a->object().SetActive(false);
  tw.Step();
  EXPECT_EQ(rig().liveCamera(), b);

  std::vector<std::string> changes;
  // The new camera comes first and is null when none is left, which is logged as "none".
  rig().liveChanged.push_back([&](engine::VirtualCamera* n, engine::VirtualCamera*) { changes.push_back(n ? n->name() : "none"); });
  tw->Destroy(&b->object());
  tw.Step();
  EXPECT_EQ(rig().liveCamera(), nullptr);
  EXPECT_EQ(changes, std::vector<std::string>{"none"});
}

TEST_F(RigFixture, BlendMovesFromTheOldCameraToTheNew) {
  rig().defaultBlend = {engine::CameraBlendStyle::Linear, 1.0f};
  Add("A", 10, {0, 0, 0});
  tw.Step();
  auto* b = Add("B", 20, {10, 0, 0});
  tw.Step();  // the blend starts
  EXPECT_TRUE(rig().isBlending());
  tw.StepSeconds(0.5);
  // Half of a one-second blend over 10 units is 5. The tolerance of 0.2 allows for 0.02 s of blend
  // time, since the step that started the blend may count too.
  EXPECT_NEAR(main->transform().position().x, 5, 0.2);
  tw.StepSeconds(0.6);
  EXPECT_FALSE(rig().isBlending());
  EXPECT_EQ(main->transform().position().x, 10);
  EXPECT_EQ(rig().liveCamera(), b);
}

TEST_F(RigFixture, FollowAndLookAtTrackTheTarget) {
  auto* target = tw.Create("Target");
  auto* v = Add("V", 10, {0, 0, 0});
  v->body = engine::VirtualCameraBody::Transposer;
  v->aim = engine::VirtualCameraAim::LookAt;
  v->follow = &target->transform();
  v->lookAt = &target->transform();
  v->followOffset = {0, 5, -5};
  v->damping = {0.5f, 0.5f, 0.5f};
  tw.Step();  // snaps on activation
  EXPECT_NEAR(glm::length(main->transform().position() - Vec3(0, 5, -5)), 0, 1e-4);
  // The camera sits 5 above and 5 behind the target, so it must pitch down by atan(5/5) = 45°.
  EXPECT_NEAR(main->transform().eulerAngles().x, 45, 1e-3);
  target->transform().SetPosition({10, 0, 0});
  tw.Step();
  float x1 = main->transform().position().x;
  EXPECT_GT(x1, 0);
  EXPECT_LT(x1, 10);  // damped
  tw.StepSeconds(1);
  EXPECT_NEAR(main->transform().position().x, 10, 0.01);
}

TEST_F(RigFixture, ImpulseIsRecordedAndShakesTheLiveCamera) {
  Add("V", 10, {0, 0, 0});
  auto* src = tw.Create("Body")->AddComponent<engine::ImpulseSource>();
  tw.Step();
  src->GenerateImpulse(2.0f);
  ASSERT_EQ(rig().impulses().size(), 1u);
  EXPECT_EQ(rig().impulses()[0].source, "Body");
  // The force of 2 scales a downward direction, as the source is given none of its own here.
  EXPECT_EQ(rig().impulses()[0].velocity, Vec3(0, -2, 0));
  EXPECT_FLOAT_EQ(rig().impulses()[0].duration, 0.2f);
  tw.StepSeconds(0.1);  // the bump's peak
  EXPECT_LT(main->transform().position().y, -1.5f);
  tw.StepSeconds(0.2);
  // By now 0.3 s have passed, more than the duration of 0.2 s, so the offset is gone completely.
  // The record of the impulse stays.
  EXPECT_EQ(main->transform().position().y, 0);
  EXPECT_EQ(rig().impulseCount(), 1u);
}

}  // namespace
