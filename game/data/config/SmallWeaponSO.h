#pragma once
// The small-weapon loot table ("Config/SmallWeaponSO"): which small weapon a companion slime
// starts with and which one a killed enemy drops. Pools are cumulative: slot level L draws
// from the first L slot pools, a stage level from every stage pool that starts at or below it.
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/FieldRegistry.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

class SmallWeaponSO : public ConfigAsset<SmallWeaponSO> {
 public:
  struct SlimeSlotPrice {
    int slotNo = 0;
    int slotLevel = 0;
    int cardNumber = 0;
    static void Fields(engine::FieldList<SlimeSlotPrice>& f);
  };
  struct DropLootInfo {
    LootObject lootObject = LootObject::None;  // None: no weapon
    int weight = 0;        // while no companion carries the kind
    int inHandWeight = 0;  // while a companion carries it and no slot is free
    static void Fields(engine::FieldList<DropLootInfo>& f);
  };
  struct SlotLootPool {
    int slotLevel = 0;  // a label; the position in the list is the slot level
    std::vector<DropLootInfo> lootWeapons;
    static void Fields(engine::FieldList<SlotLootPool>& f);
  };
  struct LevelLootPool {
    int stageLevel = 1;  // the first main-stage level whose drops include these entries
    std::vector<DropLootInfo> lootWeapons;
    static void Fields(engine::FieldList<LevelLootPool>& f);
  };

  std::vector<LootObject> lootWeapons;
  std::vector<SlimeSlotPrice> SlimeSlotPrices;
  std::vector<SlotLootPool> slotLootPools;
  std::map<int, std::vector<DropLootInfo>> slotLootDict;  // by slot level - 1
  std::map<int, int> slotLootTotalWeight;
  std::vector<LevelLootPool> levelLootPools;  // ascending stageLevel
  float levelDropWeaponRatio = 0;             // 0..1: chance that a stage roll drops anything
  std::map<int, std::vector<DropLootInfo>> levelLootDict;  // by stageLevel
  std::map<int, int> levelLootTotalWeight;

  static constexpr std::string_view kResourcePath = "Config/SmallWeaponSO";
  static constexpr std::string_view kAssetName = "SmallWeaponSO";

  // Builds the cumulative pools and their totals.
  void Init();

  // Uniform over lootWeapons; None when it is empty.
  LootObject GetRandomLoot() const;
  // Weighted from the cumulative pool of the 1-based slot level; None (logged) when the
  // table has no pool for it.
  LootObject GetRandomLootBySlotLevel(int slotLevel);
  // The drop of an enemy killed at that main-stage level; noEmpty: a weapon for certain
  // while a companion slot is free. None (logged) when no pool starts at or below the level.
  LootObject GetRandomLootByStageLevel(int stageLevel, bool noEmpty);

  // Developer aids: ten picks per stage level 1..100 / per slot level 1..5 in the log.
  void TestLevelDrop();
  void TestSlotDrop();

  static void Fields(engine::FieldList<SmallWeaponSO>& f);
};

extern template class ConfigAsset<SmallWeaponSO>;

}  // namespace game
