// What each ordinary kind adds: when its weapon may fire, keeping a distance (tank, molotov
// trooper), the tank's turret, the bunny girl's flight, the double gun man's aim marker, and
// the kinds that stand still while their agent is off the mesh. Enemies come from the shipped
// templates on a real mesh.
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/MovableEnemyBase.h"
#include "game/enemies/kinds/EnemyBunnyGirl.h"
#include "game/enemies/kinds/EnemyDoubleGunMan.h"
#include "game/enemies/kinds/EnemyMeleeSoldier.h"
#include "game/enemies/kinds/EnemyMolotovTrooper.h"
#include "game/enemies/kinds/TankEnemy.h"
#include "tests/support/combat/KindStage.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using game::EnemyBase;
using game::MovableEnemyBase;
using game::RoleType;
using State = game::EnemyBase::EnemyState;
using testing_support::KindStage;

namespace {

void Stay(EnemyBase& e) {
  e.patrolStyle = EnemyBase::PatrolStyle::Stay;
  e._searchStyle = game::ISearchTarget::SearchStyle::RangeSearch;
}

// `degrees` right of +z, `distance` from `from`.
Vec3 At(float degrees, float distance, const Vec3& from = Vec3(0)) {
  const float a = degrees * engine::math::kDeg2Rad;
  return from + Vec3(std::sin(a) * distance, 0, std::cos(a) * distance);
}

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

float Yaw(const engine::Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}
float Yaw(const engine::Transform& t) { return Yaw(t.rotation()); }

}  // namespace

TEST(KindFire, EachKindFiresOnlyWithinItsDistanceAndAngle) {
  struct Case {
    RoleType role;
    float distance, degrees;
    bool fires;
  };
  const Case cases[] = {
      // A gunman: within its reach (7, inclusive), facing it within 5 degrees.
      {RoleType::Soldier, 7, 0, true}, {RoleType::Soldier, 7.1f, 0, false},
      {RoleType::Soldier, 5, 4, true}, {RoleType::Soldier, 5, 6, false},
      // A melee soldier standing still: reach 1.6 inclusive, within 30 degrees.
      {RoleType::MeleeSoldier, 1.6f, 0, true}, {RoleType::MeleeSoldier, 1.7f, 0, false},
      {RoleType::MeleeSoldier, 1.5f, 29, true}, {RoleType::MeleeSoldier, 1.5f, 31, false},
      // The jump clown strikes at any angle.
      {RoleType::JumpingClown, 2.2f, 0, true}, {RoleType::JumpingClown, 2.3f, 0, false},
      {RoleType::JumpingClown, 2, 170, true},
      // A ranged shooter asks no angle.
      {RoleType::FlamethrowerTrooper, 4, 90, true}, {RoleType::FlamethrowerTrooper, 4.1f, 0, false},
      // The molotov trooper: strictly between 3 and 8, within 10 degrees.
      {RoleType::MolotovTrooper, 3, 0, false}, {RoleType::MolotovTrooper, 3.1f, 0, true},
      {RoleType::MolotovTrooper, 8, 0, false}, {RoleType::MolotovTrooper, 7.9f, 0, true},
      {RoleType::MolotovTrooper, 5, 9, true}, {RoleType::MolotovTrooper, 5, 11, false},
      // The tank: strictly between 4 and 10, its turret within 5 degrees.
      {RoleType::Tank, 4, 0, false}, {RoleType::Tank, 4.1f, 0, true},
      {RoleType::Tank, 10, 0, false}, {RoleType::Tank, 9.9f, 0, true},
      {RoleType::Tank, 6, 4, true}, {RoleType::Tank, 6, 6, false},
      // The sweeping robot fires whenever it has a target.
      {RoleType::SweepingRobot, 20, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << game::EnumName(c.role) << " at " << c.distance << ", " << c.degrees << " deg");
    KindStage s;
    auto* e = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(c.role, {0, 0, 0}, 0, Stay));
    ASSERT_NE(e, nullptr);
    s.PlaceHero(At(c.degrees, c.distance, e->transform().position()));  // at its height: distances are exact
    e->StartChasing();
    EXPECT_EQ(e->CanFire(), c.fires);
    e->EndChasing();
    EXPECT_FALSE(e->CanFire()) << "never without a target";
  }
}

