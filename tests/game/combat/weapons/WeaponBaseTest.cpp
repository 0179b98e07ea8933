// The projectile weapon's shared rhythm: when it fires, what its shot carries, the aim cycle
// with its indicator and aim point, and how missing template references leave it inert.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "game/combat/weapons/ranged/WeaponCannon.h"
#include "game/framework/app/GameState.h"
#include "tests/support/combat/RigBullet.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::PropType;
using game::WeaponCannon;
using testing_support::RigBullet;
using testing_support::Side;
using testing_support::WeaponRig;

// The read of the levelled values is delayed by 0.1 s, which is six frames at 60 a second. The
// remaining frames cover the start and rounding.
constexpr int kRefreshFrames = 8;

// Counts over the whole recording, so recording must be switched on before the weapon acts. Each
// comparison yields 0 or 1, which is added to the sum.
int Triggers(engine::World& w, std::string_view name) {
  int n = 0;
  for (const auto& r : w.Service<engine::AnimatorSystem>().records())
    n += r.kind == engine::AnimRecord::SetTrigger && r.name == name;
  return n;
}

TEST(WeaponBaseFiring, FirstShotInTheFirstPlayingFrameThenEveryCooldown) {
  WeaponRig rig;
  rig.engine().Service<engine::AnimatorSystem>().SetRecording(true);
  auto h = rig.Holder(Side::Enemy, {},
                      {{PropType::AttackCooldown, 1}, {PropType::AttackDamage, 6}, {PropType::ExplosionRadius, 2},
                       {PropType::ExplosionDamage, 3}, {PropType::GroundEffectRange, 4}, {PropType::DurationTime, 5}});
  rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  // The holder may not fire while the values load. This also separates the two conditions: the
  // game is playing for five frames below and still nothing leaves.
  h.script->canFire = false;
  rig.world().Step(kRefreshFrames + 2);
  rig.Playing();
  rig.world().Step(5);
  EXPECT_TRUE(RigBullet::Launches().empty());  // Playing, but the holder may not fire

  h.script->canFire = true;
  // The number of the frame that the next Step will run. A match with the shot's frame shows that
  // the first shot waits for no cooldown.
  const uint64_t first = rig.engine().time().frameCount() + 1;
  rig.world().Step(1);
  ASSERT_EQ(RigBullet::Launches().size(), 1u);
  const auto& shot = RigBullet::Launches()[0];
  EXPECT_EQ(shot.frame, first);
  EXPECT_EQ(shot.side, game::UserType::Enemy);
  EXPECT_NEAR(glm::distance(shot.position, h.muzzle->position()), 0, 1e-5);
  EXPECT_NEAR(glm::distance(shot.forward, h.muzzle->forward()), 0, 1e-5);
  EXPECT_EQ(shot.data.damage, 6);
  EXPECT_EQ(shot.data.explosionRadius, 2.0f);
  EXPECT_EQ(shot.data.explosionDamage, 3);
  EXPECT_EQ(shot.data.groundEffectRange, 4.0f);
  EXPECT_EQ(shot.data.continueTime, 5.0f);
  // No aim time is configured, so the shot is not forced to a point and its target point stays at
  // zero.
  EXPECT_FALSE(shot.data.isForceToTarget);
  EXPECT_EQ(shot.data.targetPoint, Vec3(0));
  EXPECT_EQ(shot.data.knockBack, 0.0f);
  EXPECT_EQ(shot.data.PierceTime, 0);
  EXPECT_EQ(shot.data.damageType, game::DamageType::None);
  EXPECT_EQ(Triggers(rig.engine(), "Shoot"), 1);

  // The extra 0.05 s keeps the shot due at 2 s inside the step even if its timer ends a frame
  // late.
  rig.world().StepSeconds(2.05);  // shots at 1 s and 2 s
  EXPECT_EQ(RigBullet::Launches().size(), 3u);
  // Once the state is no longer Playing, firing must stop. Two more seconds would otherwise bring
  // two more shots.
  rig.SetState(static_cast<int>(game::GameState::Success));
  rig.world().StepSeconds(2);
  EXPECT_EQ(RigBullet::Launches().size(), 3u);
}

// An enemy with a cannon that aims at a player target. The disc is a child of the ring, so its
// local scale is a fraction of the ring's size, whatever size the ring has grown to.
struct AimRig {
  WeaponRig rig;
  testing_support::RigHolder h;
  WeaponCannon* w = nullptr;
  testing_support::DummyTarget* target = nullptr;
  engine::SceneObject* ring = nullptr;
  engine::SceneObject* disc = nullptr;

