#pragma once
// Handed its text like every table; it has no columns and nothing reads it.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class EnemyExpTemplate : public TemplateBase<EnemyExpTemplate> {
 public:
  static constexpr std::string_view kAssetName = "EnemyExpTemplate";

  static const std::vector<TemplateColumn<EnemyExpTemplate>>& Columns();
};

}  // namespace game
