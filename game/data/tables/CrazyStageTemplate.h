#pragma once
// One Crazy-mode level of the city defence; key = level.
#include "game/data/tables/CrazyStageLevel.h"
#include "game/data/tables/TemplateBase.h"

#include <vector>

namespace game {

class CrazyStageTemplate : public TemplateBase<CrazyStageTemplate>, public CrazyStageLevel {
 public:
  static constexpr std::string_view kAssetName = "CrazyStageTemplate";

  static const std::vector<TemplateColumn<CrazyStageTemplate>>& Columns();
};

}  // namespace game
