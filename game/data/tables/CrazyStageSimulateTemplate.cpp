/*
 * Binds the shared Crazy level columns to the simulated run's row type, once, on first use.
 */
#include "game/data/tables/CrazyStageSimulateTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageSimulateTemplate>>& CrazyStageSimulateTemplate::Columns() {
  static const std::vector<TemplateColumn<CrazyStageSimulateTemplate>> columns = CrazyStageLevelColumns<CrazyStageSimulateTemplate>();
  return columns;
}

}  // namespace game
