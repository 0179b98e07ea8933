// When each kind of body may fire, at the edges of its test: the aim angles, the reach and
// the thrower's band, and the release-attack setting while the stick is held.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/bodies/PlayerRange.h"
#include "game/combat/bodies/machines/TankPlayer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/combat/BodyStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::RoleType;
using testing_support::BodyStage;

// Keeps the release-attack setting for one test.
struct ReleaseSetting {
  explicit ReleaseSetting(bool on) : old(game::GameConfig::Instance().isReleaseAttack) { game::GameConfig::Instance().isReleaseAttack = on; }
  ~ReleaseSetting() { game::GameConfig::Instance().isReleaseAttack = old; }
  bool old;
};

// A point on the ground `distance` from `from`, `degrees` to the right of its forward.
Vec3 Off(const engine::Transform& from, float degrees, float distance) {
  Vec3 f = from.forward();
  f.y = 0;
  const Vec3 d = engine::math::AngleAxis(degrees, engine::math::Up()) * engine::math::Normalized(f);
  Vec3 p = from.position() + d * distance;
  p.y = 0;
  return p;
}

void Place(game::EnemyBase* e, const Vec3& p) { e->transform().parent()->SetPosition(p); }

enum class From { Body, Aim };

struct FireCase {
  RoleType role;
  From from;
  float degrees, distance;
  bool releaseSetting, dragged;
  bool fires;
  // Leave the search to the kind's own frame step instead of asking for one.
  bool ownStep = false;
};

std::ostream& operator<<(std::ostream& o, const FireCase& c) {
  return o << game::EnumName(c.role) << " at " << c.degrees << " deg, " << c.distance << (c.from == From::Aim ? " from its aim" : "")
           << (c.releaseSetting ? ", release setting" : "") << (c.dragged ? ", stick held" : "");
}

class FireTest : public ::testing::TestWithParam<FireCase> {};

TEST_P(FireTest, FiresExactlyWithinItsKindsTest) {
  const FireCase& c = GetParam();
  BodyStage s;
  // The stage's world holds the settings: set them once it stands.
  ReleaseSetting setting(c.releaseSetting);
  game::EnemyBase* target = s.Dummy({0, 0, 40});
  game::PlayerBase* body = s.Steer(c.role);
  ASSERT_NE(body, nullptr);
  if (c.dragged) s.HoldToward({0, 0, 1});
  const engine::Transform& from = c.from == From::Aim ? *body->mWeaponAimTrans : body->transform();
  Place(target, Off(from, c.degrees, c.distance));
  if (c.ownStep)
    s.Step();
  else
    body->SearchTarget();
  EXPECT_EQ(body->CanFire(), c.fires);
}

