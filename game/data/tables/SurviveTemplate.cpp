/*
 * Lays out a Survive row for the shared loader, which assigns cells to fields strictly by
 * position.
 */
#include "game/data/tables/SurviveTemplate.h"

namespace game {

const std::vector<TemplateColumn<SurviveTemplate>>& SurviveTemplate::Columns() {
  using C = TemplateColumn<SurviveTemplate>;
  // Coin and diamond are text because they hold comma lists, which an integer column would merge
  // into one number. Eleven entries mean at least 12 cells with the key.
  static const std::vector<C> columns = {
      C::Text("path", &SurviveTemplate::path),
      C::Text("prefab", &SurviveTemplate::prefab),
      C::Int("difficult", &SurviveTemplate::difficult),
      C::Int("resourceLV", &SurviveTemplate::resourceLV),
      C::Int("difficultBossAtt", &SurviveTemplate::difficultBossAtt),
      C::Int("difficultBossHP", &SurviveTemplate::difficultBossHP),
      C::Int("difficultAtt", &SurviveTemplate::difficultAtt),
      C::Int("difficultHP", &SurviveTemplate::difficultHP),
      C::Text("coin", &SurviveTemplate::coin),
      C::Text("diamond", &SurviveTemplate::diamond),
      C::Int("time", &SurviveTemplate::time),
  };
  return columns;
}

}  // namespace game
