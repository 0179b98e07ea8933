// The floating stick, driven by touch commands on the real widget: the knob, strength and
// direction of drags, cancelling, disabling, the order of touch-up, and a second finger.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/combat/ActorFixture.h"

namespace actor_test {
namespace {

using engine::Vec2;

// Reads the pad and the knob as anchored positions, the same space as the stick's initPos and
// startPos, so they can be compared directly.
class JoystickTest : public ActorFixture {
 protected:
  Vec2 Pad() const { return Local(stick->joystickBgRectTrans.Get()); }
  Vec2 Knob() const { return Local(stick->joystickRectTrans.Get()); }
  static Vec2 Local(const engine::RectTransform* rt) { return rt->anchoredPosition(); }
  // Screen pixels per canvas unit (the headless screen matches the reference size).
  float Scale() const { return stick->theCanvas->scaleFactor(); }
};

// Compares each axis on its own. The default margin suits positions in canvas units; strengths and
// directions, which run up to 1, pass a tighter one.
void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(JoystickTest, RestsTranslucentAtItsPlaceAndRaisesTouchUpOnCreation) {
  EXPECT_EQ(stick->MovementRange, 100);
  ExpectNear(stick->rectTrans->anchoredPosition(), {0, -200});
  ExpectNear(Pad(), stick->initPos);
  ExpectNear(Knob(), stick->initPos);
  EXPECT_FLOAT_EQ(stick->joystickBgImage->color.a, 0.4f);
  EXPECT_FLOAT_EQ(stick->joystickImage->color.a, 0.4f);
  EXPECT_FALSE(stick->IsDrag());
}

// Strength is the drag length over the range of 100, capped at 1: 30 up gives 0.3, and 60 left
// with 80 down is 100 long and gives 1. The direction is scaled likewise, (0, 0.3) rather than a
// unit vector. With a moving pad the knob reaches the finger at 250 and the pad trails 100 behind,
// at 150.
TEST_F(JoystickTest, DragsMoveTheKnobWithinTheRange) {
  // The drags are written in canvas units but added to screen positions, which is correct only at
  // a scale of 1.
  ASSERT_FLOAT_EQ(Scale(), 1);
  struct Case {
    const char* what;
    bool bgMove;
    Vec2 drag;  // canvas units from the touch point
    Vec2 padMoved, knob;  // from the touch point
    float value;
    Vec2 direction;
  } cases[] = {
      {"250 right", false, {250, 0}, {0, 0}, {100, 0}, 1, {1, 0}},
      {"30 up", false, {0, 30}, {0, 0}, {0, 30}, 0.3f, {0, 0.3f}},
      {"60 left 80 down", false, {-60, -80}, {0, 0}, {-60, -80}, 1, {-0.6f, -0.8f}},
      {"pad follows 250 right", true, {250, 0}, {150, 0}, {250, 0}, 1, {1, 0}},
      {"pad stays within range", true, {0, 50}, {0, 0}, {0, 50}, 0.5f, {0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stick->IsStickBgMove = c.bgMove;
    // Touching off centre shows that the stick jumps to the finger and measures from there, not
    // from its resting place.
    const Vec2 at = StickCenter() + Vec2(30, 40);
    Press(at);
    // Can be read only after the press, which sets it.
    const Vec2 start = stick->startPos;
    ExpectNear(Pad(), start);
    EXPECT_FLOAT_EQ(stick->joystickBgImage->color.a, 1);
    // The drag comes in two moves, so a result measured from the previous move instead of the
    // touch point would be wrong.
    Move(at + c.drag * 0.5f);
    Move(at + c.drag);
    ExpectNear(Pad(), start + c.padMoved);
    ExpectNear(Knob(), start + c.knob);
    EXPECT_NEAR(stick->mValue, c.value, 1e-4f);
    ExpectNear(stick->mDirection, c.direction, 1e-4f);
    EXPECT_TRUE(stick->IsDrag());
    Release(at + c.drag);
    EXPECT_FALSE(stick->IsDrag());
    ExpectNear(Knob(), stick->initPos);
    EXPECT_EQ(stick->mValue, 0);
  }
}

// Listeners can tell a release from a cancel by asking IsDrag during touch-up: true on release,
// false on cancel. One entry is recorded for each touch-up.
TEST_F(JoystickTest, TouchUpSeesTheStickStillDraggedOnReleaseButNotOnCancel) {
  std::vector<bool> dragInTouchUp;
  int downs = 0;
  game::Callback<> up(this, [&] { dragInTouchUp.push_back(stick->IsDrag()); });
  stick->OnTouchUp += up;
  stick->OnTouchDown += game::Callback<>(this, [&] { ++downs; });

  HoldStick({0, 80});
  EXPECT_EQ(downs, 1);
  Release(StickCenter() + Vec2(0, 80));
  HoldStick({0, 80});
  const Vec2 knobBefore = Knob();
  stick->CancelTouch();
  EXPECT_FALSE(stick->IsDrag());
  // Drags and the final release after a cancel change nothing.
  Move(StickCenter() + Vec2(90, 0));
  ExpectNear(Knob(), stick->initPos);
  // Confirms the knob really was away from rest before the cancel, so the check above is not met
  // by a knob that never moved.
  EXPECT_NE(knobBefore, Knob());
  Release(StickCenter() + Vec2(90, 0));
  stick->CancelTouch();  // nothing is running: no second touch-up
  // Exactly two entries: the release after the cancel and the second cancel must not raise
  // touch-up again.
  EXPECT_EQ(dragInTouchUp, (std::vector<bool>{true, false}));
  EXPECT_EQ(downs, 2);
}

// Disabling affects only touches that begin later. The finger already down still moves the stick
// and can still end its touch.
TEST_F(JoystickTest, DisablingBlocksNewTouchesButLetsARunningOneEnd) {
  HoldStick({50, 0});
  stick->DisableDrag();
  Move(StickCenter() + Vec2(100, 0));
  EXPECT_TRUE(stick->IsDrag()) << "the running touch goes on";
  EXPECT_GT(stick->mValue, 0);
  Release(StickCenter());
  EXPECT_FALSE(stick->IsDrag());
  Press(StickCenter());
  EXPECT_FALSE(stick->IsTouching) << "a new touch is ignored";
  // The ignored finger is lifted before enabling, so that the next press is a new touch.
  Release(StickCenter());
  stick->EnableDrag();
  Press(StickCenter());
  EXPECT_TRUE(stick->IsDrag());
}

// The last argument is the finger. The second one presses, moves and lifts while the first is
// down, and neither the start point nor the strength may change.
TEST_F(JoystickTest, ASecondFingerIsIgnoredWhileTheFirstHoldsTheStick) {
  const Vec2 c = StickCenter();
  Press(c, 0);
  Move(c + Vec2(0, 60), 0);
  const float value = stick->mValue;
  const Vec2 start = stick->startPos;
  Press(c + Vec2(-150, 0), 1);  // would restart the touch under the second finger
  Move(c + Vec2(-150, 90), 1);
  EXPECT_EQ(stick->startPos, start);
  EXPECT_FLOAT_EQ(stick->mValue, value);
  Release(c + Vec2(-150, 90), 1);  // would end it
  EXPECT_TRUE(stick->IsDrag());
  Move(c + Vec2(0, 100), 0);
  // The first finger still steers after the second has gone: 100 up is the full range, from 60
  // before.
  EXPECT_NEAR(stick->mValue, 1, 1e-4f);
  Release(c, 0);
  EXPECT_FALSE(stick->IsDrag());
}

}  // namespace
}  // namespace actor_test

namespace actor_test {
namespace {

TEST_F(JoystickTest, InTheHubTheStickIsInvisibleAtRestAndShowsWhileTouched) {
  tw->LoadScene("Mainbase", [](engine::World& w, engine::Scene&) { w.Instantiate("UI/Prefabs/JoystickCanvas"); });
  // Loading the scene created another stick, so the fixture's pointer is moved to it before use.
  stick = game::JoystickControl::Instance();
  Step();
  EXPECT_FLOAT_EQ(stick->joystickBgImage->color.a, 0);
  Press(StickCenter());
  EXPECT_FLOAT_EQ(stick->joystickBgImage->color.a, 1);
  EXPECT_FLOAT_EQ(stick->joystickImage->color.a, 1);
  Release(StickCenter());
  // At rest the alpha returns to 0 here, not to the 0.4 used in the other scene.
  EXPECT_FLOAT_EQ(stick->joystickImage->color.a, 0);
}

}  // namespace
}  // namespace actor_test