TEST(KindFire, TheDoubleGunManAsksForBothGunsWhatTheEnemyAnswers) {
  for (const float degrees : {0.0f, 6.0f}) {
    KindStage s;
    auto* e = s.Spawn<game::EnemyDoubleGunMan>(RoleType::DoubleGunMan, {0, 0, 0}, 0, Stay);
    ASSERT_NE(e, nullptr);
    s.PlaceHero(At(degrees, 7, e->transform().position()));
    e->StartChasing();
    EXPECT_EQ(e->CanFire(), degrees < 5);
    for (auto side : {game::ISearchTarget::TargetType::LeftTarget, game::ISearchTarget::TargetType::RightTarget})
      EXPECT_EQ(e->CanFireToTarget(side), e->CanFire());
  }
}

TEST(KindFire, AMeleeSoldierStillSlidingIntoReachDoesNotStrike) {
  KindStage s;
  auto* e = s.Spawn<game::EnemyMeleeSoldier>(RoleType::MeleeSoldier, {0, 0, 0}, 0, Stay);
  s.PlaceHero({0, 0, 5.5f});
  s.Activate();
  s.Step();
  e->StartChasing();
  ASSERT_TRUE(s.world().StepUntil([&] { return glm::length(e->transform().position() - s.HeroTrans().position()) <= 1.6f; }, 600));
  const float speed = glm::length(e->GetComponent<engine::NavMeshAgent>()->velocity());
  ASSERT_GE(speed, 1);
  EXPECT_FALSE(e->CanFire());
}

// --- keeping a distance -------------------------------------------------------------------------

TEST(KeepingDistance, TheTankAndTheTrooperBackOffAMinimumRangeThenResume) {
  struct Case {
    RoleType role;
    float minRange;
  };
  for (const Case c : {Case{RoleType::Tank, 4}, Case{RoleType::MolotovTrooper, 3}}) {
    SCOPED_TRACE(game::EnumName(c.role));
    KindStage s;
    auto* e = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(c.role, {0, 0, 0}, 0, Stay));
    s.PlaceHero({0, 0, 6});
    s.Activate();
    s.StepSeconds(0.5);
    ASSERT_EQ(e->CurrentState(), State::HavingTarget);
    s.PlaceHero({0, 0, 1.5f});
    ASSERT_TRUE(s.world().StepUntil([&] { return e->CurrentState() == State::LeavingTarget; }, 600));
    EXPECT_FALSE(e->IsAiming()) << "backs off only while not aiming";
    ASSERT_TRUE(s.world().StepUntil([&] { return e->CurrentState() == State::HavingTarget; }, 1200));
    EXPECT_GE(Flat(e->transform().position(), s.HeroTrans().position()), c.minRange - 0.05f);
  }
}

TEST(KeepingDistance, ATankWithNoMinimumOrATargetExactlyAtItNeverBacksOff) {
  struct Case {
    float minRange, heroDistance;
  };
  for (const Case c : {Case{0, 1}, Case{4, 4}}) {
    SCOPED_TRACE(testing::Message() << "min " << c.minRange << ", hero at " << c.heroDistance);
    KindStage s;
    auto* tank = s.Spawn<game::TankEnemy>(RoleType::Tank, {0, 0, 0}, 0, Stay);
    tank->AttackMinRange = c.minRange;
    s.Activate();
    bool left = false, fired = false;
    for (int i = 0; i < 120; ++i) {
      // Keep the hero at exactly that distance ahead (the smallest float distance not below it).
      const Vec3 at = tank->transform().position();
      Vec3 hero = at + Vec3(0, 0, c.heroDistance);
      while (glm::length(hero - at) < c.heroDistance) hero.z = std::nextafter(hero.z, 100.0f);
      s.PlaceHero(hero);
      s.Step();
      left = left || tank->CurrentState() == State::LeavingTarget;
      fired = fired || (c.minRange > 0 && tank->CanFire());
    }
    EXPECT_EQ(tank->CurrentState(), State::HavingTarget);
    EXPECT_FALSE(left);
    EXPECT_FALSE(fired) << "exactly at the minimum is too close to fire";
  }
}

