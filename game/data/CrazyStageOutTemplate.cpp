/*
 * Maps each column name of the table to the record field it fills, two as text and nine as
 * integers.
 */
#include "game/data/CrazyStageOutTemplate.h"

namespace game {

const std::vector<TemplateColumn<CrazyStageOutTemplate>>& CrazyStageOutTemplate::Columns() {
  using C = TemplateColumn<CrazyStageOutTemplate>;
  // Built on the first call and kept, so the returned reference stays valid between calls. A new
  // field needs an entry here besides its member, or no column fills it.
  static const std::vector<C> columns = {
      C::Text("path", &CrazyStageOutTemplate::path),
      C::Text("prefab", &CrazyStageOutTemplate::prefab),
      C::Int("difficult", &CrazyStageOutTemplate::difficult),
      C::Int("resourceLV", &CrazyStageOutTemplate::resourceLV),
      C::Int("difficultBossAtt", &CrazyStageOutTemplate::difficultBossAtt),
      C::Int("difficultBossHP", &CrazyStageOutTemplate::difficultBossHP),
      C::Int("difficultAtt", &CrazyStageOutTemplate::difficultAtt),
      C::Int("difficultHP", &CrazyStageOutTemplate::difficultHP),
      C::Int("coin", &CrazyStageOutTemplate::coin),
      C::Int("diamond", &CrazyStageOutTemplate::diamond),
      C::Int("card", &CrazyStageOutTemplate::card),
  };
  return columns;
}

}  // namespace game
