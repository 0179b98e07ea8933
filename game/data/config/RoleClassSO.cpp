/*
 * Prices the upgrades of role classes and tells which class a role type belongs to. Init turns the
 * loaded roleList into a map from role type to class, which GetRoleClassByRoleType needs, while
 * GetRoleTypesByClass scans the list itself. CanUpdate feeds the next level into GetUpgradeRes and
 * compares the results with the balances in GameData; it spends nothing.
 */
#include "game/data/config/RoleClassSO.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"

#include "engine/core/Log.h"

#include <cstdint>

namespace game {

void RoleClassSO::UpdateRes::Fields(engine::FieldList<UpdateRes>& f) {
  f.Field("ResType", &UpdateRes::ResType)
      .Field("baseValue", &UpdateRes::baseValue)
      .Field("addValue", &UpdateRes::addValue)
      .Field("constValue", &UpdateRes::constValue);
}

void RoleClassSO::RoleClassStruct::Fields(engine::FieldList<RoleClassStruct>& f) {
  f.Field("RoleClass", &RoleClassStruct::RoleClass)
      .Field("RoleClassShowName", &RoleClassStruct::RoleClassShowName)
      .Field("RoleTypes", &RoleClassStruct::RoleTypes)
      .Field("updateResList", &RoleClassStruct::updateResList);
}

void RoleClassSO::Fields(engine::FieldList<RoleClassSO>& f) { f.Field("roleList", &RoleClassSO::roleList); }

// The first formula listed for the resource is used. With baseValue 100, addValue 10 and
// constValue 5, level 3 costs 100 + 6 × 10 + 3 × 5 = 175.
int RoleClassSO::RoleClassStruct::GetUpgradeRes(game::ResType resType, int level) const {
  for (const UpdateRes& r : updateResList) {
    if (r.ResType != resType) continue;
    // Wraps like the 32-bit integers the prices were tuned with, never undefined.
    const auto L = static_cast<uint32_t>(level);
    // The product is halved as a signed number: at level 46341 L × (L + 1) first passes the int32
    // limit, and the half turns negative.
    uint32_t triangular = static_cast<uint32_t>(static_cast<int32_t>(L * (L + 1)) / 2);
    uint32_t price = static_cast<uint32_t>(r.baseValue) + triangular * static_cast<uint32_t>(r.addValue) +
                     L * static_cast<uint32_t>(r.constValue);
    return static_cast<int32_t>(price);
  }
  return 0;
}

bool RoleClassSO::RoleClassStruct::CanUpdate(int currentLevel) const {
  // The cap applies to the current level: with maxLevel 20, level 19 may still rise to 20.
  if (currentLevel >= GameConfig::Instance().maxLevel) return false;
  // A resource without a formula costs 0 here, so a balance of 0 already covers it.
  int d = GetUpgradeRes(game::ResType::Diamond, currentLevel + 1);
  int c = GetUpgradeRes(game::ResType::Coin, currentLevel + 1);
  // A wrapped formula gives a price below 0: never for sale.
  if (c < 0 || d < 0) return false;
  GameData& data = GameData::Instance();
  return data.GetResourceByType(game::ResType::Coin) >= c && data.GetResourceByType(game::ResType::Diamond) >= d;
}

template class ConfigAsset<RoleClassSO>;

void RoleClassSO::Init() {
  roleTypeClassDict.clear();
  for (const RoleClassStruct& c : roleList) {
    for (RoleType t : c.RoleTypes) {
      auto [it, added] = roleTypeClassDict.emplace(t, c.RoleClass);
      if (!added)
        engine::Log::Error("RoleClassSO: {} is listed in {} and again in {}; it stays in {}", EnumName(t),
                           EnumName(it->second), EnumName(c.RoleClass), EnumName(it->second));
    }
  }
}

RoleClassSO::RoleClassStruct RoleClassSO::GetRoleTypesByClass(RoleClass roleClass) const {
  for (const RoleClassStruct& c : roleList)
    if (c.RoleClass == roleClass) return c;
  return RoleClassStruct{};
}

RoleClass RoleClassSO::GetRoleClassByRoleType(RoleType type) const {
  auto it = roleTypeClassDict.find(type);
  return it == roleTypeClassDict.end() ? RoleClass::None : it->second;
}

}  // namespace game
