/*
 * Keeps the role records, the list of unlocked roles and the loot drawn from a role's weights.
 * Init indexes the records by role type, sums their drop weights and rebuilds the unlock lists
 * with the help of the prefs; the queries by role type read those results, so it has to run first.
 * UnlockRoleType writes the same pref and extends the same lists, which keeps memory and the saved
 * flags in step. The prefab getters go from role type to broken type to a fixed path.
 */
#include "game/data/config/RoleTypeSO.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/QuindleUtils.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>

namespace engine {
template <>
struct EnumText<game::RoleTypeSO::BrokenType> {
  static bool Parse(std::string_view t, game::RoleTypeSO::BrokenType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RoleTypeSO::BrokenType v) { return game::EnumName(v); }
};
}  // namespace engine

namespace game {

void RoleTypeSO::DropLootInfo::Fields(engine::FieldList<DropLootInfo>& f) {
  f.Field("lootObject", &DropLootInfo::lootObject).Field("weight", &DropLootInfo::weight);
}

void RoleTypeSO::RoleInfo::Fields(engine::FieldList<RoleInfo>& f) {
  f.Field("roleType", &RoleInfo::roleType)
      .Field("specialRole", &RoleInfo::specialRole)
      .Field("needCard", &RoleInfo::needCard)
      .Field("brokenType", &RoleInfo::brokenType)
      .Field("dropLootInfos", &RoleInfo::dropLootInfos);
}

void RoleTypeSO::Fields(engine::FieldList<RoleTypeSO>& f) { f.Field("RoleInfos", &RoleTypeSO::RoleInfos); }

template class ConfigAsset<RoleTypeSO>;

void RoleTypeSO::Init() {
  unlockRoleType.clear();
  dictTotalDropWeight.clear();
  unlockSpecialRoleType.clear();
  allSpecialRoleInfo.clear();
  roleInfoDict.clear();
  for (const RoleInfo& info : RoleInfos) {
    // The first record of a type wins. Skipping the rest of the loop body keeps a repeat from
    // replacing the drop total or listing the role twice.
    if (!roleInfoDict.emplace(info.roleType, info).second) {
      engine::Log::Error("RoleTypeSO: a second record of {}; it is ignored", EnumName(info.roleType));
      continue;
    }
    int total = 0;
    for (const DropLootInfo& d : info.dropLootInfos) total += d.weight;
    dictTotalDropWeight[info.roleType] = total;
    // Ordinary roles are available from the start; a special role needs its saved flag to be 1,
    // and only then joins the list used for random picks.
    if (!info.specialRole) {
      unlockRoleType.push_back(info.roleType);
    } else if (engine::Prefs::GetInt(PrefsKeys::Of(PrefsKeys::Unlock_, info.roleType), 0) == 1) {
      unlockRoleType.push_back(info.roleType);
      unlockSpecialRoleType.push_back(info.roleType);
    }
  }
  // Has to follow the loop, as the result is read from roleInfoDict. The list was cleared above,
  // or the getter would return its old contents.
  allSpecialRoleInfo = GetAllSpecialRoleInfos();
}

// Returns the cached list when it has entries, else builds one without storing it; Init does the
// storing.
std::vector<RoleTypeSO::RoleInfo> RoleTypeSO::GetAllSpecialRoleInfos() const {
  if (!allSpecialRoleInfo.empty()) return allSpecialRoleInfo;
  std::vector<RoleInfo> list;
  std::vector<RoleType> seen;
  for (const RoleInfo& info : RoleInfos) {
    // A repeated record never made it into the index.
    if (std::find(seen.begin(), seen.end(), info.roleType) != seen.end()) continue;
    seen.push_back(info.roleType);
    auto it = roleInfoDict.find(info.roleType);
    if (it != roleInfoDict.end() && it->second.specialRole) list.push_back(it->second);
  }
  // Lowest needCard first; the stable sort leaves roles with equal needCard in asset order.
  std::stable_sort(list.begin(), list.end(), [](const RoleInfo& a, const RoleInfo& b) { return a.needCard < b.needCard; });
  return list;
}

bool RoleTypeSO::IsRoleUnlock(RoleType type) const {
  return std::find(unlockRoleType.begin(), unlockRoleType.end(), type) != unlockRoleType.end();
}

void RoleTypeSO::UnlockRoleType(RoleType type) {
  // Buying twice would list the role twice and send its analytics again.
  if (type == RoleType::None || IsRoleUnlock(type)) return;
  // Saves the flag that Init reads, so a special role is listed as unlocked again after the next
  // load. No cards are charged here.
  engine::Prefs::SetInt(PrefsKeys::Of(PrefsKeys::Unlock_, type), 1);
  unlockRoleType.push_back(type);
  unlockSpecialRoleType.push_back(type);
  GameData::SendAnalyticsEvent("UnlockRole", {{"role", type}});
}

int RoleTypeSO::GetUnlockCard(RoleType type) const {
  auto it = roleInfoDict.find(type);
  return it == roleInfoDict.end() ? 0 : it->second.needCard;
}

RoleTypeSO::BrokenType RoleTypeSO::GetBrokenType(RoleType type) const {
  auto it = roleInfoDict.find(type);
  return it == roleInfoDict.end() ? BrokenType::Bleed : it->second.brokenType;
}

std::string_view RoleTypeSO::BloodPath(BrokenType type) {
  switch (type) {
    case BrokenType::Breakdown: return "Prefabs/Weapon/Dot/Breakdown";
    case BrokenType::OilLeak: return "Prefabs/Weapon/Dot/oil_leak";
    case BrokenType::Bleed:
    case BrokenType::Zombie: break;
  }
  return "Prefabs/Weapon/Dot/bleed";
}

std::string_view RoleTypeSO::HitFeedbackPath(BrokenType type) {
  switch (type) {
    case BrokenType::Breakdown:
    case BrokenType::OilLeak: return "Prefabs/AllItem/Feedback/EnemyHitFeedback_machine";
    case BrokenType::Zombie: return "Prefabs/AllItem/Feedback/EnemyHitFeedback_zombie";
    case BrokenType::Bleed: break;
  }
  return "Prefabs/AllItem/Feedback/EnemyHitFeedback_bleed";
}

engine::PrefabRef RoleTypeSO::GetBlood(RoleType type) const { return {std::string(BloodPath(GetBrokenType(type)))}; }

engine::PrefabRef RoleTypeSO::GetEnemyHitFeedback(RoleType type) const {
  return {std::string(HitFeedbackPath(GetBrokenType(type)))};
}

RoleType RoleTypeSO::GetRandomUnlockSpecialRoleType() const {
  if (unlockSpecialRoleType.empty()) return RoleType::None;
  return QuindleUtils::RandomList(unlockSpecialRoleType);
}

RoleTypeSO::RoleInfo RoleTypeSO::GetRoleInfo(RoleType type) const {
  auto it = roleInfoDict.find(type);
  return it == roleInfoDict.end() ? RoleInfo{} : it->second;
}

LootObject RoleTypeSO::GetDropSmallWeapon(RoleType type, bool noEmpty) const {
  if (!GameDataLinks::HaveSlot() || GameDataLinks::MainStageLevel() < 3) return LootObject::None;
  const bool e = GameDataLinks::CheckEmptySlot();
  auto it = roleInfoDict.find(type);
  if (it == roleInfoDict.end()) return LootObject::None;
  // With skipEmpty no number is drawn and r stays 0, so the loop returns the first entry that is
  // not None.
  const bool skipEmpty = noEmpty && e;
  int r = 0;
  if (!skipEmpty) {
    auto total = dictTotalDropWeight.find(type);
    int t = total == dictTotalDropWeight.end() ? 0 : total->second;
    engine::World* w = engine::World::Current();
    // The upper bound is exclusive, so r runs from 0 to t. Weights 2 and 3 give r 0..5: 0..2
    // returns the first entry, 3..5 the second. Without a world r is 0 and the first entry is
    // returned.
    r = w ? w->random().Range(0, t + 1) : 0;
  }
  int s = 0;
  for (const DropLootInfo& d : it->second.dropLootInfos) {
    if (skipEmpty && d.lootObject == LootObject::None) continue;
    s += d.weight;
    if (s >= r) return d.lootObject;
  }
  // Reached when the role has no loot entries, or only None entries while those are skipped.
  return LootObject::None;
}

}  // namespace game
