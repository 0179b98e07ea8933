// How a weapon links its holder and reads its levelled values: when, from which holder, with
// which defaults and fallbacks, the player's damage bonus, and a weapon gone before its read.
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/combat/weapons/ranged/WeaponCannon.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

namespace {

using game::PropType;
using game::WeaponCannon;
using testing_support::PropValue;
using testing_support::Side;
using testing_support::WeaponRig;

// A hero with a fixed damage bonus.
class BonusMaster : public testing_support::ScriptedBody, public game::IGloobPlayer {
 public:
  // A fraction of the base damage, not a flat amount: 0.5 turns 10 into 15. It must be set before
  // the weapon reads its values.
  float bonus = 0;
  float GetDamageBonus() const override { return bonus; }
};

// Frames of 1/60 s until a refresh started now has been applied (0.1 s, plus the frame in
// which its delay was made).
constexpr int kRefreshFrames = 8;

TEST(WeaponRefresh, FirstValuesArriveATenthOfASecondAfterTheStart) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {}, {{PropType::AttackDamage, 7}, {PropType::AttackCooldown, 2}});
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(1);  // the start
  // Five frames have now run, about 0.083 s, which is short of the 0.1 s delay. The values checked
  // next are still those from construction, and level -1 shows that no read has happened.
  rig.world().Step(4);
  EXPECT_EQ(w->Damage, 0);
  EXPECT_EQ(w->AttackCooldown, 0.5f);
  EXPECT_EQ(w->tempLevel, -1);
  rig.world().Step(kRefreshFrames - 4);
  EXPECT_EQ(w->Damage, 7);
  EXPECT_EQ(w->AttackCooldown, 2.0f);
  EXPECT_EQ(w->tempLevel, 1);
}

TEST(WeaponRefresh, DefaultsAndFallbacks) {
  // The rows below fill these fields by position: first the floats, then damage and shots, then
  // the aim flag. A field added in the middle shifts every row.
  struct Case {
    const char* what;
    std::vector<PropValue> props;
    float spread, knock, superKnock, shake, superShake, speed, range;
    int damage, shots;
    bool needAim;
  } cases[] = {
      {"nothing configured: the defaults, spread 60 becomes 0", {}, 0, 0, 0, 0, 0, 1, 1, 1, 1, false},
      {"super values of 0 take the plain ones",
       {{PropType::KnockBack, 2}, {PropType::ScreenShake, 0.3f}},
       0, 2, 2, 0.3f, 0.3f, 1, 1, 1, 1, false},
      {"super values of their own",
       {{PropType::KnockBack, 2}, {PropType::SuperKnockBack, 5}, {PropType::ScreenShake, 0.3f}, {PropType::SuperScreenShake, 1}},
       0, 2, 5, 0.3f, 1, 1, 1, 1, 1, false},
      {"configured values",
       {{PropType::SpreadAngle, 30}, {PropType::AttackSpeed, 1.5f}, {PropType::AttackRange, 6}, {PropType::AttackDamage, 9},
        {PropType::ShotNumber, 3}, {PropType::AimTime, 0.4f}},
       30, 0, 0, 0, 0, 1.5f, 6, 9, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    auto h = rig.Holder(Side::Enemy, {}, c.props);
    auto* w = rig.AddWeapon<WeaponCannon>(h);
    // Checked before waking so that the 0 expected later is known to come from the read and not
    // from construction.
    EXPECT_EQ(w->SpreadAngle, 60.0f);  // as constructed
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 1);
    EXPECT_FLOAT_EQ(w->SpreadAngle, c.spread);
    EXPECT_FLOAT_EQ(w->KnockBack, c.knock);
    EXPECT_FLOAT_EQ(w->SuperKnockBack, c.superKnock);
    EXPECT_FLOAT_EQ(w->ScreenShake, c.shake);
    EXPECT_FLOAT_EQ(w->SuperScreenShake, c.superShake);
    EXPECT_FLOAT_EQ(w->AttackSpeed, c.speed);
    EXPECT_FLOAT_EQ(w->AttackRange, c.range);
    EXPECT_EQ(w->Damage, c.damage);
    EXPECT_EQ(w->ShotNumber, c.shots);
    EXPECT_EQ(w->IsNeedAim, c.needAim);
  }
}