  // The default cooldown of 0.1 s is short, so aiming and not the cooldown decides when a shot
  // leaves.
  explicit AimRig(Vec3 targetAt, float aimTime = 1, float minRange = 2, float range = 6, float cooldown = 0.1f) {
    h = rig.Holder(Side::Enemy, {},
                   {{PropType::AimTime, aimTime}, {PropType::AttackMinRange, minRange}, {PropType::AttackRange, range},
                    {PropType::AttackCooldown, cooldown}, {PropType::ExplosionRadius, 1.5f}});
    w = rig.AddWeapon<WeaponCannon>(h);
    ring = rig.engine().CreateObject("Ring");
    // The ring starts hidden, so finding it active later proves that the weapon showed it.
    ring->SetActive(false);
    disc = rig.engine().CreateObject("Disc", &ring->transform());
    // Both indicator objects are assigned before the holder wakes, so the weapon starts with them
    // in place.
    w->targetIndicatorGo = ring;
    w->targetIndicatorGo2 = disc;
    target = rig.Target(Side::Player, targetAt);
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 2);
    rig.Playing();
    h.Aim(&target->transform());
  }
};

TEST(WeaponBaseAiming, TheAimPointLiesStraightAheadWithinTheRange) {
  struct Case {
    Vec3 target;
    float minRange, ahead;
  } cases[] = {{{0, 0, 1}, 2, 2},   {{0, 0, 4}, 2, 4}, {{3, 0, 4}, 2, 5}, {{0, 0, 10}, 2, 6},
               // Near, with no minimum: the point rests on the target's distance instead of
               // creeping outwards by the aim height.
               {{0, 0, 1}, 0, 1}, {{0, 0, 0.5f}, 0, 0.5f}};
  // The point takes the target's distance, held between minimum and range, but lies on the
  // holder's forward line. A target at (3, 0, 4) is 5 away, so the point is at z = 5 with x = 0.
  // Distance 1 with minimum 2 gives 2, and distance 10 is cut to the range of 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.z << " with minimum " << c.minRange);
    AimRig a(c.target, 100, c.minRange);  // a long aim: the point has time to settle
    // Five seconds at 2 units a second cover 10 units, more than the range of 6, so the point has
    // arrived wherever it began.
    a.rig.world().StepSeconds(5);
    ASSERT_TRUE(a.w->isAiming);
    EXPECT_NEAR(a.w->AimTargetPos.x, 0, 1e-4);
    EXPECT_NEAR(a.w->AimTargetPos.y, 0.5f, 1e-4);
    EXPECT_NEAR(a.w->AimTargetPos.z, c.ahead, 0.05f);
    // The ring lies just above the ground at 0.1 while the aim point is at height 0.5. Only the
    // position along the ground is shared.
    EXPECT_NEAR(a.ring->transform().position().y, 0.1f, 1e-5);
    EXPECT_NEAR(a.ring->transform().position().z, a.w->AimTargetPos.z, 1e-4);
  }
}

TEST(WeaponBaseAiming, TheAimDistanceWalksAtAimSpeed) {
  // Minimum 0 and range 10 keep both limits away from 5.5, so only the walking speed shapes the
  // result.
  AimRig a({0, 0, 5.5f}, 100, 0, 10);
  a.rig.world().Step(1);
  // The start is measured after one frame and not assumed, so the test does not depend on where
  // the walk begins.
  const float start = a.w->AimTargetPos.z;
  a.rig.world().StepSeconds(1);
  EXPECT_NEAR(a.w->AimTargetPos.z - start, 2, 0.1f);  // 2 units a second
  // Three more seconds would carry the point another 6 units and past the target. Ending at 5.5
  // shows that it stops there.
  a.rig.world().StepSeconds(3);
  EXPECT_NEAR(a.w->AimTargetPos.z, 5.5f, 0.1f);
}

TEST(WeaponBaseAiming, TheIndicatorGrowsSpinsAndFills) {
  AimRig a({0, 0, 4}, 1);
  a.rig.world().Step(1);
  ASSERT_TRUE(a.w->isAiming);
  EXPECT_TRUE(a.ring->activeSelf());
  EXPECT_LT(a.ring->transform().localScale().x, 0.2f);
  EXPECT_NEAR(a.disc->transform().localScale().x, 0, 0.02f);
  EXPECT_TRUE(a.h.actor->IsAiming());

  // p = 0.5: grown to 2 x 1.5, the disc half filled, spinning at half speed (3 degrees a frame).
  a.rig.world().StepSeconds(0.5);
  EXPECT_NEAR(a.ring->transform().localScale().x, 3, 1e-4);
  // The progress is read from the weapon because the single steps push it a little past one half.
  // The disc must match the true value, with 0.87 as its full size.
  const float p = a.w->tempAimTime / a.w->AimTime;
  EXPECT_NEAR(a.disc->transform().localScale().x, 0.87f * p, 1e-4);
  const engine::Quat before = a.ring->transform().rotation();
  a.rig.world().Step(1);
  const float p2 = a.w->tempAimTime / a.w->AimTime;
  // The spin slows as the aim fills, by 6 * (1 - p) degrees a frame. With p about 0.53 that is
  // roughly 2.8 degrees, and at p = 1 it is zero.
  EXPECT_NEAR(engine::math::Angle(before, a.ring->transform().rotation()), 6.0f * (1 - p2), 0.05f);
  EXPECT_TRUE(RigBullet::Launches().empty());

  // p = 1: full, still, and the shot leaves at the aim point.
  a.rig.world().StepSeconds(0.6);
  EXPECT_NEAR(a.disc->transform().localScale().x, 0.87f, 1e-4);
  const engine::Quat still = a.ring->transform().rotation();
  a.rig.world().Step(1);
  EXPECT_NEAR(engine::math::Angle(still, a.ring->transform().rotation()), 0, 1e-3);
  ASSERT_EQ(RigBullet::Launches().size(), 1u);
  EXPECT_TRUE(RigBullet::Launches()[0].data.isForceToTarget);
  EXPECT_NEAR(glm::distance(RigBullet::Launches()[0].data.targetPoint, a.w->AimTargetPos), 0, 1e-4);
}

