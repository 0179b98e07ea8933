// The small guns: the turret, volleys on scaled time, the two barrels taking turns across
// volleys, the spread, and what the projectiles carry.
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/companions/SmallRangeWeapon.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/BulletLog.h"
#include "tests/support/combat/CompanionWorld.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec3;
using testing_support::BulletLog;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;

namespace {

// Fires the shipped small guns in a world without a slot container and examines the shots that a
// BulletLog collects. SetUp builds the world before the log, which watches it, and switches the
// bullet pool off. TearDown restores the pool and the time scale, because both are set through
// static calls and would carry over into later tests. A test fetches a gun with Gun, starts a
// volley and calls Run, which steps the world and fills log->shots.
class SmallGun : public ::testing::Test {
 protected:
  std::unique_ptr<CompanionWorld> w;
  std::unique_ptr<BulletLog> log;

  void SetUp() override {
    CompanionWorldOptions o;
    o.withContainer = false;
    w = std::make_unique<CompanionWorld>(o);
    log = std::make_unique<BulletLog>(w->world());
    BulletPool::SetEnabled(false);
  }
  void TearDown() override {
    BulletPool::SetEnabled(true);
    QuindleUtils::ResetTimeScale();
  }
  // Gives null both for a missing prefab and for one without a SmallRangeWeapon, so callers assert
  // before using it.
  SmallRangeWeapon* Gun(const char* name) {
    engine::SceneObject* go = QuindleUtils::InstantiatePrefab(std::string("Prefabs/Weapon/SmallWeapon/") + name);
    return go ? go->GetComponent<SmallRangeWeapon>() : nullptr;
  }
  void Run(double seconds) {
    // Counts frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a product that
    // falls just under a whole number doesn't lose one.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      w->Step();
      // Scanned after each step, so a shot is noted in the frame it appears rather than at the end
      // of the run.
      log->Scan();
    }
  }
  // Which barrel each shot left: 1 the first (x < 0), 2 the second.
  std::vector<int> Barrels() const {
    std::vector<int> out;
    // The sign of x tells the barrels apart only while the gun stands unmoved and unturned at the
    // origin.
    for (const auto& s : log->shots) out.push_back(s.position.x < 0 ? 1 : 2);
    return out;
  }
};

