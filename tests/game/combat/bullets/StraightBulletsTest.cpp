// The straight kinds: the pistol bullet (pierce, homing, the race rule), the junk-word bullet
// and the laser ring, against dummies, a wall and a fake building.
#include "game/combat/bullets/kinds/BulletJunkWords.h"
#include "game/combat/bullets/kinds/BulletLaserRing.h"
#include "game/combat/bullets/BulletM1911.h"
#include "game/data/save/GameData.h"
#include "tests/game/combat/bullets/BulletRange.h"

namespace bullet_range {
namespace {

using game::BulletM1911;
using testing_support::HitDummy;

// Each key is a time in seconds and a value. An empty list is allowed and gives a curve without
// keys.
std::shared_ptr<const game::ValueCurve> Curve(std::vector<game::ValueCurve::Key> keys) {
  auto c = std::make_shared<game::ValueCurve>();
  c->keys = std::move(keys);
  return c;
}

TEST_F(BulletTest, PistolPierceCountAndWalls) {
  struct Case {
    const char* what;
    int pierce;
    bool wall;
    int damaged;
  } cases[] = {
      {"pierce 3 through a line of four", 3, false, 3},
      {"pierce 0 ends at the first", 0, false, 1},
      {"pierce 1 ends at the first", 1, false, 1},
      {"a wall ends any count", 10, true, 2},
  };
  const std::string pistol = Template("BulletM1911", R"("startSpeed": 10, "maxLifeTime": 0)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    std::vector<HitDummy*> line;
    // The targets stand at z = 2, 3.5, 5 and 6.5. The wall at 4.25 lies between the second and the
    // third, so a bullet with ten pierces still damages only two.
    for (int i = 0; i < 4; ++i) line.push_back(arena->Target("E" + std::to_string(i), {0, 1, 2.0f + i * 1.5f}, 1, 0.2f));
    if (c.wall) arena->Wall({0, 1, 4.25f}, {3, 3, 0.2f});
    BulletData data;
    data.PierceTime = c.pierce;
    auto* b = Fire<BulletM1911>(pistol, {0, 1, 0}, {0, 0, 1}, data);
    // 80 steps at speed 10 would cover 16 units, far beyond the last target, so a low count cannot
    // come from stopping too early.
    tw->Step(80);
    int damaged = 0;
    for (HitDummy* e : line) damaged += static_cast<int>(e->hits.size());
    EXPECT_EQ(damaged, c.damaged);
    // The sum alone could hide one target struck twice and another missed, so each is also held to
    // a single hit.
    for (HitDummy* e : line) EXPECT_LE(e->hits.size(), 1u);
    EXPECT_FALSE(Alive(b));
    EXPECT_EQ(Count("WallFx"), c.wall ? 1 : 0);
  }
}

TEST_F(BulletTest, PistolEndsWhereItStruck) {
  arena->Target("E", {0, 1, 3}, 1, 0.2f);
  auto* b = Fire<BulletM1911>(Template("BulletM1911"), {0, 1, 0}, {0, 0, 1});
  // Stops in the very step of the hit. The bullet stays for one step more, and only in that gap
  // can its resting place be read.
  tw->StepUntil([&] { return b->isHitDestory; }, 100);
  // The target's near side is at 3 - 0.2 = 2.8.
  EXPECT_NEAR(b->transform().position().z, 2.8f, 0.03f) << "moved to the hit point";
  EXPECT_TRUE(Alive(b));
  tw->Step(1);
  EXPECT_FALSE(Alive(b)) << "0.02 s after the hit";
}

TEST_F(BulletTest, HomingTurnsOnTheGroundPlaneAndNeverStraightBackToTheLastHit) {
  // A ahead, B to the right and behind A.
  HitDummy* a = arena->Target("A", {0, 1, 3}, 1, 0.3f);
  HitDummy* b = arena->Target("B", {3, 1, 5}, 1, 0.3f);
  auto* container = arena->Container({a, b});
  BulletData data;
  data.IsFollow = true;
  // Striking A uses one of the two, which leaves one for B. With 1 the bullet would end at A and
  // never turn.
  data.PierceTime = 2;
  data.followCurve = Curve({{0, 0}, {0.02f, 0}, {0.04f, 1}});  // nothing at first, then hard
  auto* bullet = Fire<BulletM1911>(Template("BulletM1911", R"("maxLifeTime": 0)"), {0, 1, 0}, {0, 0, 1}, data);
  tw->Step(1);
  // The target is chosen in the first step even though the curve is still at 0. The curve limits
  // only the turning, not the search.
  EXPECT_EQ(bullet->followTarget.Get(), &a->transform());
  EXPECT_NEAR(bullet->transform().forward().x, 0, 1e-5f) << "a curve at 0 flies its first step straight";
  tw->StepUntil([&] { return !a->hits.empty(); }, 100);
  EXPECT_EQ(bullet->lastHit.Get(), a);
  // The strike clears the target in the same step, so the next step has to search again. A is then
  // still the nearer enemy, and only the rule on the last hit makes the search return B.
  EXPECT_EQ(bullet->followTarget.Get(), nullptr);
  tw->Step(1);
  EXPECT_EQ(bullet->followTarget.Get(), &b->transform()) << "the scan skips the enemy struck last";
  EXPECT_TRUE(tw->StepUntil([&] { return !b->hits.empty(); }, 200));
  EXPECT_EQ(a->hits.size(), 1u);
  EXPECT_NEAR(bullet->transform().forward().y, 0, 1e-4f) << "homing never aims up or down";
  EXPECT_GT(container->nearestQueries, 0);
}

TEST_F(BulletTest, HomingWithoutAContainerFindsNothing) {
  BulletData data;
  data.IsFollow = true;
  data.followCurve = Curve({});
  auto* bullet = Fire<BulletM1911>(Template("BulletM1911", R"("maxLifeTime": 0)"), {0, 1, 0}, {0, 0, 1}, data);
  tw->Step(20);
  EXPECT_EQ(bullet->followTarget.Get(), nullptr);
  // 20 steps are 0.4 s, and z = 4 means a speed of 10, which the template leaves at its default.
  // The bullet flew straight on, and a maxLifeTime of 0 did not end it.
  EXPECT_NEAR(bullet->transform().position().z, 4, 1e-3f);
}

TEST_F(BulletTest, RaceBulletsScoreOnceAndDeal999999) {
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  auto* car = tw->Create("Car")->AddComponent<testing_support::FakeRacePlayer>();
  HitDummy* target = arena->Target("Scoring", {0, 1, 3}, 1, 0.3f);
  target->object().AddComponent<testing_support::FakeRaceScore>()->score = 25;
  HitDummy* plain = arena->Target("Plain", {5, 1, 3}, 1, 0.3f);
  const std::string pistol = Template("BulletM1911");
  auto fire = [&](Vec3 from, bool withCar) {
    BulletData data;
    data.damage = 7;
    auto* b = Fire<BulletM1911>(pistol, from, {0, 0, 1}, data);
    // Set between launch and the first step, so that the bullet knows its car before it can
    // strike.
    if (withCar) b->_racePlayer = car;
    // 0.6 s of flight is enough to reach z = 3, so each shot has struck before the next is fired.
    tw->Step(30);
  };
  fire({0, 1, 0}, true);
  tw->Step(1);  // the marker is gone at the frame's end
  fire({0, 1, 0}, true);
  fire({5, 1, 0}, false);
  ASSERT_EQ(target->hits.size(), 2u);
  EXPECT_EQ(target->hits[0].dmg, 999999);
  EXPECT_EQ(target->hits[1].dmg, 999999) << "no score left, the damage stays";
  // Two hits but one strike: the score is taken once, while the race damage applies to both.
  ASSERT_EQ(car->strikes.size(), 1u);
  EXPECT_EQ(car->strikes[0].type, game::IRacePlayer::StrikeType::Enemy);
  EXPECT_EQ(car->strikes[0].score, 25);
  EXPECT_TRUE(car->strikes[0].withPoint);
  ASSERT_EQ(plain->hits.size(), 1u);
  EXPECT_EQ(plain->hits[0].dmg, 7) << "a bullet without a race car deals its damage";
}

TEST_F(BulletTest, JunkWordsPushNothingAndEndOnTheFirstResult) {
  const std::string junk = Template("BulletJunkWords", R"("maxLifeTime": 0, "mBullets": [{"ref": "Can"}, {"ref": "Word"}])",
                                    R"({"name": "Can", "active": false}, {"name": "Word", "active": false})");
  HitDummy* target = arena->Target("E", {0, 1, 4}, 1, 0.3f);
  BulletData data;
  // Knockback, shake and the small weapon flag are all set here, so the zeros and the false found
  // in the hit below show that this kind drops them. The damage of 5 is passed on.
  data.damage = 5;
  data.knockBack = 2;
  data.screenShake = 1;
  data.isSmallWeapon = true;
  auto* b = Fire<game::BulletJunkWords>(junk, {0, 1, 0}, {0, 0, 1}, data);
  // The speed is picked at launch from 10 to 30, so the test can check only the range. Even the
  // slowest covers 6 units in the 0.6 s below, enough to reach the target at z = 4.
  EXPECT_GE(b->startSpeed, 10);
  EXPECT_LE(b->startSpeed, 30);
  ASSERT_NE(b->mColaTrans.Get(), nullptr);
  EXPECT_TRUE(b->mColaTrans->object().activeSelf());
  // One of the two inactive visuals has been switched on, and it starts at scale 0, before any
  // step has run.
  EXPECT_EQ(b->mColaTrans->localScale(), Vec3(0));
  tw->StepSeconds(0.6);
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_EQ(target->hits[0].dmg, 5);
  EXPECT_EQ(target->hits[0].hitBackDistance, 0);
  EXPECT_EQ(target->hits[0].screenShake, 0);
  EXPECT_FALSE(target->hits[0].isSmallWeapon);
  EXPECT_FALSE(Alive(b));

  // No visuals at all: it flies without one.
  auto* bare = Fire<game::BulletJunkWords>(Template("BulletJunkWords"), {5, 1, 0}, {0, 0, 1});
  EXPECT_EQ(bare->mColaTrans.Get(), nullptr);
  tw->Step(5);
  EXPECT_TRUE(Alive(bare));
}

TEST_F(BulletTest, DirectHitsOnABreakableBuilding) {
  struct Case {
    const char* type;
    bool easyBreak;
    int breaks;
  } cases[] = {
      {"BulletM1911", true, 1},      {"BulletLaserRing", true, 1}, {"BulletThrowBase", true, 1},
      {"BulletJunkWords", true, 0},  {"BulletM1911", false, 0},    {"BulletThrowBase", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.easyBreak ? " easy" : " solid"));
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    auto* building = arena->Building({0, 1, 3}, {3, 3, 0.5f}, c.easyBreak);
    const bool thrown = std::string(c.type) == "BulletThrowBase";
    // Thrown bullets get no gravity, so they reach the wall level, and no explosion, so that only
    // the direct hit can break it.
    Fire(Template(c.type, thrown ? R"("IsExplosion": false, "gravity": 0)" : R"("maxLifeTime": 3)"), {0, 1, 0},
         {0, 0, 1});
    tw->Step(60);
    EXPECT_EQ(building->partCalls, c.breaks);
    // The wall effect appears whether or not the building breaks, so the two are checked apart.
    EXPECT_EQ(Count("WallFx"), 1);
    EXPECT_TRUE(building->rayBreaks.empty());
  }
}

TEST_F(BulletTest, LaserRingsPassThroughEnemiesAndEndOnWalls) {
  const std::string ring = "Test/Ring";
  AddPrefab(ring, R"({"name": "Ring", "components": [{"type": "BulletLaserRing", "startSpeed": 10, "maxLifeTime": 5,
      "mFromPlayerLayerMask": ["Enemy", "Wall"], "mFromEnemyLayerMask": ["Player", "Wall"],
      "mEffectHitWall": "Test/WallFx", "ringEffect": {"ref": "Fx"}}],
      "children": [{"name": "Fx", "components": [{"type": "ParticleSystem"}]}]})");
  std::vector<HitDummy*> line;
  // Enemies at z = 2, 3 and 4 stand before the wall, whose face is at 5.9. No pierce count is set,
  // and the ring still passes all three.
  for (int i = 0; i < 3; ++i) line.push_back(arena->Target("E" + std::to_string(i), {0, 1, 2.0f + i}, 1, 0.2f));
  arena->Wall({0, 1, 6}, {3, 3, 0.2f});
  BulletData data;
  data.knockBack = 1.5f;
  // Launched tilted down: it is laid level.
  auto* b = Fire<game::BulletLaserRing>(ring, {0, 1, 0}, glm::normalize(Vec3(0, -0.3f, 1)), data);
  EXPECT_NEAR(b->transform().forward().y, 0, 1e-5f);
  tw->StepUntil([&] { return b->isHitDestory; }, 200);
  for (HitDummy* e : line) {
    ASSERT_EQ(e->hits.size(), 1u);
    EXPECT_FLOAT_EQ(e->hits[0].hitBackDistance, 1.5f);
  }
  EXPECT_NEAR(b->transform().position().z, 5.9f, 0.05f);
  // The effect stops as soon as the ring ends, while the object stays for another 0.5 s. The next
  // steps check it on both sides of that limit, at 0.46 s and at 0.52 s.
  EXPECT_FALSE(b->ringEffect->isPlaying());
  tw->StepSeconds(0.46);
  EXPECT_TRUE(Alive(b));
  tw->StepSeconds(0.06);
  EXPECT_FALSE(Alive(b)) << "0.5 s after it ended";

  // An enemy's ring ends on the player.
  HitDummy* player = arena->Target("Player", {10, 1, 2}, 1, 0.3f, "Player");
  // Fired by the enemy side, the same prefab uses its other mask, the one with Player in it. Lane
  // x = 10 keeps the shot clear of the enemies and the wall above.
  auto* enemyRing = Fire<game::BulletLaserRing>(ring, {10, 1, 0}, {0, 0, 1}, {}, UserType::Enemy);
  tw->Step(30);
  EXPECT_EQ(player->hits.size(), 1u);
  EXPECT_TRUE(enemyRing->isHitDestory);
  // Without an end the ring would be at about z = 6 after these 30 steps, so a place short of 2
  // shows that it stopped at the player.
  EXPECT_LT(enemyRing->transform().position().z, 2);
}

}  // namespace
}  // namespace bullet_range

