// The hero swallows a boxer, a car, a tank and a bottle thrower in turn, fights an enemy in
// each body the way that body fights, and hops out again, on one stage, driven by the stick.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/GameData.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::EnemyBase;
using game::RoleType;
using testing_support::SwallowStage;

// A full drag toward a point on the ground (+z is screen up).
Vec2 Towards(const Vec3& from, const Vec3& to) {
  Vec2 d(to.x - from.x, to.z - from.z);
  return d / glm::length(d) * 200.f;
}

struct Lane {
  RoleType role;
  float x;
  EnemyBase* body = nullptr;  // the enemy to swallow
  EnemyBase* foe = nullptr;   // the enemy to fight
};

TEST(BodyKindsScenario, SwallowABoxerACarATankAndAThrowerFightInEachAndHopOut) {
  testing_support::LogCapture log;
  SwallowStage s;
  // The stage's top canvas, where the swallow's tips fly.
  engine::SceneObject* common = s.engineWorld().CreateObject("Common");
  engine::SceneObject* canvas = s.engineWorld().CreateObject("CanvasTop", &common->transform());
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  // One lane each, far apart: the enemy to swallow 3 ahead of the lane's start, a sturdy foe
  // further on.
  Lane lanes[] = {{RoleType::BoxerMan, 0}, {RoleType::Car, 40}, {RoleType::Tank, 80}, {RoleType::MolotovTrooper, 120}};
  for (Lane& l : lanes) {
    game::GameData::Instance().UnlockRoleType(l.role);
    testing_support::EnemyStage::EnemyOptions o;
    o.role = l.role;
    o.position = {l.x, 0, 3};
    l.body = s.AddEnemy(o);
    o.role = RoleType::Zombie;
    o.position = {l.x, 0, 9};
    o.hp = 100000;
    l.foe = s.AddEnemy(o);
  }
  s.Activate();
  s.Step();
  int kills = 0;
  for (Lane& l : lanes) {
    SCOPED_TRACE(game::EnumName(l.role));
    // Carried to the lane's start, facing up it.
    s.hero->transform().SetPositionAndRotation({l.x, 0, 0}, engine::math::Identity());
    s.Step();
    const Vec3 at = s.hero->transform().position();
    s.stick().Hold(Towards(at, l.body->transform().position()));
    s.StepSeconds(0.3);
    ASSERT_EQ(s.hero->mCurrentSwallowTarget.Get(), l.body);
    s.stick().LetGo();
    s.StepSeconds(1.2);
    game::PlayerBase* body = s.Slave();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->roleType, l.role);
    EXPECT_EQ(s.container->KillEnemyCount(), ++kills);

    const int hp = l.foe->CurrentHp();
    switch (l.role) {
      case RoleType::BoxerMan:  // a few steps toward it, then let go: the dash and the strike
        s.stick().Hold(Towards(body->transform().position(), l.foe->transform().position()));
        s.StepSeconds(0.2);
        s.stick().LetGo();
        s.StepSeconds(1);
        break;
      case RoleType::Car:  // run it over
        s.stick().Hold(Towards(body->transform().position(), l.foe->transform().position()));
        s.StepSeconds(2);
        s.stick().LetGo();
        s.Step();
        break;
      default:  // the tank's turret and the thrower aim by themselves
        s.StepSeconds(3);
        break;
    }
    EXPECT_LT(l.foe->CurrentHp(), hp) << "fought in the body";

    // Hop out: the hero is back where the body stood.
    const Vec3 bodyAt = body->transform().position();
    body->EndControl(false);
    EXPECT_NEAR(s.hero->transform().position().x, bodyAt.x, 0.1f);
    EXPECT_NEAR(s.hero->transform().position().z, bodyAt.z, 0.1f);
    s.StepSeconds(0.5);
    EXPECT_EQ(s.Slave(), nullptr);
    EXPECT_TRUE(s.hero->IsControl);
  }
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace
