#pragma once
// One mode with a hub building; key = the GameType name.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class GameUnlockTemplate : public TemplateBase<GameUnlockTemplate> {
 public:
  static constexpr std::string_view kAssetName = "GameUnlockTemplate";

  int level = 0;
  int diamond = 0;
  int cooldown = 0;
  std::string buildingname;

  static const std::vector<TemplateColumn<GameUnlockTemplate>>& Columns();
};

}  // namespace game
