// The bullet range, headless: every bullet kind fires from its lane for 10 s at dummies, walls,
// a building and the fragments of a broken one. Each lane lands the hits of its kind, the run
// logs the same hits with the bullet pool on and off, and once the launchers stop no bullet
// is left in the scene.
#include "engine/core/PrefabPool.h"
#include "engine/core/World.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/bullets/BulletRangeDemo.h"
#include "game/combat/bullets/RangeDummy.h"
#include "tests/support/combat/CombatFakes.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using game::DamageType;

struct RangeRun {
  std::string log;                                   // every hit, in order, per dummy
  std::map<std::string, std::set<DamageType>> kinds;  // lane -> damage types it landed
  int buildingBreaks = 0, shatterHits = 0, shots = 0, bulletsLeft = -1;
};

RangeRun RunRange(testing_support::GameHarness& game, bool pooled) {
  auto tw = game.NewRun();
  tw->LoadScene("BulletRange");
  game::BulletPool::SetEnabled(pooled);
  engine::World& w = tw->world();
  auto* building = w.Find("Lane17/Breakable")->AddComponent<testing_support::FakeBuilding>();
  building->easyBreak = true;
  std::vector<testing_support::FakeShatterPart*> fragments;
  for (int k = 0; k < 3; ++k)
    fragments.push_back(w.Find("Lane05/Fragment" + std::to_string(k))->AddComponent<testing_support::FakeShatterPart>());
  auto* range = w.FindObjectOfType<game::BulletRangeDemo>();
  tw->StepSeconds(10);
  range->running = false;
  tw->StepSeconds(12);  // the longest end: a loose can rolls for 8 s

  RangeRun r;
  std::ostringstream log;
  for (auto& ref : range->dummies) {
    game::RangeDummy* d = ref.Get();
    const std::string lane = d->transform().parent()->object().name();
    for (const game::HitBoxData& h : d->hits) {
      log << lane << "/" << d->object().name() << ":" << h.dmg << ":" << static_cast<int>(h.damageType) << " ";
      r.kinds[lane].insert(h.damageType);
    }
  }
  r.log = log.str();
  r.buildingBreaks = building->partCalls;
  for (auto* f : fragments) r.shatterHits += static_cast<int>(f->calls.size());
  r.shots = range->shots();
  r.bulletsLeft = 0;
  for (auto* b : w.FindObjectsOfType<game::BulletBase>())
    if (!dynamic_cast<game::BulletContinueBase*>(b)) ++r.bulletsLeft;
  return r;
}

TEST(BulletRangeScenario, EveryKindLandsItsHitsAndNothingIsLeft) {
  testing_support::GameHarness game;
  const RangeRun pooled = RunRange(game, true);
  struct Lane {
    const char* name;
    std::set<DamageType> kinds;
  } expected[] = {
      {"Lane00", {DamageType::Bullet}},                            // pistol, piercing
      {"Lane01", {DamageType::Bullet}},                            // homing pistol
      {"Lane02", {DamageType::Bullet}},                            // keys
      {"Lane03", {DamageType::Bullet}},                            // junk words
      {"Lane04", {DamageType::Bullet}},                            // laser ring
      {"Lane05", {DamageType::Explosion}},                         // grenade
      {"Lane06", {DamageType::Explosion, DamageType::Fire}},       // molotov and its fire
      {"Lane07", {DamageType::Explosion, DamageType::Poison}},     // poison bottle and its pool
      {"Lane08", {DamageType::Bullet}},                            // dart, stuck
      {"Lane09", {DamageType::Bullet, DamageType::Dot}},           // dagger and bleeding
      {"Lane10", {DamageType::Explosion}},                         // shell
      {"Lane11", {DamageType::Bullet}},                            // can
      {"Lane12", {DamageType::Bullet}},                            // exploding can
      {"Lane13", {DamageType::None}},                              // fire stream
      {"Lane14", {DamageType::None}},                              // water stream
      {"Lane15", {DamageType::None}},                              // poison stream
      {"Lane16", {DamageType::Bullet}},                            // an enemy's pistol at the player
  };
  for (const Lane& l : expected) {
    SCOPED_TRACE(l.name);
    auto it = pooled.kinds.find(l.name);
    ASSERT_NE(it, pooled.kinds.end()) << "the lane struck nothing";
    EXPECT_EQ(it->second, l.kinds);
  }
  EXPECT_GT(pooled.buildingBreaks, 0) << "the pistol broke the easy-break building";
  EXPECT_GT(pooled.shatterHits, 0) << "the grenade's splash reached the fragments";
  EXPECT_GT(pooled.shots, 200);
  EXPECT_EQ(pooled.bulletsLeft, 0);

  const RangeRun fresh = RunRange(game, false);
  EXPECT_EQ(fresh.shots, pooled.shots);
  EXPECT_EQ(fresh.log, pooled.log) << "a reused bullet behaves as a fresh one";
  EXPECT_EQ(fresh.buildingBreaks, pooled.buildingBreaks);
  EXPECT_EQ(fresh.shatterHits, pooled.shatterHits);
  EXPECT_EQ(fresh.bulletsLeft, 0);
}

}  // namespace