namespace bullet_range {
namespace {

TEST_F(BulletTest, WallEffectsOfOneSweep) {
  // Two thin walls inside one sweep: the pistol marks each where it struck; the junk word
  // marks the first there and the second at itself.
  struct Case {
    const char* type;
    int atWalls, atBullet;
  } cases[] = {{"BulletM1911", 2, 0}, {"BulletJunkWords", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    arena->Wall({0, 1, 1.05f}, {2, 2, 0.02f});  // both inside the second step's sweep
    // The near faces lie at z = 1.04 and 1.11, only 0.07 apart, while a step at speed 10 covers
    // 0.2, so one sweep can find both.
    arena->Wall({0, 1, 1.12f}, {2, 2, 0.02f});
    auto* b = Fire(Template(c.type, R"("startSpeed": 10, "maxLifeTime": 0)"), {0, 1, 0.6f}, {0, 0, 1});
    // Launching a junk word replaces the template's speed with a random one. It is set back to 10
    // so that both kinds sweep the same stretch.
    if (auto* junk = dynamic_cast<game::BulletJunkWords*>(b)) junk->startSpeed = 10;
    tw->Step(3);
    int atWalls = 0, atBullet = 0;
    tw->world().ForEachObject([&](engine::SceneObject& o) {
      if (o.name() != "WallFx" || o.destroyed()) return;
      const float z = o.transform().position().z;
      // An effect within 0.01 of either near face counts as placed at the wall. The faces are far
      // enough apart for that margin, and an effect anywhere else counts as placed at the bullet.
      if (std::abs(z - 1.04f) < 0.01f || std::abs(z - 1.11f) < 0.01f) ++atWalls;
      else ++atBullet;
    });
    EXPECT_EQ(atWalls, c.atWalls);
    EXPECT_EQ(atBullet, c.atBullet);
  }
}

}  // namespace
}  // namespace bullet_range
