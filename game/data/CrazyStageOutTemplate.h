/*
 * Holds one row of the table as plain fields, which Columns ties to their column names; numbers
 * start at 0 and texts empty, so a fresh record has defined values.
 */
#pragma once
// One Crazy-mode level of the outside defence; key = level.
#include "game/data/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class CrazyStageOutTemplate : public TemplateBase<CrazyStageOutTemplate> {
 public:
  static constexpr std::string_view kAssetName = "CrazyStageOutTemplate";

  std::string path;
  std::string prefab;
  int difficult = 0;
  int resourceLV = 0;
  int difficultBossAtt = 0;
  int difficultBossHP = 0;
  int difficultAtt = 0;
  int difficultHP = 0;
  int coin = 0;
  int diamond = 0;
  int card = 0;

  static const std::vector<TemplateColumn<CrazyStageOutTemplate>>& Columns();
};

}  // namespace game
