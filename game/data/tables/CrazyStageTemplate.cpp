/*
 * Instantiates the shared Crazy level columns for this row type and keeps one static list.
 */
#include "game/data/tables/CrazyStageTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageTemplate>>& CrazyStageTemplate::Columns() {
  static const std::vector<TemplateColumn<CrazyStageTemplate>> columns = CrazyStageLevelColumns<CrazyStageTemplate>();
  return columns;
}

}  // namespace game