TEST(WeaponRefresh, AHolderWithoutPropertiesGivesEveryDefault) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {});
  // The property holder is destroyed before the weapon is added, and one frame runs so that it is
  // really gone. From here on h.props must not be used.
  rig.engine().Destroy(h.props);
  rig.world().Step(1);
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 1);
  // A cooldown of 0.5 is also the constructed value and proves nothing alone. Level 1 and damage 1
  // show that the read took place.
  EXPECT_EQ(w->tempLevel, 1);
  EXPECT_EQ(w->Damage, 1);
  EXPECT_EQ(w->AttackCooldown, 0.5f);
  EXPECT_EQ(w->SpreadAngle, 0.0f);
  EXPECT_EQ(w->AttackSpeed, 1.0f);
  EXPECT_EQ(w->AttackRange, 1.0f);
}

TEST(WeaponRefresh, AimingOnceStaysOnWhenAimTimeGoesBackToZero) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {}, {{PropType::AimTime, 0.5f}});
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 1);
  ASSERT_TRUE(w->IsNeedAim);
  // Clearing the list takes the aim time away. The event then asks for a new read and carries the
  // property holder, by which a weapon knows whether it is meant.
  h.props->PropList.clear();
  game::EventManager::TriggerEvent<game::PropHolder*>(game::EventNames::EVENT_LEVELUP_CHECK, h.props);
  rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(w->AimTime, 0.0f);
  // The flag is only ever raised by a read in this test. The time falls back to 0, but the need to
  // aim remains.
  EXPECT_TRUE(w->IsNeedAim);
}

TEST(WeaponRefresh, OnlyItsOwnHoldersChecksAndTheLevelTheyCameAt) {
  WeaponRig rig;
  // Cooldown follows the level captured when the check comes; spread the level when it is read.
  std::vector<PropValue> props = {{PropType::AttackCooldown, 1, 1}, {PropType::SpreadAngle, 10, 10}, {PropType::AttackDamage, 4}};
  auto mine = rig.Holder(Side::Enemy, {}, props);
  auto other = rig.Holder(Side::Enemy, {5, 0, 0}, props);
  auto* w = rig.AddWeapon<WeaponCannon>(mine);
  rig.Wake(mine);
  rig.Wake(other);
  rig.world().Step(kRefreshFrames + 1);
  ASSERT_EQ(w->AttackCooldown, 1.0f);

  // Had the weapon listened to the other holder, level 5 would have given a cooldown of 1 + 1 * 4
  // = 5.
  other.actor->SetCurrentLevel(5);
  game::EventManager::TriggerEvent<game::PropHolder*>(game::EventNames::EVENT_LEVELUP_CHECK, other.props);
  rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(w->AttackCooldown, 1.0f);
  EXPECT_EQ(w->SpreadAngle, 10.0f);

  mine.actor->SetCurrentLevel(3);
  game::EventManager::TriggerEvent<game::PropHolder*>(game::EventNames::EVENT_LEVELUP_CHECK, mine.props);
  // The level changes between the check and the delayed read, which separates the two sources. The
  // cooldown uses the captured level 3: 1 + 1 * 2 = 3. The spread uses level 4 at the time of the
  // read: 10 + 10 * 3 = 40.
  mine.actor->SetCurrentLevel(4);  // before the read
  rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(w->tempLevel, 3);
  EXPECT_EQ(w->AttackCooldown, 3.0f);
  EXPECT_EQ(w->SpreadAngle, 40.0f);
}

TEST(WeaponRefresh, EnemyDamageAtTheAttackLevelWithoutBonus) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {}, {{PropType::AttackDamage, 10, 5}, {PropType::ExplosionDamage, 2, 1}});
  h.actor->SetCurrentLevel(1);
  // The two levels differ on purpose. At attack level 3 the damage is 10 + 5 * 2 = 20 and the
  // explosion 2 + 1 * 2 = 4, while level 1 would give 10 and 2.
  h.actor->SetAtkLevel(3);
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(w->UserType, game::UserType::Enemy);
  EXPECT_EQ(w->Damage, 20);
  EXPECT_EQ(w->ExplosionDamage, 4);
}

