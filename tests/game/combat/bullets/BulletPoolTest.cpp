// Per-shot bullets from the pool: a reused bullet flies as a fresh one, ends once however
// often it is ended, and no query result of a target destroyed earlier in the frame counts.
#include "engine/core/PrefabPool.h"
#include "game/combat/bullets/kinds/BulletJunkWords.h"
#include "game/combat/bullets/BulletM1911.h"
#include "game/combat/bullets/thrown/BulletThrowBase.h"
#include "tests/game/combat/bullets/BulletRange.h"

#include <sstream>

namespace bullet_range {
namespace {

using game::BulletM1911;
using testing_support::HitDummy;

TEST_F(BulletTest, ATargetDestroyedEarlierInTheStepIsNotStruck) {
  HitDummy* first = arena->Target("First", {0, 1, 3}, 1, 0.5f);
  first->destroyOnHit = true;
  // The struck target is destroyed along with its own hit list, so its hits are also logged to a
  // vector the test owns, which can still be read after the steps.
  std::vector<game::HitBoxData> firstHits;
  first->alsoLog = &firstHits;
  HitDummy* behind = arena->Target("Behind", {0, 1, 5}, 1, 0.3f);
  const std::string pistol = Template("BulletM1911", R"("maxLifeTime": 0)");
  BulletData data;
  // A pierce of 2 leaves the bullet that strikes the first target one more strike for the one
  // behind. With 1 it would end at the first, and the count of 2 on the far target could not be
  // reached.
  data.PierceTime = 2;
  // Side by side: both reach the first target in the same physics step.
  Fire<BulletM1911>(pistol, {-0.1f, 1, 0}, {0, 0, 1}, data);
  Fire<BulletM1911>(pistol, {0.1f, 1, 0}, {0, 0, 1}, data);
  tw->Step(60);
  EXPECT_EQ(firstHits.size(), 1u) << "the second bullet's sweep skips the dead collider";
  EXPECT_EQ(behind->hits.size(), 2u) << "neither spent a pierce on it";
}

TEST_F(BulletTest, EndingABulletTwiceParksItOnce) {
  const std::string pistol = Template("BulletM1911", R"("maxLifeTime": 0)");
  auto& pool = tw->world().Service<engine::PrefabPool>();
  auto* b = Fire<BulletM1911>(pistol, {0, 1, 0}, {0, 0, 1});
  b->OnHitDestroy(0.02f);
  b->DestroySelf();
  b->DestroySelf(0.5f);
  // 40 steps are 0.8 s, longer than the 0.5 s of the last request, so a delayed second parking
  // would have happened before the count is taken.
  tw->Step(40);
  EXPECT_EQ(pool.ParkedCount(pistol), 1);
  auto* again = Fire<BulletM1911>(pistol, {0, 1, 0}, {0, 0, 1});
  // A bullet parked twice would be handed out twice, and this shot would get the same pointer as
  // the one before. A second object has to be made instead, hence the created count of 2.
  auto* other = Fire<BulletM1911>(pistol, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(again, b);
  EXPECT_NE(other, b);
  EXPECT_EQ(pool.createdCount(), 2u);
}

TEST_F(BulletTest, AReusedBulletFliesAsAFreshOne) {
  // A flight changes speed, damage, gravity, callback, race car and the hit list.
  HitDummy* target = arena->Target("T", {0, 1, 3}, 1, 0.3f);
  const std::string grenade = Template("BulletThrowBase", R"("startSpeed": 10, "gravity": -1, "IsExplosion": false,
      "maxLifeTime": 0)");
  int callbacks = 0;
  // Speed 40 and damage 9 differ from the template's 10 and the expected 0, so anything left over
  // from this flight shows up in the checks on the next one.
  auto* first = Fire<game::BulletThrowBase>(grenade, {0, 1, 0}, {0, 0, 1}, [] {
    BulletData d;
    d.startSpeed = 40;
    d.damage = 9;
    d.isForceToTarget = true;
    d.targetPoint = {0, 1, 3};
    return d;
  }());
  first->SetHitCallback(game::Callback<>(first, [&] { ++callbacks; }));
  tw->StepSeconds(3);
  ASSERT_EQ(callbacks, 1);
  ASSERT_EQ(target->hits.size(), 1u);
  auto* reused = Fire<game::BulletThrowBase>(grenade, {5, 1, 0}, {0, 0, 1});
  // Must hold before the field checks mean anything: a newly made bullet would pass them without
  // any reset.
  ASSERT_EQ(reused, first);
  EXPECT_FLOAT_EQ(reused->startSpeed, 10);
  EXPECT_FLOAT_EQ(reused->gravity, -1);
  EXPECT_EQ(reused->damage, 0);
  EXPECT_TRUE(reused->hittedGoList().empty());
  EXPECT_FALSE(reused->isHitDestory);
  EXPECT_EQ(reused->transform().parent(), nullptr) << "no longer stuck in the old target";
  tw->StepSeconds(3);
  EXPECT_EQ(callbacks, 1) << "the old callback went with the old flight";
}

// A volley of every straight and thrown kind against a line of dummies and a wall; the hit
// log of one run, as text.
std::string Volley(BulletTest& t, bool pooled) {
  game::BulletPool::SetEnabled(pooled);
  std::vector<HitDummy*> targets;
  for (int i = 0; i < 5; ++i) targets.push_back(t.arena->Target("T" + std::to_string(i), {i * 2.0f - 4, 1, 6}, 2, 0.4f));
  t.arena->Wall({0, 1, 8}, {20, 4, 0.5f});
  t.arena->Wall({0, -0.5f, 4}, {20, 1, 12}, "Ground");
  const std::string pistol = t.Template("BulletM1911", R"("startSpeed": 20, "maxLifeTime": 2)");
  const std::string junk = t.Template("BulletJunkWords", R"("maxLifeTime": 2, "mBullets": [{"ref": "V"}])",
                                      R"({"name": "V", "active": false})");
  const std::string ring = t.Template("BulletLaserRing", R"("startSpeed": 15, "maxLifeTime": 2)");
  const std::string grenade = t.Template("BulletThrowBase", R"("startSpeed": 12, "maxLifeTime": 3)", "", true);
  const std::string can = t.Template("BulletShoumaiji", R"("startSpeed": 12, "maxLifeTime": 3, "isExplosion": true)");
  const std::string kinds[] = {pistol, junk, ring, grenade, can};
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 6 == 0) {
      const std::string& kind = kinds[(frame / 6) % 5];
      // The lane moves on after 30 frames, once all five kinds have been fired down it. Frame 36,
      // for example, fires kind 1 (junk) at x = -2. Over 300 frames that is 50 shots, each kind
      // twice in each lane.
      const float x = ((frame / 30) % 5) * 2.0f - 4;
      BulletData d;
      d.damage = 1 + frame % 4;
      d.PierceTime = frame % 3;
      d.explosionRadius = 1.5f;
      d.explosionDamage = 3;
      d.isForceToTarget = kind == grenade;
      d.targetPoint = {x, 0, 6};
      t.Fire(kind, {x, 1, 0}, {0, 0, 1}, d);
    }
    t.tw->Step(1);
  }
  // The longest life given above is 3 s, so 4 s of stepping lets even the last shot end before the
  // survivors are counted.
  t.tw->StepSeconds(4);
  std::ostringstream log;
  for (HitDummy* d : targets)
    for (auto& h : d->hits) log << d->object().name() << ":" << h.dmg << ":" << static_cast<int>(h.damageType) << " ";
  log << "| left " << t.tw->world().FindObjectsOfType<game::BulletBase>().size();
  return log.str();
}

TEST_F(BulletTest, PoolOnAndOffGiveTheSameHitLog) {
  const std::string on = Volley(*this, true);
  // Template numbers its paths from 1, so this is the pistol, the first template Volley makes. The
  // pool belongs to the world and has to be asked before that world is dropped.
  EXPECT_GT(tw->world().Service<engine::PrefabPool>().ParkedCount("Test/Bullet1"), 0);
  harness.NewRun();  // drop the world before the next
  tw.reset();
  SetUp();
  const std::string off = Volley(*this, false);
  EXPECT_EQ(on, off);
  // Two empty logs would also be equal, so the log must show hits in both outer lanes. As damage
  // is followed by a colon, ":3 " can match only the last field, the damage type.
  for (const char* struck : {"T0:", "T4:", ":3 "}) EXPECT_NE(on.find(struck), std::string::npos) << struck;
  EXPECT_NE(on.find("| left 0"), std::string::npos) << "every bullet ended";
}

}  // namespace
}  // namespace bullet_range
