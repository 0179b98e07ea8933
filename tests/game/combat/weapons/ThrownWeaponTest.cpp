// Throwers: the player's thrower throws again while its target is held and nothing hit,
// the enemy's throws once an aim cycle, a thrower without aim time throws from the frame
// check, the held object hides only in flight, and a missing relay leaves it inert.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"
#include "game/combat/weapons/thrown/ThrowEnemyWeapon.h"
#include "game/combat/weapons/thrown/ThrowWeaponBase.h"
#include "game/combat/weapons/thrown/ThrowWeaponShow.h"
#include "tests/support/combat/RigBullet.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::PropType;
using testing_support::RigBullet;
using testing_support::RigHolder;
using testing_support::Side;
using testing_support::WeaponRig;

// Frames stepped so that the weapon's delayed read of its levelled values is over. The rig adds
// two more, so aim time and cooldown are loaded before the target is held.
constexpr int kRefreshFrames = 8;

// One holder with a weapon of type W and a target five units ahead, inside the attack range of 8.
// Construction ends with the game playing and the target held, so a test's clock starts with the
// aim.
template <class W>
struct ThrowRig {
  WeaponRig rig;
  RigHolder h;
  W* w = nullptr;
  testing_support::DummyTarget* target = nullptr;
  ThrowRig(Side side, std::string controller, bool throwRelay, float aimTime, float cooldown = 2) {
    rig.engine().Service<engine::AnimatorSystem>().SetRecording(true);
    h = rig.Holder(side, {}, {{PropType::AimTime, aimTime}, {PropType::AttackCooldown, cooldown}, {PropType::AttackRange, 8}},
                   controller, true, throwRelay);
    w = rig.AddWeapon<W>(h);
    target = rig.Target(side == Side::Player ? Side::Enemy : Side::Player, {0, 0, 5});
    // Fire is held back until the values are read, the game is playing and the target is set.
    // Otherwise a throw could leave during setup and upset the counts.
    h.script->canFire = false;
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 2);
    rig.Playing();
    h.Aim(&target->transform());
    h.script->canFire = true;
  }
  int Throws() const { return static_cast<int>(RigBullet::Launches().size()); }
  // Counts the "Shoot" triggers recorded since the constructor switched recording on. Comparing
  // this with Throws() tells an animated throw from one made straight from the frame check.
  int ShootTriggers() {
    int n = 0;
    for (const auto& r : rig.engine().template Service<engine::AnimatorSystem>().records())
      n += r.kind == engine::AnimRecord::SetTrigger && r.name == "Shoot";
    return n;
  }
};

TEST(PlayerThrower, KeepsThrowingAtAHeldTargetUntilAThrowHitsThenWaitsTheCooldown) {
  ThrowRig<game::ThrowWeaponBase> t(Side::Player, "Animators/Weapon/Throw", true, 0.3f, 2);
  t.rig.world().StepSeconds(0.25);
  EXPECT_EQ(t.Throws(), 0);  // still aiming
  t.rig.world().StepSeconds(0.45);  // the aim ran out, the clip's throw event let go
  ASSERT_EQ(t.Throws(), 1);
  EXPECT_TRUE(t.h.actor->IsAttacking());  // between the clip's start and finish
  EXPECT_TRUE(RigBullet::Launches()[0].data.isForceToTarget);
  // The clock now stands at 2.0 s and the first throw needed at least the 0.3 s aim. The 2 s
  // cooldown therefore cannot have run out, and the extra throws must come from the finished
  // clips.
  t.rig.world().StepSeconds(1.3);  // nothing hit: each finished clip throws again
  EXPECT_GE(t.Throws(), 3);
  EXPECT_EQ(t.ShootTriggers(), t.Throws());

  // The hit is reported by hand on the newest projectile. No frame is stepped before the next
  // check, so the aim has to end inside this call.
  RigBullet::Launches().back().bullet->OnHitDestroy(0);
  EXPECT_FALSE(t.w->isAiming);
  const int thrown = t.Throws();
  // 1.5 s is still short of the 2 s cooldown. The further 1.2 s makes 2.7 s, enough for the rest
  // of the cooldown and one more throw.
  t.rig.world().StepSeconds(1.5);
  EXPECT_EQ(t.Throws(), thrown);  // the cooldown runs from the last throw
  t.rig.world().StepSeconds(1.2);
  EXPECT_EQ(t.Throws(), thrown + 1);
}

