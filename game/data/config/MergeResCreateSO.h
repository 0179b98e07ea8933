#pragma once
// The slime farm's tuning ("Config/MergeResConfig"): per slime level what a dropping is worth
// and what buying the slime costs, the egg levels each top level can lay and how long they
// hatch, the farm building's levels, and the farm's random draws over them.
//
//   MergeResCreateSO& so = MergeResCreateSO::Instance();
//   if (so.CheckRandomCreate(slime.level)) ...;          // a slime's timer ran out
//   int level = so.DrawRandomShitLevel(farm.slimeLevelList);  // one offline attempt; 0: none
//
// Draws use the current world's generator, so that a run is repeatable from its seed.
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace game {

class MergeResCreateSO : public ConfigAsset<MergeResCreateSO> {
 public:
  struct EggData {
    int eggLevel = 0;
    int bornTime = 0;  // seconds, halved when an egg is laid
    static void Fields(engine::FieldList<EggData>& f);
  };
  struct BornEggWeight {
    int eggLevel = 0;
    int weight = 0;
    static void Fields(engine::FieldList<BornEggWeight>& f);
  };
  struct SlimeEggData {
    int topLevel = 0;
    std::vector<BornEggWeight> bornEggWeightList;
    static void Fields(engine::FieldList<SlimeEggData>& f);
  };
  struct MergeResData {
    int slimeLevel = 0;
    ResType resType = ResType::Coin;
    int weight = 0;  // percent chance per timer, and the weight of offline draws
    int baseCount = 0;
    int buySlimePrice = 0;  // diamonds
    static void Fields(engine::FieldList<MergeResData>& f);
  };
  struct MergeBuildingUpgrade {
    int buildLevel = 0;  // 0: no such level
    int buildSkinNo = 0;  // 1..5
    int needMergeLevel = 0;
    int needCard = 0;
    int maxSlimeLevel = 0;  // highest level for sale; 0: nothing
    static void Fields(engine::FieldList<MergeBuildingUpgrade>& f);
  };

  std::vector<EggData> EggDatas;
  std::vector<SlimeEggData> SlimeEggDatas;
  std::vector<MergeResData> mergeResList;
  engine::Vec2 createIntervalTimeRange{5, 30};          // seconds (min, max)
  engine::Vec2 offLineCreateIntervalTimeRange{20, 50};  // seconds (min, max)
  int StartMergeLevel = 4;
  int MaxSlimeLevel = 20;
  int FastHatchCardPrice = 21;
  std::vector<MergeBuildingUpgrade> MergeBuildingUpgrades;

  static constexpr std::string_view kResourcePath = "Config/MergeResConfig";
  static constexpr std::string_view kAssetName = "MergeResCreateSO";

  static void Fields(engine::FieldList<MergeResCreateSO>& f);
  // Reports a key listed twice in a list; the first row keeps it.
  void CheckFields(engine::LoadContext& ctx);
  // Builds the three lookups.
  void InitData();
  void Init() { InitData(); }

  // The row of a slime level; none (with an error: a broken asset) when it has no row.
  const MergeResData* GetMergeResData(int slimeLevel) const;
  const SlimeEggData* GetSlimeEggData(int topLevel) const;

  // Seconds until a slime's next dropping attempt, in [min, max].
  float GetNextWaitTime() const;
  // Seconds per dropping attempt while the farm was closed, in [min, max].
  float GetNextOfflineWaitTime() const;
  // Whether a slime of `slimeLevel` drops now: a draw in 0..99 at most the level's weight.
  // False for a level without a row.
  bool CheckRandomCreate(int slimeLevel) const;
  // One offline attempt over the farm's slimes: the level of the row the dropping is made
  // from, or 0 for none. S = summed weights; r in [0, S) when S >= 100, else in [0, S + 100).
  int DrawRandomShitLevel(const std::vector<int>& levels) const;
  // The summed weight of `levels` (0 when none can ever drop).
  int64_t SumWeight(const std::vector<int>& levels) const;
  // The hatch moment (trusted clock, ticks) of an egg laid now: now + bornTime / 2 seconds
  // (integer halving); now for a level without a row.
  int64_t GetBornDateTime(int eggLevel) const;
  // An egg level drawn by the top level's weights; 0 without a row or with all weights 0.
  int GetRandomEggByTopLevel(int topLevel) const;
  // The building row of a level; all zeros when there is none.
  MergeBuildingUpgrade GetBuildingLevelData(int buildingLevel) const;
  MergeBuildingUpgrade GetCurrentBuildingLevelData() const;
  MergeBuildingUpgrade GetNextBuildingLevelData() const;
  // Diamonds to buy a slime of the level; 0 (with an error) without a row.
  int GetSlimePrice(int slimeLevel) const;
  // The highest level for sale at a building level; 0 without a row.
  int GetMaxSlimeBuyLevel(int buildingLevel) const;

 private:
  std::map<int, size_t> mergeResDict_;
  std::map<int, size_t> slimeEggDict_;
  std::map<int, size_t> buildingDict_;
};

extern template class ConfigAsset<MergeResCreateSO>;

}  // namespace game
