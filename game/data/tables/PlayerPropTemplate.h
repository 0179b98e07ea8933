#pragma once
// One player property at one level; key = property name, ":", level.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class PlayerPropTemplate : public TemplateBase<PlayerPropTemplate> {
 public:
  static constexpr std::string_view kAssetName = "PlayerPropTemplate";

  float value = 0;
  int price = 0;

  static const std::vector<TemplateColumn<PlayerPropTemplate>>& Columns();
};

}  // namespace game
