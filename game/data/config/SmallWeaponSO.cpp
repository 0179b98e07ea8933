/*
 * Turns the loot lists read from the asset into cumulative pools and picks weapons from them. Init
 * must run before either weighted pick, since both look up their pool in the maps it fills; until
 * then they log an error and answer None. The slot pick only reads its pool, while the stage pick
 * also asks GameDataLinks about carried weapons and a free slot, and reorders the stored pool.
 * Random numbers come from the current engine world.
 */
#include "game/data/config/SmallWeaponSO.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameDataLinks.h"
#include "game/framework/core/QuindleUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {
namespace {

// Uniform in [0, total), 0 for an empty range.
int Roll(int total) {
  engine::World* w = engine::World::Current();
  // Without a current world the roll is 0, so callers need no check of their own.
  if (!w || total <= 0) return 0;
  return w->random().Range(0, total);
}

}  // namespace

void SmallWeaponSO::SlimeSlotPrice::Fields(engine::FieldList<SlimeSlotPrice>& f) {
  f.Field("slotNo", &SlimeSlotPrice::slotNo).Field("slotLevel", &SlimeSlotPrice::slotLevel).Field("cardNumber", &SlimeSlotPrice::cardNumber);
}

void SmallWeaponSO::DropLootInfo::Fields(engine::FieldList<DropLootInfo>& f) {
  f.Field("lootObject", &DropLootInfo::lootObject).Field("weight", &DropLootInfo::weight).Field("inHandWeight", &DropLootInfo::inHandWeight);
}

void SmallWeaponSO::SlotLootPool::Fields(engine::FieldList<SlotLootPool>& f) {
  f.Field("slotLevel", &SlotLootPool::slotLevel).Field("lootWeapons", &SlotLootPool::lootWeapons);
}

void SmallWeaponSO::LevelLootPool::Fields(engine::FieldList<LevelLootPool>& f) {
  f.Field("stageLevel", &LevelLootPool::stageLevel).Field("lootWeapons", &LevelLootPool::lootWeapons);
}

// Only the authored lists and the drop ratio are registered; the dictionaries and totals are
// derived by Init.
void SmallWeaponSO::Fields(engine::FieldList<SmallWeaponSO>& f) {
  f.Field("lootWeapons", &SmallWeaponSO::lootWeapons)
      .Field("SlimeSlotPrices", &SmallWeaponSO::SlimeSlotPrices)
      .Field("slotLootPools", &SmallWeaponSO::slotLootPools)
      .Field("levelLootPools", &SmallWeaponSO::levelLootPools)
      .Field("levelDropWeaponRatio", &SmallWeaponSO::levelDropWeaponRatio);
}

template class ConfigAsset<SmallWeaponSO>;

void SmallWeaponSO::Init() {
  slotLootDict.clear();
  slotLootTotalWeight.clear();
  for (size_t i = 0; i < slotLootPools.size(); ++i) {
    const auto& own = slotLootPools[i].lootWeapons;
    int s = 0;
    for (const DropLootInfo& d : own) s += d.weight;
    const int k = static_cast<int>(i);
    // Each pool starts as a copy of the one before, so own weights of 10, 5 and 5 give totals of
    // 10, 15 and 20. The key is the list position, not the slotLevel label.
    std::vector<DropLootInfo> list = k == 0 ? std::vector<DropLootInfo>{} : slotLootDict[k - 1];
    list.insert(list.end(), own.begin(), own.end());
    slotLootDict[k] = std::move(list);
    slotLootTotalWeight[k] = (k == 0 ? 0 : slotLootTotalWeight[k - 1]) + s;
  }

  levelLootDict.clear();
  levelLootTotalWeight.clear();
  const std::vector<DropLootInfo>* previous = nullptr;
  int previousTotal = 0;
  for (const LevelLootPool& pool : levelLootPools) {
    int s = 0;
    for (const DropLootInfo& d : pool.lootWeapons) s += d.weight;
    // The copy is made before the map is written. With a repeated stageLevel, previous points at
    // the very entry about to be replaced, and the replacement still keeps its loot.
    std::vector<DropLootInfo> list = previous ? *previous : std::vector<DropLootInfo>{};
    list.insert(list.end(), pool.lootWeapons.begin(), pool.lootWeapons.end());
    if (levelLootDict.count(pool.stageLevel))
      engine::Log::Error("SmallWeaponSO: two stage pools start at level {}; the later one counts", pool.stageLevel);
    levelLootDict[pool.stageLevel] = std::move(list);
    levelLootTotalWeight[pool.stageLevel] = previousTotal + s;
    // A std::map never moves its elements on insertion, so this pointer stays valid while later
    // pools are added.
    previous = &levelLootDict[pool.stageLevel];
    previousTotal = levelLootTotalWeight[pool.stageLevel];
  }
}

