// The weapon range, headless: each stand-in body fights its dummy with its weapon family for
// a few seconds, and every dummy takes the kind of hit its family deals.
#include "engine/core/World.h"
#include "game/combat/bullets/BulletRangeDemo.h"
#include "game/combat/bullets/RangeDummy.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using game::DamageType;

TEST(WeaponRangeScene, EveryBodyLandsItsFamilysHits) {
  testing_support::GameHarness game;
  auto tw = game.NewRun();
  tw->LoadScene("WeaponRange");
  // Hits pile up in each dummy while the scene runs, so one read after eight simulated seconds
  // sees them all.
  tw->StepSeconds(8);
  auto* range = tw->world().FindObjectOfType<game::BulletRangeDemo>();
  ASSERT_NE(range, nullptr);
  std::map<std::string, std::set<DamageType>> kinds;
  std::map<std::string, int> hits;
  for (auto& ref : range->dummies) {
    game::RangeDummy* d = ref.Get();
    ASSERT_NE(d, nullptr);
    // The dummy's parent object names the lane, and that name has to match a key of the table
    // below.
    const std::string lane = d->transform().parent()->object().name();
    hits[lane] = static_cast<int>(d->hits.size());
    for (const auto& h : d->hits) kinds[lane].insert(h.damageType);
  }
  const std::map<std::string, std::set<DamageType>> want = {
      {"Club", {DamageType::Melee}},
      {"Jump", {DamageType::Melee, DamageType::Explosion}},
      {"Keys", {DamageType::Melee, DamageType::Bullet}},
      {"Pistol", {DamageType::Bullet}},
      {"Shotgun", {DamageType::Bullet}},
      {"Volley", {DamageType::Bullet}},
      {"Cannon", {DamageType::Explosion}},
      {"Stream", {DamageType::None}},
      {"Throw", {DamageType::Explosion, DamageType::Fire}},
  };
  // Only the listed kinds are demanded, so an extra kind in a lane passes. A lane absent from the
  // scene reads as 0 hits and fails.
  for (const auto& [lane, types] : want) {
    SCOPED_TRACE(lane);
    // One lucky hit is not enough: at least two must land.
    EXPECT_GT(hits[lane], 1);
    // None is looked up like the other kinds, so Stream needs a recorded hit whose type is None.
    for (DamageType t : types) EXPECT_TRUE(kinds[lane].count(t)) << static_cast<int>(t);
  }
}

}  // namespace