TEST(TankTurret, TurnsAtItsRateAThirdWhileAimingAndSwingsBackFastWithoutTarget) {
  struct Case {
    bool aiming;
    float degreesInASecond;
  };
  for (const Case c : {Case{false, 10}, Case{true, 3}}) {
    SCOPED_TRACE(c.aiming);
    KindStage s;
    auto* tank = s.Spawn<game::TankEnemy>(RoleType::Tank, {0, 0, 0}, 0, Stay);
    ASSERT_NE(tank->mPaotaTrans.Get(), nullptr);
    s.PlaceHero(At(90, 7));
    s.Activate();
    s.Step();
    ASSERT_TRUE(tank->HaveTarget());
    // The rotation it sets (the hull's agent may turn the turret with it between frames).
    auto turret = [&] { return Yaw(tank->mPaotaCurrentRotation); };
    const float before = turret();
    for (int i = 0; i < 60; ++i) {
      tank->SetIsAiming(c.aiming);
      s.Step();
    }
    EXPECT_NEAR(turret() - before, c.degreesInASecond, 0.5f);
  }
  // Without a target the turret comes back to the hull at ten times its rate.
  KindStage s;
  auto* tank = s.Spawn<game::TankEnemy>(RoleType::Tank, {0, 0, 0}, 0, Stay);
  s.PlaceHero(At(90, 7));
  s.Activate();
  s.StepSeconds(3);
  s.PlaceHero({-25, 0, -25});
  tank->EndChasing();
  const float off = Yaw(tank->mPaotaCurrentRotation) - Yaw(tank->transform());
  ASSERT_GT(std::fabs(off), 5);
  s.Step(6);
  const float after = Yaw(tank->mPaotaCurrentRotation) - Yaw(tank->transform());
  EXPECT_NEAR(std::fabs(off) - std::fabs(after), 10, 0.5f) << "100 degrees a second";
  s.StepSeconds(2);
  EXPECT_NEAR(Yaw(tank->mPaotaCurrentRotation), Yaw(tank->transform()), 0.1f);
}

// --- the bunny girl and the double gun man -------------------------------------------------------

TEST(BunnyGirl, FleesWhileThePlayerIsInSightThenGivesUp) {
  KindStage s;
  auto* bunny = s.Spawn<game::EnemyBunnyGirl>(RoleType::BunnyGirl, {0, 0, 0}, 0, Stay);
  s.PlaceHero({0, 0, -4});
  s.Activate();
  s.Step(2);
  ASSERT_EQ(bunny->CurrentState(), State::HavingTarget);
  s.StepSeconds(1);
  EXPECT_GT(Flat(bunny->transform().position(), s.HeroTrans().position()), 6) << "it ran away";
  EXPECT_GT(bunny->transform().position().z, 1);
  s.PlaceHero({-25, 0, -25});
  ASSERT_TRUE(s.world().StepUntil([&] { return bunny->CurrentState() == State::Patrol; }, 600));
  EXPECT_FALSE(bunny->HaveTarget());
}

TEST(DoubleGunMan, TheAimMarkerFollowsOnlyATargetWithin30Degrees) {
  for (const float degrees : {20.0f, 40.0f}) {
    SCOPED_TRACE(degrees);
    KindStage s;
    auto* e = s.Spawn<game::EnemyDoubleGunMan>(RoleType::DoubleGunMan, {0, 0, 0}, 0, Stay);
    ASSERT_NE(e->mAimTargetGo.Get(), nullptr);
    const Vec3 saved = e->saveAimTargetPos;
    const Vec3 hero = At(degrees, 5);
    s.PlaceHero(hero);
    s.Activate();
    s.Step(2);  // noticed, then the first chase frame places the marker
    ASSERT_EQ(e->CurrentState(), State::HavingTarget);
    if (degrees < 30) {
      // Placed on the target; the body's agent may have turned it (a child) a little since.
      EXPECT_LT(glm::length(e->mAimTargetGo->position() - (e->targetPos + Vec3(0, 1.5f, 0))), 1.0f);
    } else {
      EXPECT_LT(glm::length(e->mAimTargetGo->localPosition() - saved), 1e-4);
    }
  }
}

