// The barrel tracker and the attack-range ring.
#include "engine/core/World.h"
#include "game/combat/weapons/AimLookAt.h"
#include "game/combat/weapons/AttackRangeIndicator.h"
#include "game/data/save/GameData.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::AimLookAt;
using testing_support::Side;
using testing_support::WeaponRig;

// Puts the root at the origin and the target ten units ahead on +z, with the barrel as the object
// under test. The constructor only wires the pieces. Each test sets its flags, activates the
// barrel and steps the world before it reads a pose.
struct Tracker {
  WeaponRig rig;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* target = nullptr;
  engine::SceneObject* barrel = nullptr;
  AimLookAt* aim = nullptr;
  Tracker() {
    root = rig.engine().CreateObject("Root");
    target = rig.engine().CreateObject("Target");
    target->transform().SetPosition({0, 0, 10});
    // Starts inactive so the two transforms and a test's flags are in place before SetActive(true)
    // brings the component to life.
    barrel = rig.engine().CreateObjectInactive("Barrel");
    aim = barrel->AddComponent<AimLookAt>();
    aim->rootTrans = &root->transform();
    aim->targetTrans = &target->transform();
  }
  Vec3 Forward() const { return barrel->transform().forward(); }
};

// The target moves after activation, so the expected pose has to come from the step. Root to
// target is a yaw of 90 and addRotate adds 90 more: 180, facing -z.
TEST(AimLookAt, PointsFromTheRootToTheTargetWithItsExtraTurn) {
  Tracker t;
  t.aim->OnlyRotate = true;
  t.aim->addRotate = {0, 90, 0};
  t.barrel->SetActive(true);
  t.target->transform().SetPosition({10, 0, 0});
  t.rig.world().Step(1);
  // Looking along +x, then a quarter turn about its own up: -z.
  EXPECT_NEAR(glm::distance(t.Forward(), Vec3(0, 0, -1)), 0, 1e-4);
  // OnlyRotate leaves the position alone: the barrel is still at the origin although the target is
  // ten units away.
  EXPECT_EQ(t.barrel->transform().position(), Vec3(0));
}

TEST(AimLookAt, WithoutOnlyRotateItSitsOnTheTarget) {
  Tracker t;
  t.barrel->SetActive(true);
  t.rig.world().Step(1);
  EXPECT_EQ(t.barrel->transform().position(), Vec3(0, 0, 10));
}

// At (-1.5, 0, 0.5) the target is about 1.58 from the root, under the limit of 2, so the diagonal
// aim taken at (5, 0, 5) must survive three steps.
TEST(AimLookAt, WithinTheMinimumDistanceItKeepsPointingWhereItLastPointed) {
  Tracker t;
  t.aim->OnlyRotate = true;
  t.aim->DisableWhenMinDistance = true;
  t.barrel->SetActive(true);
  t.target->transform().SetPosition({5, 0, 5});
  t.rig.world().Step(1);
  const Vec3 last = t.Forward();
  t.target->transform().SetPosition({-1.5f, 0, 0.5f});  // within 2 of the root
  t.rig.world().Step(3);
  EXPECT_NEAR(glm::distance(t.Forward(), last), 0, 1e-5);
  // Five units out is beyond the limit again, and a single step must resume tracking without any
  // reset.
  t.target->transform().SetPosition({-5, 0, 0});
  t.rig.world().Step(1);
  EXPECT_NEAR(glm::distance(t.Forward(), Vec3(-1, 0, 0)), 0, 1e-4);
}

// An untouched barrel already faces +z, where the target starts, so the target moves to the side
// and up to make an unwanted turn or move visible.
TEST(AimLookAt, DisabledItNeitherMovesNorTurns) {
  Tracker t;
  t.barrel->SetActive(true);
  t.aim->SetEnabled(false);
  t.target->transform().SetPosition({10, 3, 0});
  t.rig.world().Step(2);
  EXPECT_EQ(t.barrel->transform().position(), Vec3(0));
  EXPECT_NEAR(glm::distance(t.Forward(), Vec3(0, 0, 1)), 0, 1e-5);
}

// The scale is a diameter: a range of 3 gives 6. The later range of 10 would give 20 if the ring
// were sized again.
TEST(AttackRangeRing, SizedOnceFromTheBodysRangeAndAlwaysFlat) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Player, {}, {{game::PropType::AttackRange, 3}});
  // As a child of the holder the ring would inherit its yaw of 70, so staying flat at (90, 0, 0)
  // means it holds its own world rotation.
  engine::SceneObject* ring = rig.engine().CreateObject("Ring", &h.object->transform());
  ring->AddComponent<game::AttackRangeIndicator>();
  rig.Wake(h);
  rig.world().Step(1);
  EXPECT_NEAR(ring->transform().localScale().x, 6, 1e-5);
  auto* body = static_cast<game::PlayerBase*>(h.actor);
  body->AttackRange = 10;
  h.object->transform().SetRotation(engine::math::Euler(0, 70, 0));
  rig.world().Step(2);
  EXPECT_NEAR(ring->transform().localScale().x, 6, 1e-5);
  EXPECT_LT(engine::math::Angle(ring->transform().rotation(), engine::math::Euler(90, 0, 0)), 0.01f);
}

TEST(AttackRangeRing, NotShownInTheCrazyMode) {
  WeaponRig rig;
  // The mode is set before the holder wakes, so the ring sees it from its first frame.
  game::GameData::Instance().CurrentGameType = game::GameType::CrazyStage;
  auto h = rig.Holder(Side::Player, {}, {{game::PropType::AttackRange, 3}});
  engine::SceneObject* ring = rig.engine().CreateObject("Ring", &h.object->transform());
  ring->AddComponent<game::AttackRangeIndicator>();
  // The ring is expected to be gone after the steps, so the check goes through a Ref and not
  // through the raw pointer.
  engine::Ref<engine::SceneObject> shown(ring);
  rig.Wake(h);
  rig.world().Step(2);
  EXPECT_FALSE(shown);
}

}  // namespace
