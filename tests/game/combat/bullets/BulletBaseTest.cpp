// Launch, life timer, the physics-step protocol and the shared direct-hit rules.
#include "engine/core/Layers.h"
#include "game/combat/bullets/kinds/BulletLaserRing.h"
#include "game/combat/bullets/BulletM1911.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "tests/game/combat/bullets/BulletRange.h"

namespace bullet_range {
namespace {

using game::BulletM1911;

TEST_F(BulletTest, LaunchSpeedMaskAndSide) {
  // A life time of 0 means no limit, so the timer plays no part in this test.
  const std::string pistol = Template("BulletM1911", R"("startSpeed": 10, "maxLifeTime": 0)");
  // A data speed of 0 falls back on the template's 10, while a positive one replaces it: 25 flies
  // at 25. The mask depends on the side alone.
  struct Case {
    float dataSpeed;
    UserType side;
    float flies;
    uint32_t mask;
  } cases[] = {
      {0, UserType::Player, 10, engine::Layers::GetMask("Enemy", "Wall", "Ground", "Breakable")},
      {25, UserType::Player, 25, engine::Layers::GetMask("Enemy", "Wall", "Ground", "Breakable")},
      {0, UserType::Enemy, 10, engine::Layers::GetMask("Player", "Wall", "Ground", "Breakable")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataSpeed);
    BulletData data;
    data.startSpeed = c.dataSpeed;
    data.ActiveLayerMask = 0xFFFFFFFFu;  // whatever the weapon puts there
    auto* b = Fire<BulletM1911>(pistol, {0, 1, 0}, {0, 0, 1}, data, c.side);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->startSpeed, c.flies);
    EXPECT_NEAR(glm::length(b->startVelocity), c.flies, 1e-4f);
    // The mask filled with ones above must be gone from both places, the bullet and its own copy
    // of the data.
    EXPECT_EQ(b->ActiveLayerMask(), c.mask);
    EXPECT_EQ(b->mBulletData.ActiveLayerMask, c.mask);
    tw->Step(1);
    // One physics step lasts 0.02 s, so a speed of 10 moves the bullet 0.2 and a speed of 25 moves
    // it 0.5.
    EXPECT_NEAR(b->transform().position().z, c.flies * 0.02f, 1e-4f);
    b->DestroySelf();
  }
}

TEST_F(BulletTest, LaunchFeedbackPlaysOnThePlayersSideOnly) {
  const std::string pistol = Template("BulletM1911", R"("flyFeedbacks": {"ref": "Fly"})",
                                      R"({"name": "Fly", "components": [{"type": "FeedbackPlayer"}]})");
  // The enemy's shot goes first, while the list is still empty; the single entry found later can
  // then come only from the player's shot.
  Fire(pistol, {0, 1, 0}, {0, 0, 1}, {}, UserType::Enemy);
  EXPECT_TRUE(game::FeedbackPlayer::Played().empty());
  Fire(pistol, {0, 1, 0}, {0, 0, 1}, {}, UserType::Player);
  ASSERT_EQ(game::FeedbackPlayer::Played().size(), 1u);
  EXPECT_EQ(game::FeedbackPlayer::Played()[0].player, "Fly");
}

TEST_F(BulletTest, LifeTimerCountsScaledTimeAndStopsAtScaleZero) {
  auto* forever = Fire(Template("BulletM1911", R"("maxLifeTime": 0)"), {0, 1, 0}, {0, 0, 1});
  auto* fiveSeconds = Fire(Template("BulletM1911", R"("maxLifeTime": 5)"), {0, 1, 0}, {1, 0, 0});
  // Just short of the five seconds. The time at scale 0 must add nothing, so the 0.2 s after it
  // bring the age to 5.1 and end the bullet.
  tw->StepSeconds(4.9);
  EXPECT_TRUE(Alive(fiveSeconds));
  game::QuindleUtils::TimeScale(0);
  const Vec3 frozenAt = fiveSeconds->transform().position();
  tw->StepSeconds(10);
  EXPECT_TRUE(Alive(fiveSeconds)) << "paused: no flight, no ageing";
  EXPECT_EQ(fiveSeconds->transform().position(), frozenAt);
  // The scale has to be back at 1, or the remaining tenth of a second would never run out.
  game::QuindleUtils::TimeScale(1);
  tw->StepSeconds(0.2);
  EXPECT_FALSE(Alive(fiveSeconds)) << "gone 5 s after launch, in flight";
  tw->StepSeconds(20);
  EXPECT_TRUE(Alive(forever));
}

TEST_F(BulletTest, ASweepStartingInsideATargetHitsItAtTheBullet) {
  auto* target = arena->Target("T", {0, 1, 0}, 1, 1.0f);
  auto* b = Fire<BulletM1911>(Template("BulletM1911"), {0, 1, 0.2f}, {0, 0, 1});
  tw->Step(1);  // moves to z 0.4, still inside; the sweep starts there
  ASSERT_EQ(target->hits.size(), 1u);
  const game::HitBoxData& hit = target->hits[0];
  // A sweep that begins inside a collider has no surface point to report, so the bullet's position
  // stands in for it, and the flight direction for the missing normal.
  EXPECT_NEAR(hit.hitPoint.z, 0.4f, 1e-4f) << "the bullet's own position";
  EXPECT_NEAR(hit.direction.z, 1, 1e-4f) << "along the flight";
  EXPECT_EQ(hit.damageType, game::DamageType::Bullet);
  EXPECT_EQ(Count("BodyFx"), 1);
  EXPECT_TRUE(b->isHitDestory);
}

TEST_F(BulletTest, TheMuzzleToFirstStepStretchIsNeverSwept) {
  // 0.2 m per step at 10 m/s: a small target 0.1 m ahead lies behind the first sweep.
  auto* passed = arena->Target("Passed", {0, 1, 0.1f}, 1, 0.05f);
  // At 0.2 m a step it takes about five steps to get here, and ten are run. This hit shows that
  // the bullet was sweeping properly when it missed the nearer target.
  auto* ahead = arena->Target("Ahead", {0, 1, 1.0f}, 1, 0.05f);
  Fire(Template("BulletM1911", R"("startSpeed": 10)"), {0, 1, 0}, {0, 0, 1});
  tw->Step(10);
  EXPECT_TRUE(passed->hits.empty());
  EXPECT_EQ(ahead->hits.size(), 1u);
}

TEST_F(BulletTest, ATargetIsDamagedOncePerBulletAcrossSweeps) {
  // A player's laser ring passes through actors: a deep target with two colliders is inside
  // its sweeps for several steps.
  auto* deep = arena->Target("Deep", {0, 1, 2}, 2, 0.8f);
  auto* ring = Fire<game::BulletLaserRing>(Template("BulletLaserRing", R"("startSpeed": 10, "maxLifeTime": 3)"),
                                            {0, 1, 0}, {0, 0, 1});
  // Forty steps cover 8 m, so the ring goes in at one side of the target and well out at the
  // other.
  tw->Step(40);
  EXPECT_EQ(deep->hits.size(), 1u);
  // The list holds the target once, not once for each of its colliders, and that is what keeps
  // later sweeps from hurting it again.
  EXPECT_EQ(ring->hittedGoList().size(), 1u);
}

}  // namespace
}  // namespace bullet_range
