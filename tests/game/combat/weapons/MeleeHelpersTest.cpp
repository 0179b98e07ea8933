// The two helpers beside the melee weapons: an effect sized by its scale, and an arc to a
// point on the ground.
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/weapons/melee/ParticleEmissionControl.h"
#include "game/combat/weapons/melee/ProjectileMotion.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using engine::Vec3;

// The count is pi / 4 times the squared world scale times 33, rounded. The expected rate is a
// tenth of that with the fraction dropped: 26 gives 2, 104 gives 10 and 233 gives 23. A zero scale
// gives zero for both.
TEST(ParticleEmissionControl, ParticlesFollowTheDiscAreaOfTheWorldScale) {
  struct Case {
    float parentScale, scale;
    int particles;
    float rate;
  } cases[] = {
      {1, 1, 26, 2},     // pi / 4 x 33 = 25.9
      {1, 2, 104, 10},   // 103.7
      {2, 1.5f, 233, 23},  // the parent's scale counts: 3 across, 233.3
      {1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    testing_support::TestWorld w;
    engine::SceneObject* parent = w.Create("Parent");
    parent->transform().SetLocalScale(Vec3(c.parentScale));
    // Inactive until its scale and both components are set, since the emission is worked out from
    // them once the object runs.
    engine::SceneObject* o = w->CreateObjectInactive("Smoke", &parent->transform());
    o->transform().SetLocalScale(Vec3(c.scale));
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    o->AddComponent<game::ParticleEmissionControl>();
    o->SetActive(true);
    w.Step(1);
    EXPECT_EQ(ps->maxParticles, c.particles);
    EXPECT_EQ(ps->rateOverTime, c.rate);
  }
}

TEST(ProjectileMotion, FallsOntoItsTargetAtAConstantSpeedOverTheGround) {
  testing_support::TestWorld w;
  // Position, target and speed must be set before activation, because the arc's gravity is derived
  // from all three.
  engine::SceneObject* o = w->CreateObjectInactive("Shell");
  o->transform().SetPosition({0, 2, 0});
  auto* m = o->AddComponent<game::ProjectileMotion>();
  m->targetPosition = {10, 0, 0};
  m->initialVelocity = 5;  // 2 s over 10 m: gravity -2 x 2 / 4
  o->SetActive(true);
  w.Step(1);
  EXPECT_FLOAT_EQ(m->gravity(), -1);
  // It advances by the fixed step each frame: 100 frames of 0.02 s.
  ASSERT_TRUE(w.StepUntil([&] { return m->isDead(); }, 200));
  // One fixed step covers 5 x 0.02 = 0.1 m, so the tolerance allows for landing a step early or
  // late.
  EXPECT_NEAR(o->transform().position().x, 10, 0.15f);
  EXPECT_NEAR(o->transform().position().z, 0, 1e-4);
  // Once dead, the shell must stay exactly where it landed, hence the exact comparison after five
  // more steps.
  const Vec3 still = o->transform().position();
  w.Step(5);
  EXPECT_EQ(o->transform().position(), still);
}

}  // namespace

namespace {

// Both cases upset the flight time. With no ground distance it is 0 / 5 = 0, and a gravity of -2 x
// height / time squared would divide by zero. With no speed it is 10 / 0, which is infinite.
TEST(ProjectileMotion, ATargetStraightBelowOrNoSpeedLeavesNoInfiniteArc) {
  for (auto [target, speed] : {std::pair{Vec3(0, 0, 0), 5.0f}, std::pair{Vec3(10, 0, 0), 0.0f}}) {
    SCOPED_TRACE(speed);
    testing_support::TestWorld w;
    engine::SceneObject* o = w->CreateObjectInactive("Shell");
    o->transform().SetPosition({0, 2, 0});
    auto* m = o->AddComponent<game::ProjectileMotion>();
    m->targetPosition = target;
    m->initialVelocity = speed;
    o->SetActive(true);
    w.Step(5);
    EXPECT_TRUE(std::isfinite(m->gravity()));
    // The position is checked as well as the gravity, since one NaN or infinity in a step would
    // carry into each later position.
    const Vec3 p = o->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

}  // namespace
