#pragma once
// One Crazy-mode level of the outside defence; key = level.
#include "game/data/tables/CrazyStageLevel.h"
#include "game/data/tables/TemplateBase.h"

#include <vector>

namespace game {

class CrazyStageOutTemplate : public TemplateBase<CrazyStageOutTemplate>, public CrazyStageLevel {
 public:
  static constexpr std::string_view kAssetName = "CrazyStageOutTemplate";

  static const std::vector<TemplateColumn<CrazyStageOutTemplate>>& Columns();
};

}  // namespace game
