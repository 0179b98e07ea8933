/*
 * Computes the farm's tuning tables from level formulas and writes them as one JSON file. SlimeRow
 * and EggWeights each build one entry, and GenerateFarmConfig runs them over the levels and adds
 * hatch times and building upgrades.
 */
#include "tools/contentgen/FarmContent.h"

#include <algorithm>
#include <map>

namespace contentgen {
namespace {

constexpr int kMaxSlimeLevel = 20;
constexpr int kStartMergeLevel = 4;

// Amounts start low again at each change of type: level 9 pays 45 Coin, 10 pays 2 Diamond, 15 pays
// 7 Diamond and 16 pays 2 Card.
Json SlimeRow(int level) {
  const char* type = level < 10 ? "Coin" : level <= 15 ? "Diamond" : "Card";
  const int weight = level < 10 ? 30 : level <= 15 ? 20 : 15;
  const int count = level < 10 ? 5 * level : level <= 15 ? level - 8 : level - 14;
  // The price doubles per level, to 26214400 at level 20. Level 26 is the last whose price fits a
  // 32-bit int.
  return Json{{"slimeLevel", level},
              {"resType", type},
              {"weight", weight},
              {"baseCount", count},
              {"buySlimePrice", 50 * (1 << (level - 1))}};
}

Json EggWeights(int top) {
  // Lower levels first; where T-3 and T-2 both fall to level 1 their weights add up.
  std::map<int, int> weights;
  const int offsets[] = {3, 2, 1};
  const int w[] = {5, 3, 2};
  // Top 4 gives levels 1, 2, 3 at 5, 3, 2; top 3 would give level 1 at 8 and level 2 at 2.
  for (int i = 0; i < 3; ++i) weights[std::max(1, top - offsets[i])] += w[i];
  Json list = Json::array();
  for (const auto& [egg, weight] : weights) list.push_back(Json{{"eggLevel", egg}, {"weight", weight}});
  return list;
}

}  // namespace

void GenerateFarmConfig() {
  Json slimes = Json::array();
  for (int l = 1; l <= kMaxSlimeLevel; ++l) slimes.push_back(SlimeRow(l));
  Json eggs = Json::array();
  // Stops one below the maximum, as even top level 20 draws eggs only up to 19.
  for (int l = 1; l < kMaxSlimeLevel; ++l) eggs.push_back(Json{{"eggLevel", l}, {"bornTime", 600 * std::max(1, l - 2)}});
  Json tops = Json::array();
  for (int t = kStartMergeLevel; t <= kMaxSlimeLevel; ++t)
    tops.push_back(Json{{"topLevel", t}, {"bornEggWeightList", EggWeights(t)}});
  const int needLevel[] = {0, 3, 6, 9, 12};
  const int needCard[] = {0, 10, 30, 60, 100};
  const int maxBuy[] = {1, 2, 4, 6, 8};
  Json buildings = Json::array();
  for (int b = 0; b < 5; ++b)
    buildings.push_back(Json{{"buildLevel", b + 1},
                             {"buildSkinNo", b + 1},
                             {"needMergeLevel", needLevel[b]},
                             {"needCard", needCard[b]},
                             {"maxSlimeLevel", maxBuy[b]}});
  Json config{{"EggDatas", eggs},
              {"SlimeEggDatas", tops},
              {"mergeResList", slimes},
              {"createIntervalTimeRange", Json::array({5, 30})},
              {"offLineCreateIntervalTimeRange", Json::array({20, 50})},
              {"StartMergeLevel", kStartMergeLevel},
              {"MaxSlimeLevel", kMaxSlimeLevel},
              {"FastHatchCardPrice", 21},
              {"MergeBuildingUpgrades", buildings}};
  Emit("Config/MergeResConfig.json", config.dump(1) + "\n");
}

}  // namespace contentgen
