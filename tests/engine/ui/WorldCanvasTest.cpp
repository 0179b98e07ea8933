/*
 * Builds canvases in a test world and checks where their elements land on an 800 × 600 screen. One
 * test drives clicks and touches into a world space canvas seen by the main camera. The other
 * compares screen positions for a tag that follows a scene object and for a canvas tied to a
 * second camera. Both lean on the camera set up by the fixture, whose distance and field of view
 * give every expected pixel.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFollowTarget.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

struct WorldUi : ::testing::Test {
  testing_support::TestWorld tw;
  testing_support::UiDriver ui{tw};
  engine::Camera* cam = nullptr;
  void SetUp() override {
    tw->Service<engine::Screen>().SetSize(800, 600);
    cam = tw.Create("Main Camera")->AddComponent<engine::Camera>();
    // At 90 degrees the half-height seen at distance 10 is 10 × tan 45° = 10 units, and the 4:3
    // screen makes the half-width 13.33. One unit on the z = 0 plane is therefore 30 px both ways.
    cam->fieldOfView = 90;
    cam->transform().SetPosition({0, 0, -10});
  }
};

TEST_F(WorldUi, WorldSpaceCanvasTakesPointersThroughTheMainCamera) {
  auto* root = tw.Create("HudCanvas");
  root->transform().SetLocalScale(Vec3(0.01f));
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
  auto* rrt = root->GetComponent<engine::RectTransform>();
  rrt->sizeDelta = {400, 200};  // 4 × 2 units in the world
  auto* bar = tw.Create("Bar", &root->transform());
  bar->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
  bar->AddComponent<engine::Image>();
  int clicks = 0;
  bar->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });

  Vec2 c = ui.Center("HudCanvas/Bar");
  EXPECT_NEAR(c.x, 400, 1e-2);
  EXPECT_NEAR(c.y, 300, 1e-2);
  Vec2 local;
  ASSERT_TRUE(bar->GetComponent<engine::RectTransform>()->ScreenToLocal({400 + 30, 300}, local));
  // 30 px at depth 10 with a half-width of 13.33 units over 400 px: 1 unit, i.e. 100 canvas units.
  EXPECT_NEAR(local.x, 100, 0.05);
  ui.Click("HudCanvas/Bar");
  EXPECT_EQ(clicks, 1);
  // 60 px is 2 units from the centre, while the bar's edge lies 1 unit out, at x = 430.
  ui.TouchDown(0, {400 + 60, 300});  // outside the 2-unit-wide bar
  ui.TouchUp(0, {400 + 60, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WorldUi, FollowerSitsOverItsTargetAndCameraCanvasesUseTheCameraViewport) {
  auto* overlay = tw.Create("Overlay")->AddComponent<engine::Canvas>();
  overlay->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
  auto* target = tw.Create("Enemy");
  target->transform().SetPosition({5, 0, 0});
  auto* tag = tw.Create("Tag", &overlay->transform());
  tag->AddComponent<engine::RectTransform>()->sizeDelta = {40, 20};
  auto* follow = tag->AddComponent<engine::UiFollowTarget>();
  follow->target = &target->transform();
  follow->worldOffset = {0, 2, 0};
  tw.Step();
  Vec2 c = ui.Center("Overlay/Tag");
  // 5 of 13.33 units gives 400 + 150 = 550 px, and the 2 unit offset gives 300 + 60 = 360 px, with
  // y growing upwards.
  EXPECT_NEAR(c.x, 400 + 400 * (5 / (10 * 4.0f / 3.0f)), 1e-2);
  EXPECT_NEAR(c.y, 300 + 300 * (2 / 10.0f), 1e-2);
  target->transform().SetPosition({0, 0, 0});
  tw.Step();
  EXPECT_NEAR(ui.Center("Overlay/Tag").x, 400, 1e-2);

  // A camera canvas covering the right half of the screen.
  auto* side = tw.Create("SideCam")->AddComponent<engine::Camera>();
  side->rect = {0.5f, 0, 0.5f, 1};
  auto* camCanvas = tw.Create("CamCanvas")->AddComponent<engine::Canvas>();
  camCanvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  camCanvas->worldCamera = side;
  // Equal to the right half's 400 × 600 pixels, so the scale factor comes out as 1 and canvas
  // units can be read as pixels.
  camCanvas->referenceResolution = {400, 600};
  auto* box = tw.Create("Box", &camCanvas->transform());
  auto* brt = box->AddComponent<engine::RectTransform>();
  // Pinned to the canvas's lower left corner, the box must start at x = 400, where the side
  // camera's viewport begins.
  brt->anchorMin = brt->anchorMax = brt->pivot = Vec2(0, 0);
  brt->sizeDelta = {100, 100};
  tw->Service<engine::UiSystem>().Layout();  // anchors were set as plain fields
  EXPECT_FLOAT_EQ(camCanvas->scaleFactor(), 1);
  engine::Rect r = brt->screenRect();
  EXPECT_NEAR(r.x, 400, 1e-3);
  EXPECT_NEAR(r.y, 0, 1e-3);
  EXPECT_NEAR(r.width, 100, 1e-3);
}

}  // namespace