// Ranges of the shipped bodies: melee 2.5, jump 3, soldier's gun 9, thrower 2 to 8, vending 7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FireTest,
    ::testing::Values(
        // Wide aim: anywhere in front of the weapon.
        FireCase{RoleType::MeleeSoldier, From::Aim, 89, 1, false, false, true},
        FireCase{RoleType::MeleeSoldier, From::Aim, 91, 1, false, false, false},
        FireCase{RoleType::Chomper, From::Aim, -89, 1, false, false, true},
        FireCase{RoleType::Chomper, From::Aim, -91, 1, false, false, false},
        FireCase{RoleType::SwordMan, From::Aim, 89, 1, false, false, true},
        FireCase{RoleType::SwordMan, From::Aim, 91, 1, false, false, false},
        // In range: reach alone, at most AttackRange.
        FireCase{RoleType::JumpingClown, From::Body, 180, 3, false, false, true},
        FireCase{RoleType::JumpingClown, From::Body, 0, 3.05f, false, false, false},
        // The base test: faced within 5 degrees.
        FireCase{RoleType::Soldier, From::Body, 4, 5, false, false, true},
        FireCase{RoleType::Soldier, From::Body, 6, 5, false, false, false},
        // The thrower: 10 degrees, strictly between its minimum and AttackRange.
        FireCase{RoleType::MolotovTrooper, From::Body, 9, 5, false, false, true},
        FireCase{RoleType::MolotovTrooper, From::Body, 11, 5, false, false, false},
        FireCase{RoleType::MolotovTrooper, From::Body, 0, 2, false, false, false},
        FireCase{RoleType::MolotovTrooper, From::Body, 0, 2.05f, false, false, true},
        FireCase{RoleType::MolotovTrooper, From::Body, 0, 8, false, false, false},
        FireCase{RoleType::MolotovTrooper, From::Body, 0, 7.95f, false, false, true},
        // The release setting holds fire while the stick is held; the boxer ignores it.
        FireCase{RoleType::MeleeSoldier, From::Aim, 0, 1, true, true, false},
        FireCase{RoleType::MeleeSoldier, From::Aim, 0, 1, false, true, true},
        FireCase{RoleType::MeleeSoldier, From::Aim, 0, 1, true, false, true},
        FireCase{RoleType::BoxerMan, From::Aim, 0, 1, true, true, true},
        FireCase{RoleType::BoxerMan, From::Aim, 91, 1, false, false, false},
        // Robots fire at any target they have, vending machines at any in reach.
        FireCase{RoleType::SweepingRobot, From::Body, 180, 1, false, false, true},
        FireCase{RoleType::VendMachine, From::Body, 180, 6, false, false, true},
        FireCase{RoleType::VendMachine, From::Body, 180, 6, true, true, false},
        // Cars never look for targets.
        FireCase{RoleType::Car, From::Body, 0, 1, false, false, false, true}));

TEST(RangeBody, FiresAtWhereItLastFacedItsTarget) {
  BodyStage s;
  game::EnemyBase* target = s.Dummy({0, 0, 40});
  auto* body = dynamic_cast<game::PlayerRange*>(s.Steer(RoleType::ShotgunMan));
  ASSERT_NE(body, nullptr);
  Place(target, {0, 0, 3});
  s.Step();
  EXPECT_EQ(body->targetPos, Vec3(0, 0, 3));
  EXPECT_TRUE(body->CanFire());
  // Gone out of reach since: the remembered place still counts until the next search.
  Place(target, {0, 0, 30});
  EXPECT_TRUE(body->CanFire());
  s.Step();
  EXPECT_FALSE(body->CanFire());
}

TEST(RangeBody, ATargetDestroyedSinceItFacedItEndsTheShooting) {
  BodyStage s;
  game::EnemyBase* target = s.Dummy({0, 0, 3});
  game::PlayerBase* body = s.Steer(RoleType::ShotgunMan);
  s.Step();
  ASSERT_TRUE(body->CanFire());
  s.engineWorld().DestroyImmediate(&target->transform().parent()->object());
  EXPECT_FALSE(body->CanFire());
}

TEST(TankBody, FiresWhenItsTurretNotItsHullFacesTheTarget) {
  BodyStage s;
  game::EnemyBase* target = s.Dummy({0, 0, 6});
  auto* tank = dynamic_cast<game::TankPlayer*>(s.Steer(RoleType::Tank));
  ASSERT_NE(tank, nullptr);
  engine::Transform& turret = *tank->mPaotaTrans;
  tank->SearchTarget();
  ASSERT_TRUE(tank->HaveTarget());
  // Hull on the target, turret turned away.
  turret.SetRotation(engine::math::Euler(0, 30, 0));
  EXPECT_FALSE(tank->CanFire());
  // Hull turned away, turret on the target.
  tank->transform().SetRotation(engine::math::Euler(0, 90, 0));
  turret.SetRotation(engine::math::Euler(0, 4, 0));
  EXPECT_TRUE(tank->CanFire());
  Place(target, Off(turret, 6, 6));
  EXPECT_FALSE(tank->CanFire());
}

}  // namespace
