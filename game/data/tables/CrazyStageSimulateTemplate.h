#pragma once
// One Crazy-mode level of the simulated run; key = level.
#include "game/data/tables/CrazyStageLevel.h"
#include "game/data/tables/TemplateBase.h"

#include <vector>

namespace game {

class CrazyStageSimulateTemplate : public TemplateBase<CrazyStageSimulateTemplate>, public CrazyStageLevel {
 public:
  static constexpr std::string_view kAssetName = "CrazyStageSimulateTemplate";

  static const std::vector<TemplateColumn<CrazyStageSimulateTemplate>>& Columns();
};

}  // namespace game
