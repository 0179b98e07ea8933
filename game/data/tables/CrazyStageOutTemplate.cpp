/*
 * Gives the outside-defence table the shared Crazy level columns, built on first use and kept.
 */
#include "game/data/tables/CrazyStageOutTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageOutTemplate>>& CrazyStageOutTemplate::Columns() {
  static const std::vector<TemplateColumn<CrazyStageOutTemplate>> columns = CrazyStageLevelColumns<CrazyStageOutTemplate>();
  return columns;
}

}  // namespace game
