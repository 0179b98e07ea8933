// Waves expand entry by entry, in order, and a template reads its waves by field.
#include "game/enemies/OneWaveEnemy.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::EnemyData;
using game::EnemySpawnData;
using game::OneWaveEnemy;

// Joining path and level into one string lets a single comparison check order, repeats and level
// together.
std::vector<std::string> Paths(const std::vector<EnemyData>& list) {
  std::vector<std::string> out;
  for (const EnemyData& d : list) out.push_back(d.enemy.path + ":" + std::to_string(d.level));
  return out;
}

TEST(OneWaveEnemy, EntriesRepeatByCountInOrderAndEmptyCountsGiveNothing) {
  // A appears twice, and D once with its own level 5. A count of 0 and a negative count both add
  // nothing and do not stop the entries after them.
  OneWaveEnemy wave{{{{"A"}, 1, 2}, {{"B"}, 3, 0}, {{"C"}, 2, -1}, {{"D"}, 5, 1}}};
  EXPECT_EQ(Paths(wave.Expand()), (std::vector<std::string>{"A:1", "A:1", "D:5"}));
  EXPECT_TRUE((OneWaveEnemy{{{{"B"}, 3, 0}}}.Expand().empty()));
}

TEST(OneWaveEnemy, PickAndExpandDrawsEveryWaveAndNothingFromNoWaves) {
  testing_support::TestWorld run;
  EXPECT_TRUE(OneWaveEnemy::PickAndExpand({}).empty());
  const std::vector<OneWaveEnemy> waves = {OneWaveEnemy{{{{"A"}, 1, 1}}}, OneWaveEnemy{{{{"B"}, 1, 2}}}};
  std::set<size_t> sizes;
  // The two waves expand to different sizes, so the size tells which one was drawn. Fifty draws
  // make it practically certain that both turn up.
  for (int i = 0; i < 50; ++i) sizes.insert(OneWaveEnemy::PickAndExpand(waves).size());
  EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
}

}  // namespace