TEST_F(SmallGun, TwoBarrelsTakeTurnsAndTheTurnCarriesIntoTheNextVolley) {
  SmallRangeWeapon* gun = Gun("Smallweapon_doublegun_lv3");  // three a volley, 0.12 s apart
  ASSERT_TRUE(gun && gun->haveSecondGun);
  ASSERT_EQ(gun->bulletNumber, 3);
  gun->RealAttack();
  Run(0.5);
  EXPECT_EQ(Barrels(), (std::vector<int>{1, 2, 1}));
  gun->RealAttack();
  Run(0.5);
  // The log still holds the first volley. Three shots end on barrel 1, so the second volley must
  // open with barrel 2; a turn that restarted would read 1, 2, 1, 1, 2, 1.
  EXPECT_EQ(Barrels(), (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(SmallGun, AVolleyIsSpacedInScaledTimeAndRestampsTheCooldownAtItsEnd) {
  for (float scale : {1.0f, 0.2f}) {
    SCOPED_TRACE(scale);
    log->shots.clear();
    SmallRangeWeapon* gun = Gun("Smallweapon_smg_lv1");  // five, 0.06 s apart
    ASSERT_NE(gun, nullptr);
    QuindleUtils::TimeScale(scale);
    // Far enough in the past for the cooldown to be over, so Attack fires at once.
    gun->LastAttackTime = -100;
    gun->Attack();
    // Read after Attack, so it holds the stamp from the start of the volley, and the later check
    // passes only if the end of the volley stamps again.
    const double started = gun->LastAttackTime;
    // Five shots have four gaps, 0.24 s of scaled time. At scale 0.2 that takes 1.2 s of real
    // time, and this runs for 2 s.
    Run(0.4 / scale);
    ASSERT_EQ(log->shots.size(), 5u);
    // Shots can only fall on frames, so a gap may be off by one frame of scaled time: about 0.017
    // s at scale 1 and 0.003 s at 0.2.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(log->shots[i].time - log->shots[i - 1].time, 0.06, 1.0 / 60 * scale + 1e-6);
    // The cooldown counts from the end of the volley, in real time.
    EXPECT_GE(gun->LastAttackTime - started, 0.24 / scale - 1e-6);
    QuindleUtils::ResetTimeScale();
    w->world().Destroy(&gun->object());
  }
}

TEST_F(SmallGun, ProjectilesCarryTheSmallWeaponsData) {
  struct Case {
    const char* prefab;
    int damage;
    int pierce;
    bool follow;
    int explosionDamage;
    float explosionRadius;
  } cases[] = {{"Smallweapon_pistol_lv2", 9, 0, false, 0, 0},
               {"Smallweapon_laser_lv1", 4, 3, false, 0, 0},
               {"Smallweapon_daodan_lv3", 9, 0, true, 10, 2},
               {"Smallweapon_tank_lv1", 8, 0, false, 10, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    log->shots.clear();
    SmallRangeWeapon* gun = Gun(c.prefab);
    ASSERT_NE(gun, nullptr);
    gun->RealAttack();
    Run(0.1);
    ASSERT_EQ(log->shots.size(), 1u);
    const BulletData& d = log->shots[0].data;
    EXPECT_EQ(d.damage, c.damage);
    EXPECT_EQ(d.PierceTime, c.pierce);
    EXPECT_EQ(d.IsFollow, c.follow);
    // The curve is expected only on projectiles that follow, so it must be null for the others.
    EXPECT_EQ(d.followCurve != nullptr, c.follow);
    EXPECT_EQ(d.explosionDamage, c.explosionDamage);
    EXPECT_EQ(d.explosionRadius, c.explosionRadius);
    EXPECT_TRUE(d.isSmallWeapon);
    EXPECT_EQ(d.knockBack, 0);
    EXPECT_EQ(d.screenShake, 0);
    w->world().Destroy(&gun->object());
  }
}

TEST_F(SmallGun, AnEvenSpreadFansFromHalfTheConeToTheOtherHalf) {
  SmallRangeWeapon* gun = Gun("Smallweapon_shotgun_lv1");  // five pellets over 40 degrees
  ASSERT_NE(gun, nullptr);
  gun->RealAttack();
  Run(0.1);
  ASSERT_EQ(log->shots.size(), 5u);
  // Five pellets leave four gaps over 40 degrees, so they stand 10 degrees apart.
  const float expected[] = {-20, -10, 0, 10, 20};
  for (size_t i = 0; i < 5; ++i) {
    const Vec3 f = log->shots[i].forward;
    // With x first, the angle is measured from straight ahead (+z) and grows towards +x.
    const float yaw = std::atan2(f.x, f.z) * engine::math::kRad2Deg;
    EXPECT_NEAR(yaw, expected[i], gun->offsetAngle + 1e-3f) << i;
  }
}

TEST_F(SmallGun, TheTurretTurnsToTheTargetAtItsOwnHeightAndBackWithoutOne) {
  SmallRangeWeapon* gun = Gun("Smallweapon_pistol_lv1");
  ASSERT_NE(gun, nullptr);
  engine::SceneObject* target = w->world().CreateObject("Target");
  target->transform().SetPosition({5, 3, 5});
  gun->enemyTrans = &target->transform();
  w->Step();
  const Vec3 f = gun->mGunRootGo->transform().forward();
  // The target is 3 high, but the height is dropped from the aim. What is left, 5 across and 5
  // ahead, normalises to the square root of 0.5 on both axes.
  EXPECT_NEAR(f.y, 0, 1e-5f);
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
  gun->enemyTrans.Reset();
  w->Step();
  EXPECT_EQ(gun->mGunRootGo->transform().localRotation(), engine::math::Identity());
}

}  // namespace
