// Pointer events on objects with colliders: what a press reaches, where drags, releases and
// "resting over" go, and what a widget above or a destroyed capture does to them.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColliderPointer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

// Writes one "name:event" entry per callback into a log owned by the fixture, so events of several
// objects land in one sequence. The log pointer is followed without a check, so it must be set
// before the first event arrives.
struct Recorder : engine::Component, engine::IColliderPointerHandler {
  std::vector<std::string>* log = nullptr;
  void Note(const char* what) { log->push_back(object().name() + ":" + what); }
  void OnColliderPointerDown(const engine::ColliderPointerEvent&) override { Note("down"); }
  void OnColliderPointerDrag(const engine::ColliderPointerEvent&) override { Note("drag"); }
  void OnColliderPointerUp(const engine::ColliderPointerEvent&) override { Note("up"); }
  void OnColliderPointerOver(const engine::ColliderPointerEvent&) override { Note("over"); }
};

struct ColliderPointerTest : ::testing::Test {
  testing_support::TestWorld tw;
  // Built from tw, so it has to stay declared after it: members are initialised in declaration
  // order.
  testing_support::UiDriver ui{tw};
  engine::Camera* cam = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    tw->Service<engine::Screen>().SetSize(800, 600);
    cam = tw.Create("Main Camera")->AddComponent<engine::Camera>();
    // Looking straight down from height 10, points that differ only in y along the view axis fall
    // on one screen point, and the one with the larger y is nearer.
    cam->transform().SetPosition({0, 10, 0});
    cam->transform().SetRotation(engine::math::Euler(90, 0, 0));  // straight down
    // The result is not kept; asking here means the service exists before a test runs its first
    // frame.
    tw->Service<engine::ColliderPointer>();
  }
  // The y argument is added to the position, which lets a test stack balls on one ray. With radius
  // 0.5, a ball at x = 0 ends well short of one at x = 3 or a touch at x = 5.
  engine::SceneObject* Ball(const std::string& name, Vec3 at, float y = 0) {
    auto* go = tw.Create(name);
    go->transform().SetPosition(at + Vec3(0, y, 0));
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    go->AddComponent<Recorder>()->log = &log;
    return go;
  }
  Vec2 Screen(Vec3 p) {
    Vec3 s = cam->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  // Compares whole entries, so the text must match exactly, as in "High:down".
  int Count(const std::string& what) { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

TEST_F(ColliderPointerTest, APressReachesTheNearestColliderWhichKeepsItsDragsAndReleaseWherever) {
  Ball("Low", Vec3(0, 0, 0));
  Ball("High", Vec3(0, 0, 0), 2);  // nearer the camera on the same ray
  Ball("Other", Vec3(3, 0, 0));
  tw.Step();
  ui.TouchDown(0, Screen(Vec3(0)));
  EXPECT_EQ(Count("High:down"), 1);
  EXPECT_EQ(Count("Low:down"), 0);
  EXPECT_EQ(Count("High:drag"), 1) << "a drag every frame while held, the press frame included";
  // The press frame logged one drag, so two more frames make three.
  tw.Step(2);
  EXPECT_EQ(Count("High:drag"), 3);
  EXPECT_EQ(Count("High:over"), 3) << "resting over it while held";
  // The held touch now splits: "over" follows what lies under it, while the drag stays with High
  // and rises from 3 to 4.
  ui.TouchMove(0, Screen(Vec3(3, 0, 0)));
  EXPECT_EQ(Count("Other:over"), 1);
  EXPECT_EQ(Count("High:drag"), 4);
  ui.TouchUp(0, Screen(Vec3(3, 0, 0)));
  EXPECT_EQ(Count("High:up"), 1) << "the release goes to what was pressed";
  EXPECT_EQ(Count("Other:up"), 0);
  log.clear();
  tw.Step(3);
  EXPECT_TRUE(log.empty()) << "nothing without a touch held";
}

TEST_F(ColliderPointerTest, OnePointerAWidgetAboveAndADestroyedCapture) {
  auto* ball = Ball("Ball", Vec3(0));
  tw.Step();
  // A second touch while the first is held is not followed.
  ui.TouchDown(0, Screen(Vec3(5, 0, 0)));
  // Touch 0 rests on empty space at x = 5 and captures no ball, yet touch 1 straight on the ball
  // still logs nothing.
  ui.TouchDown(1, Screen(Vec3(0)));
  EXPECT_EQ(Count("Ball:down"), 0);
  ui.TouchUp(1, Screen(Vec3(0)));
  ui.TouchUp(0, Screen(Vec3(5, 0, 0)));

  // A widget over the ball takes the press.
  auto* canvasGo = tw.Create("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  auto* cover = tw.Create("Cover", &canvasGo->transform());
  cover->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
  cover->AddComponent<engine::Image>();
  // Gives the new cover a frame to be laid out before the press.
  tw.Step();
  ui.TouchDown(0, Screen(Vec3(0)));
  ui.TouchUp(0, Screen(Vec3(0)));
  EXPECT_EQ(Count("Ball:down"), 0);
  // Takes the child cover with it, so the same screen point reaches the ball again below.
  tw->Destroy(canvasGo);
  tw.Step();

  ui.TouchDown(0, Screen(Vec3(0)));
  EXPECT_EQ(Count("Ball:down"), 1);
  // The ball goes while it is held. The log belongs to the fixture and outlives it, so the later
  // count can still show that no release was delivered.
  tw->Destroy(ball);
  tw.Step(2);
  EXPECT_EQ(tw->Service<engine::ColliderPointer>().pressed(), nullptr);
  ui.TouchUp(0, Screen(Vec3(0)));
  EXPECT_EQ(Count("Ball:up"), 0);
}

}  // namespace