// --- off the mesh -------------------------------------------------------------------------------

TEST(OffMesh, GuardedKindsNeitherGiveUpNorTurnUntilBackOnTheMesh) {
  struct Case {
    RoleType role;
    bool onMesh;
  };
  const Case cases[] = {{RoleType::DoubleGunMan, false}, {RoleType::MolotovTrooper, false},
                        {RoleType::DoubleGunMan, true}, {RoleType::MolotovTrooper, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << game::EnumName(c.role) << (c.onMesh ? " on" : " off") << " the mesh");
    KindStage s;
    // Solid ground with no mesh on it, away from the stage.
    const Vec3 base = c.onMesh ? Vec3(0) : Vec3(100, 0, 100);
    if (!c.onMesh) {
      engine::SceneObject* ground = s.engineWorld().CreateObject("BareGround");
      ground->SetLayer(engine::Layers::kGround);
      ground->transform().SetPosition(base + Vec3(0, -0.5f, 0));
      ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
      engine::Physics::SyncTransforms();
    }
    auto* e = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(c.role, base, 0, Stay));
    s.PlaceHero(At(45, 5, base));
    s.Activate();
    s.Step(2);
    ASSERT_EQ(e->CurrentState(), State::HavingTarget);
    EXPECT_EQ(e->AgentOnMesh(), c.onMesh);
    const float yaw = Yaw(e->transform());
    s.StepSeconds(0.5);
    EXPECT_EQ(std::fabs(Yaw(e->transform()) - yaw) > 1, c.onMesh) << "turning";
    e->SetHaveTarget(false);  // the target kept, but no longer seen
    s.PlaceHero(base + Vec3(0, 0, -9.5f));  // out of reach of anything that would turn it on the hero again
    bool gaveUp = false;
    for (int i = 0; i < 120; ++i) {
      s.Step();
      gaveUp = gaveUp || e->CurrentState() == State::LoseTarget;
    }
    EXPECT_EQ(gaveUp, c.onMesh);
  }
}

// --- no steered body (between two bodies) -------------------------------------------------------

TEST(NoSteeredBody, NothingIsSeenChasedOrFledWhileThePlayerChangesBodies) {
  KindStage s;
  auto* clown = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(RoleType::MeleeClown, {0, 0, 0}, 0, Stay));
  auto* bunny = s.Spawn<game::EnemyBunnyGirl>(RoleType::BunnyGirl, {6, 0, 0}, 0, Stay);
  s.PlaceHero({3, 0, 2});
  s.Activate();
  s.Step();
  ASSERT_EQ(bunny->CurrentState(), State::HavingTarget);
  ASSERT_EQ(clown->CurrentState(), State::HavingTarget);
  engine::Transform* target = clown->TargetTrans();
  const engine::NavMeshAgent* bunnyAgent = bunny->GetComponent<engine::NavMeshAgent>();

  s.players->SetControlledPlayerTrans(nullptr);
  EXPECT_FALSE(clown->UpdateTarget());
  EXPECT_EQ(clown->TargetTrans(), target) << "the chase is kept for the next body";
  EXPECT_TRUE(clown->HaveTarget());
  const Vec3 fleeingTo = bunnyAgent->destination();
  s.Step(30);
  EXPECT_EQ(bunnyAgent->destination(), fleeingTo) << "no new flight from no one";

  // A fresh enemy finds nothing and a hit turns it on no one.
  auto* fresh = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(RoleType::MeleeClown, {-3, 0, 2}, 0, Stay));
  s.Step(3);
  EXPECT_EQ(fresh->CurrentState(), State::Patrol);
  fresh->StartChasing();
  EXPECT_EQ(fresh->CurrentState(), State::Patrol);
  EXPECT_FALSE(fresh->HaveTarget());
}