TEST(EnemyThrower, ThrowsOnceAnAimCycle) {
  // This thrower is built without the throw relay. The cooldown of 0.1 s would allow many throws
  // in 3 s, so a single throw shows that the aim cycle sets the limit.
  ThrowRig<game::ThrowEnemyWeapon> t(Side::Enemy, "Animators/Weapon/ThrowEnemy", false, 0.3f, 0.1f);
  t.rig.world().StepSeconds(3);  // its projectile misses
  EXPECT_EQ(t.Throws(), 1);
  EXPECT_EQ(RigBullet::Launches()[0].data.knockBack, 0.0f);
  // Losing the target for two frames closes the cycle. Holding it again opens a new one, whose 0.3
  // s aim fits well into the following second.
  t.h.Aim(nullptr);
  t.rig.world().Step(2);
  t.h.Aim(&t.target->transform());
  t.rig.world().StepSeconds(1);
  EXPECT_EQ(t.Throws(), 2);
}

TEST(PlayerThrower, WithoutAimTimeItThrowsFromTheFrameCheckWithNoAnimation) {
  ThrowRig<game::ThrowWeaponBase> t(Side::Player, "Animators/Weapon/Throw", true, 0, 1);
  t.rig.world().Step(1);
  EXPECT_EQ(t.Throws(), 1);
  // With a cooldown of 1 s the throws fall at about 0, 1 and 2 s, which makes three. The extra
  // 0.05 s absorbs frame rounding.
  t.rig.world().StepSeconds(2.05);
  EXPECT_EQ(t.Throws(), 3);
  EXPECT_EQ(t.ShootTriggers(), 0);
  EXPECT_FALSE(RigBullet::Launches()[0].data.isForceToTarget);
}

TEST(HeldObject, HiddenFromTheThrowUntilTheClipFinishes) {
  WeaponRig rig;
  RigHolder h = rig.Holder(Side::Player, {}, {}, "Animators/Weapon/Throw", false, true);
  engine::SceneObject* bottle = rig.engine().CreateObject("Bottle", &h.object->transform());
  bottle->AddComponent<game::ThrowWeaponShow>();
  rig.Wake(h);
  // The relay's events are called directly in clip order, so this test needs no weapon, no target
  // and no passing time.
  h.throwRelay->AttackStartEvent();
  EXPECT_TRUE(bottle->activeSelf());
  h.throwRelay->AttackThrowEvent();
  EXPECT_FALSE(bottle->activeSelf());
  h.throwRelay->AttackFinishEvent();
  EXPECT_TRUE(bottle->activeSelf());
}

TEST(Throwers, WithoutTheirRelayTheySayWhoAndStayInert) {
  {
    // No aim time and a 0.1 s cooldown would give about ten throws in the second below, so zero
    // throws means the weapon is off and not merely slow.
    ThrowRig<game::ThrowWeaponBase> t(Side::Player, "Animators/Weapon/Throw", false, 0, 0.1f);
    t.rig.world().StepSeconds(1);
    EXPECT_EQ(t.Throws(), 0);
    EXPECT_TRUE(t.rig.world().log().ContainsError("ThrowAttackAnimationEvent"));
    EXPECT_FALSE(t.w->enabled());
  }
  {
    WeaponRig rig;
    RigHolder h = rig.Holder(Side::Player, {});
    engine::SceneObject* bottle = rig.engine().CreateObject("LooseBottle", &h.object->transform());
    auto* show = bottle->AddComponent<game::ThrowWeaponShow>();
    rig.Wake(h);
    rig.world().Step(2);
    // The error has to carry the object's own name. Only the component is switched off, and the
    // object stays visible.
    EXPECT_TRUE(rig.world().log().ContainsError("LooseBottle"));
    EXPECT_FALSE(show->enabled());
    EXPECT_TRUE(bottle->activeSelf());
  }
}

}  // namespace
