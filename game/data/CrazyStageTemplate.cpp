/*
 * Maps the column names of the stage table to its record fields, two as text and the rest as
 * integers.
 */
#include "game/data/CrazyStageTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageTemplate>>& CrazyStageTemplate::Columns() {
  using C = TemplateColumn<CrazyStageTemplate>;
  // Made once, on the first call. The Text or Int maker must suit the type of the member it points
  // to, so changing a field's type means changing its entry.
  static const std::vector<C> columns = {
      C::Text("path", &CrazyStageTemplate::path),
      C::Text("prefab", &CrazyStageTemplate::prefab),
      C::Int("difficult", &CrazyStageTemplate::difficult),
      C::Int("resourceLV", &CrazyStageTemplate::resourceLV),
      C::Int("difficultBossAtt", &CrazyStageTemplate::difficultBossAtt),
      C::Int("difficultBossHP", &CrazyStageTemplate::difficultBossHP),
      C::Int("difficultAtt", &CrazyStageTemplate::difficultAtt),
      C::Int("difficultHP", &CrazyStageTemplate::difficultHP),
      C::Int("coin", &CrazyStageTemplate::coin),
      C::Int("diamond", &CrazyStageTemplate::diamond),
      C::Int("card", &CrazyStageTemplate::card),
  };
  return columns;
}

}  // namespace game
