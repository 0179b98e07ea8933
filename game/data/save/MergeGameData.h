#pragma once
// The farm's record: the slimes living on it, the droppings lying on it and the eggs in its
// nests. Stored under "MergeGameData" (the farm) and "MergeInPocket" (slimes on their way
// to the farm, only slimeLevelList used).
#include "game/data/save/GameDataBase.h"
#include "game/data/save/HatchingEggData.h"

#include <vector>

namespace game {

class MergeGameData : public GameDataBase {
 public:
  std::vector<int> slimeLevelList;
  std::vector<int> shitLevelList;
  std::vector<HatchingEggData> hatchingEggDatas;

  // Whether some level lives on the farm two or more times.
  bool CanPair() const;
  // Each of these saves the record (dictionary flavour) after the change.
  void AddNestData(const HatchingEggData& data);
  // Removes the first egg of that nest, if any.
  void RemoveNestData(int nestNo);
  void ReplaceNestData(const HatchingEggData& data);

 protected:
  void WriteFields(nlohmann::ordered_json& out, JsonFlavour flavour) const override;
  bool ReadFields(const nlohmann::json& in, JsonFlavour flavour) override;
};

}  // namespace game