TEST(WeaponBaseAiming, FiredHoldsUntilTheTargetIsLostWhateverTheCooldown) {
  AimRig a({0, 0, 4}, 0.2f);
  // Aim and cooldown together take 0.3 s, so 3 s would have room for about ten shots. One shot
  // shows that a new aim does not start while the same target is held.
  a.rig.world().StepSeconds(3);  // the projectile never hits
  EXPECT_EQ(RigBullet::Launches().size(), 1u);
  EXPECT_TRUE(a.w->isAimingFired);
  EXPECT_TRUE(a.ring->activeSelf());

  a.h.Aim(nullptr);
  a.rig.world().Step(1);
  EXPECT_FALSE(a.w->isAiming);
  EXPECT_FALSE(a.ring->activeSelf());
  EXPECT_FALSE(a.h.actor->IsAiming());
  EXPECT_EQ(RigBullet::Launches().size(), 1u);  // losing the target fires nothing

  a.h.Aim(&a.target->transform());
  // The new aim needs 0.2 s and the cooldown is long over, so exactly one more shot fits.
  a.rig.world().StepSeconds(0.3);
  EXPECT_EQ(RigBullet::Launches().size(), 2u);
}

TEST(WeaponBaseAiming, AHitEndsTheAimAndAProjectileMayOutliveItsWeapon) {
  AimRig a({0, 0, 4}, 0.2f);
  a.rig.world().StepSeconds(0.4);
  ASSERT_EQ(RigBullet::Launches().size(), 1u);
  // The weapon reacts inside this call. The aim and the ring are checked before another frame
  // runs.
  RigBullet::Launches()[0].bullet->OnHitDestroy(0);
  EXPECT_FALSE(a.w->isAiming);
  EXPECT_FALSE(a.ring->activeSelf());

  // The cooldown of 0.1 s and the aim of 0.2 s both fit into 0.4 s, even one after the other.
  a.rig.world().StepSeconds(0.4);  // the next aim, its shot in the air
  ASSERT_EQ(RigBullet::Launches().size(), 2u);
  // A Ref is kept so that the test can tell whether the projectile still exists after the holder
  // and its weapon are destroyed.
  engine::Ref<RigBullet> flying = RigBullet::Launches()[1].bullet;
  a.rig.engine().Destroy(a.h.object);
  a.rig.world().Step(2);
  ASSERT_TRUE(flying);
  flying->OnHitDestroy(0);  // its weapon is gone: nothing to call back
  a.rig.world().Step(2);
}

TEST(WeaponBaseAiming, TheUpLayerWeighsOneWhileTheHolderHasATarget) {
  AimRig a({0, 0, 4}, 100);
  const int up = a.h.animator->GetLayerIndex("Up");
  // The index must be valid before it is used to read a weight, so the test stops here if the
  // controller has no such layer.
  ASSERT_GE(up, 0);
  a.rig.world().Step(1);
  EXPECT_EQ(a.h.animator->GetLayerWeight(up), 1.0f);
  a.h.Aim(nullptr);
  a.rig.world().Step(1);
  EXPECT_EQ(a.h.animator->GetLayerWeight(up), 0.0f);
}

TEST(WeaponBaseReferences, AWeaponMissingARequiredReferenceStaysInert) {
  // Each case takes away one reference and leaves the others in place, so the logged message can
  // be tied to that reference alone.
  struct Case {
    const char* what;
    bool muzzle, bullet, animator;
    const char* message;
  } cases[] = {
      {"no muzzle", false, true, true, "mMuzzleGo"},
      {"no projectile", true, false, true, "mBulletGo"},
      {"no animator", true, true, false, "holder animator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    auto h = rig.Holder(Side::Enemy, {}, {}, c.animator ? "Animators/Weapon/Shooting" : "");
    auto* w = rig.AddWeapon<WeaponCannon>(h, {}, c.muzzle);
    // The template is cleared before the holder wakes, so the weapon starts without it.
    if (!c.bullet) w->mBulletGo = {};
    rig.Wake(h);
    rig.Playing();
    // One second outlasts the delayed read and the default cooldown of 0.5 s. A working weapon
    // would have fired by then.
    rig.world().StepSeconds(1);
    EXPECT_TRUE(rig.world().log().ContainsError(c.message));
    EXPECT_FALSE(w->enabled());
    EXPECT_TRUE(RigBullet::Launches().empty());
  }
}

}  // namespace
