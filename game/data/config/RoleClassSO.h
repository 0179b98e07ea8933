#pragma once
// The upgrade classes of the role types ("Config/RoleClass/RoleClassConfig"): each class's
// display name, its role types in display order and one price formula per resource for
// raising the class by a level. The levels themselves live in the save store
// (GameData::GetRoleLevel). Loaded once; the game works on a run-time copy.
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

class RoleClassSO : public ConfigAsset<RoleClassSO> {
 public:
  struct UpdateRes {
    game::ResType ResType = game::ResType::Coin;
    int baseValue = 0;
    int addValue = 0;
    int constValue = 0;
    static void Fields(engine::FieldList<UpdateRes>& f);
  };

  struct RoleClassStruct {
    game::RoleClass RoleClass = game::RoleClass::None;
    std::string RoleClassShowName;
    std::vector<game::RoleType> RoleTypes;
    std::vector<UpdateRes> updateResList;

    // The price in `resType` of reaching `level`: base + (L(L+1)/2) × add + L × const, in
    // 32-bit arithmetic; 0 without a formula for the resource.
    int GetUpgradeRes(game::ResType resType, int level) const;
    // Below GameConfig::maxLevel and both the coin and the diamond balance cover the next
    // level's prices (a price below 0 never does).
    bool CanUpdate(int currentLevel) const;
    static void Fields(engine::FieldList<RoleClassStruct>& f);
  };

  std::vector<RoleClassStruct> roleList;
  std::map<RoleType, RoleClass> roleTypeClassDict;

  static constexpr std::string_view kResourcePath = "Config/RoleClass/RoleClassConfig";
  static constexpr std::string_view kAssetName = "RoleClassSO";

  // Indexes role type -> class; a role type listed twice is reported and keeps its first class.
  void Init();

  // A copy of the class's record; an empty record when the class has none.
  RoleClassStruct GetRoleTypesByClass(RoleClass roleClass) const;
  // RoleClass::None for a role type without a class.
  RoleClass GetRoleClassByRoleType(RoleType type) const;

  static void Fields(engine::FieldList<RoleClassSO>& f);
};

extern template class ConfigAsset<RoleClassSO>;

}  // namespace game
