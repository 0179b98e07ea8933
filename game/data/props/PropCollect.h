#pragma once
// Which property curves belong to which role type, for the role and slime screens
// ("Config/PropCollect"). Display only: actors read their own PropHolder.
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"
#include "game/data/props/PropBase.h"

#include "engine/core/FieldRegistry.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

class PropCollect : public ConfigAsset<PropCollect> {
 public:
  struct PropStruct {
    game::UserType UserType = game::UserType::Player;
    game::RoleType RoleType = game::RoleType::None;
    game::PropType PropType = game::PropType::None;
    game::PropBase PropBase;
    static void Fields(engine::FieldList<PropStruct>& f);
  };

  std::vector<PropStruct> props;

  static constexpr std::string_view kResourcePath = "Config/PropCollect";
  static constexpr std::string_view kAssetName = "PropCollect";

  // The entries of that side and role type, in list order.
  std::vector<PropStruct> Search(UserType userType, RoleType roleType) const;
  // The player's entries of the role type by ascending PropType number.
  std::vector<PropStruct> GetPlayerPropList(RoleType roleType) const;
  void AddProp(PropStruct prop);
  void RemoveProp(UserType userType, RoleType roleType, PropType propType);
  // Readies each property curve after a read.
  void Init();

  static void Fields(engine::FieldList<PropCollect>& f);
};

extern template class ConfigAsset<PropCollect>;

}  // namespace game