LootObject SmallWeaponSO::GetRandomLoot() const {
  if (lootWeapons.empty()) return LootObject::None;
  return QuindleUtils::RandomList(lootWeapons);
}

LootObject SmallWeaponSO::GetRandomLootBySlotLevel(int slotLevel) {
  const int k = slotLevel - 1;
  auto pool = slotLootDict.find(k);
  if (pool == slotLootDict.end()) {
    // A companion dying over a table gap must not take the game with it.
    engine::Log::Error("SmallWeaponSO: no slot pool for slot level {} (the table has {})", slotLevel, slotLootPools.size());
    return LootObject::None;
  }
  const int r = Roll(slotLootTotalWeight[k]);
  int s = 0;
  for (const DropLootInfo& d : pool->second) {
    s += d.weight;
    if (s >= r) return d.lootObject;
  }
  return LootObject::None;
}

LootObject SmallWeaponSO::GetRandomLootByStageLevel(int stageLevel, bool noEmpty) {
  // Finds the last pool that starts at or below the level: starts of 1, 5 and 10 give 5 for level
  // 7. The break relies on the ascending order of levelLootPools.
  int k = 1;
  for (const LevelLootPool& pool : levelLootPools) {
    if (pool.stageLevel > stageLevel) break;
    k = pool.stageLevel;
  }
  auto found = levelLootDict.find(k);
  if (found == levelLootDict.end()) {
    engine::Log::Error("SmallWeaponSO: no stage pool for stage level {}", stageLevel);
    return LootObject::None;
  }
  // A reference, so the shuffle below lasts in the stored pool until the next Init; the sums do
  // not depend on the order.
  std::vector<DropLootInfo>& pool = found->second;
  const bool e = GameDataLinks::CheckEmptySlot();
  const std::vector<LootObject> held = GameDataLinks::SmallWeaponTypes();

  QuindleUtils::Reshuffle(pool);

  // A carried kind counts half while a slot is free, in integer division: 5 becomes 2 and 1
  // becomes 0. With no free slot its inHandWeight counts instead.
  auto effective = [&](const DropLootInfo& d) {
    if (std::find(held.begin(), held.end(), d.lootObject) == held.end()) return d.weight;
    return e ? d.weight / 2 : d.inHandWeight;
  };
  int D = 0;
  for (const DropLootInfo& d : pool) D += effective(d);

  const bool f = e && noEmpty;
  // A forced drop bypasses the ratio test and takes the None entries out of the total; the picking
  // loop must skip the same entries to stay in step with it.
  if (f) {
    for (const DropLootInfo& d : pool)
      if (d.lootObject == LootObject::None) D -= d.weight;
  } else {
    engine::World* w = engine::World::Current();
    float x = w ? w->random().Value() : 0.0f;
    if (x > levelDropWeaponRatio) return LootObject::None;
  }

  const int r = Roll(D);
  int s = 0;
  for (const DropLootInfo& d : pool) {
    if (f && d.lootObject == LootObject::None) continue;
    s += effective(d);
    if (s >= r) return d.lootObject;
  }
  return LootObject::None;
}

void SmallWeaponSO::TestLevelDrop() {
  // Rebuilding first also puts the pools back in table order after earlier shuffles.
  Init();
  for (int level = 1; level <= 100; ++level) {
    std::string line = fmt::format("level: {}", level);
    for (int i = 0; i < 10; ++i) line += " " + EnumName(GetRandomLootByStageLevel(level, false));
    engine::Log::Info("{}", line);
  }
}

void SmallWeaponSO::TestSlotDrop() {
  Init();
  for (int level = 1; level <= 5; ++level) {
    std::string line = fmt::format("level: {}", level);
    for (int i = 0; i < 10; ++i) line += " " + EnumName(GetRandomLootBySlotLevel(level));
    engine::Log::Info("{}", line);
  }
}

}  // namespace game