TEST(WeaponRefresh, PlayerDamageAddsTheHerosBonusRoundingHalvesToEven) {
  // Base 3 with bonus 0.5 gives 4.5 and rounds to 4, while base 5 gives 7.5 and rounds to 8.
  // Rounding halves upwards would turn the first into 5, so that row tells the two rules apart.
  struct Case {
    float base, bonus;
    int damage;
  } cases[] = {{3, 0.5f, 4}, {5, 0.5f, 8}, {5, 0.1f, 6}, {10, 0, 10}, {1, 0.5f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " with bonus " << c.bonus);
    WeaponRig rig;
    // The container is created inactive and switched on only when the hero is below it with its
    // bonus set, so it wakes with the hero already in place.
    engine::SceneObject* hub = rig.engine().CreateObjectInactive("PlayerContainer");
    hub->AddComponent<game::PlayerContainer>();
    engine::SceneObject* heroGo = rig.engine().CreateObject("Hero", &hub->transform());
    heroGo->AddComponent<BonusMaster>()->bonus = c.bonus;
    hub->SetActive(true);
    auto h = rig.Holder(Side::Player, {}, {{PropType::AttackDamage, c.base}, {PropType::ExplosionDamage, c.base}});
    auto* w = rig.AddWeapon<WeaponCannon>(h);
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 1);
    EXPECT_EQ(w->UserType, game::UserType::Player);
    EXPECT_EQ(w->Damage, c.damage);
    EXPECT_EQ(w->ExplosionDamage, c.damage);
  }
}

TEST(WeaponRefresh, PlayerWithoutAHeroHasNoBonus) {
  // No PlayerContainer is created here, so the weapon has to cope with finding no hero and keep
  // the plain base damage.
  WeaponRig rig;
  auto h = rig.Holder(Side::Player, {}, {{PropType::AttackDamage, 5}});
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(w->Damage, 5);
}

TEST(WeaponRefresh, AWeaponDestroyedBeforeItsReadIsLeftAlone) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {}, {{PropType::AttackDamage, 7}});
  rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  // This frame must run before the destruction. Without it no read would be pending and the test
  // would prove nothing.
  rig.world().Step(1);  // the start asked for a read
  rig.engine().Destroy(h.object);  // a body root destroyed at once by a control switch
  rig.world().Step(kRefreshFrames + 2);  // freed at the end of the frame; the read must not touch it
  // The weapon's listener must go with it, or the next level check would call into a destroyed
  // object.
  EXPECT_EQ(game::EventManager::ListenerCount(game::EventNames::EVENT_LEVELUP_CHECK), 0);
}

TEST(WeaponRefresh, TheReadWaitsWhileTheGameIsFrozen) {
  WeaponRig rig;
  auto h = rig.Holder(Side::Enemy, {}, {{PropType::AttackDamage, 7}});
  auto* w = rig.AddWeapon<WeaponCannon>(h);
  rig.Wake(h);
  rig.world().Step(1);
  // The pending delay runs on scaled time. Two seconds of frames at scale 0 do not advance it,
  // although it needs only 0.1 s.
  rig.engine().time().SetTimeScale(0);
  rig.world().StepSeconds(2);
  EXPECT_EQ(w->Damage, 0);
  rig.engine().time().SetTimeScale(1);
  // With time running again, the usual number of frames is enough for the waiting read to arrive.
  // No new check is triggered.
  rig.world().Step(kRefreshFrames);
  EXPECT_EQ(w->Damage, 7);
}

TEST(WeaponRefresh, WithoutHealthAmongItsParentsItTurnsItselfOff) {
  WeaponRig rig;
  // Created inactive so that the weapon is attached before anything wakes. SetActive then runs its
  // check at once, and the results are tested without stepping a frame.
  engine::SceneObject* stray = rig.engine().CreateObjectInactive("StrayGun");
  stray->AddComponent<WeaponCannon>();
  stray->SetActive(true);
  EXPECT_TRUE(rig.world().log().ContainsError("Check Weapon!!!!StrayGun"));
  // The whole object is switched off here, not just the component, and no listener for level
  // checks may be left behind.
  EXPECT_FALSE(stray->activeSelf());
  EXPECT_EQ(game::EventManager::ListenerCount(game::EventNames::EVENT_LEVELUP_CHECK), 0);
}

}  // namespace
