#pragma once
// Handed its text like every table; it has no columns and nothing reads it.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class PlayerLevelUpTemplate : public TemplateBase<PlayerLevelUpTemplate> {
 public:
  static constexpr std::string_view kAssetName = "PlayerLevelUpTemplate";

  static const std::vector<TemplateColumn<PlayerLevelUpTemplate>>& Columns();
};

}  // namespace game
