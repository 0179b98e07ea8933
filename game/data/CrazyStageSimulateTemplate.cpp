/*
 * Maps the column names of the simulate table to its record fields, with the same eleven names as
 * the CrazyStageOutTemplate table.
 */
#include "game/data/CrazyStageSimulateTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageSimulateTemplate>>& CrazyStageSimulateTemplate::Columns() {
  using C = TemplateColumn<CrazyStageSimulateTemplate>;
  // The list is made once and shared by later calls. Each entry pairs a name with a member
  // pointer, so renaming a member leaves the column name in the data unchanged.
  static const std::vector<C> columns = {
      C::Text("path", &CrazyStageSimulateTemplate::path),
      C::Text("prefab", &CrazyStageSimulateTemplate::prefab),
      C::Int("difficult", &CrazyStageSimulateTemplate::difficult),
      C::Int("resourceLV", &CrazyStageSimulateTemplate::resourceLV),
      C::Int("difficultBossAtt", &CrazyStageSimulateTemplate::difficultBossAtt),
      C::Int("difficultBossHP", &CrazyStageSimulateTemplate::difficultBossHP),
      C::Int("difficultAtt", &CrazyStageSimulateTemplate::difficultAtt),
      C::Int("difficultHP", &CrazyStageSimulateTemplate::difficultHP),
      C::Int("coin", &CrazyStageSimulateTemplate::coin),
      C::Int("diamond", &CrazyStageSimulateTemplate::diamond),
      C::Int("card", &CrazyStageSimulateTemplate::card),
  };
  return columns;
}

}  // namespace game
