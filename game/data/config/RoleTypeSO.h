#pragma once
// What the game knows of each role type beyond its number ("Config/RoleType/RoleTypeInfo"):
// whether it is a special role bought with crystal cards in the role shop and for how many,
// how its body breaks (bleeding or leaking effect, hit feedback), and a weighted table of
// small weapons it may drop. At run time it also keeps the role types the player may use:
// every ordinary role, plus the special roles bought (stored under "Unlock_" + name).
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/FieldRegistry.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

class RoleTypeSO : public ConfigAsset<RoleTypeSO> {
 public:
  enum class BrokenType : int { Bleed = 0, Breakdown = 1, OilLeak = 2, Zombie = 3 };

  struct DropLootInfo {
    LootObject lootObject = LootObject::None;  // None: no drop
    int weight = 0;
    static void Fields(engine::FieldList<DropLootInfo>& f);
  };

  struct RoleInfo {
    RoleType roleType = RoleType::None;
    bool specialRole = false;
    int needCard = 0;  // crystal cards (ResType::Card)
    BrokenType brokenType = BrokenType::Bleed;
    std::vector<DropLootInfo> dropLootInfos;
    static void Fields(engine::FieldList<RoleInfo>& f);
  };

  std::vector<RoleInfo> RoleInfos;
  std::map<RoleType, RoleInfo> roleInfoDict;
  std::map<RoleType, int> dictTotalDropWeight;
  std::vector<RoleType> unlockRoleType;
  std::vector<RoleType> unlockSpecialRoleType;
  std::vector<RoleInfo> allSpecialRoleInfo;

  static constexpr std::string_view kResourcePath = "Config/RoleType/RoleTypeInfo";
  static constexpr std::string_view kAssetName = "RoleTypeSO";

  // Builds the indexes and reads which special roles were bought.
  void Init();

  // Every special role, needCard ascending.
  std::vector<RoleInfo> GetAllSpecialRoleInfos() const;
  std::string GetShowName(RoleType) const { return {}; }
  bool IsUnlock(RoleType) const { return true; }
  bool IsRoleUnlock(RoleType type) const;
  // Buys a special role.
  void UnlockRoleType(RoleType type);
  int GetUnlockCard(RoleType type) const;
  BrokenType GetBrokenType(RoleType type) const;
  // The damage-over-time effect and the hit feedback of the role's way of breaking.
  engine::PrefabRef GetBlood(RoleType type) const;
  engine::PrefabRef GetEnemyHitFeedback(RoleType type) const;
  static std::string_view BloodPath(BrokenType type);
  static std::string_view HitFeedbackPath(BrokenType type);
  bool HaveUnlockAnySpecialRoleType() const { return !unlockSpecialRoleType.empty(); }
  // RoleType::None when none was bought.
  RoleType GetRandomUnlockSpecialRoleType() const;
  // A copy; a None record for a role type without one.
  RoleInfo GetRoleInfo(RoleType type) const;
  // A weighted pick from the role's own table (enemy drops use SmallWeaponSO instead).
  LootObject GetDropSmallWeapon(RoleType type, bool noEmpty) const;

  static void Fields(engine::FieldList<RoleTypeSO>& f);
};

extern template class ConfigAsset<RoleTypeSO>;

inline constexpr EnumEntry<RoleTypeSO::BrokenType> kBrokenTypeNames[] = {
    {RoleTypeSO::BrokenType::Bleed, "Bleed"},
    {RoleTypeSO::BrokenType::Breakdown, "Breakdown"},
    {RoleTypeSO::BrokenType::OilLeak, "OilLeak"},
    {RoleTypeSO::BrokenType::Zombie, "Zombie"},
};
constexpr std::span<const EnumEntry<RoleTypeSO::BrokenType>> EnumEntries(RoleTypeSO::BrokenType) { return kBrokenTypeNames; }

}  // namespace game
