/*
 * Defines how a stage row's cells become fields. The shared loader runs these entries once per
 * row, and the chapter names pull in the string table on the way.
 */
#include "game/data/tables/StageTemplate.h"

#include "game/data/tables/StringTemplate.h"

namespace game {

const std::vector<TemplateColumn<StageTemplate>>& StageTemplate::Columns() {
  using C = TemplateColumn<StageTemplate>;
  // Sixteen entries in cell order, so a row needs at least 17 cells with the key. A new column
  // must take the position its cell has in the asset, or later fields shift.
  static const std::vector<C> columns = {
      C::Text("path", &StageTemplate::path),
      C::Text("prefab", &StageTemplate::prefab),
      C::Int("chapter", &StageTemplate::chapter),
      C::Text("reward", &StageTemplate::reward),
      C::List("chapterNameList", &StageTemplate::chapterNameList, &StageTemplate::chapterName),
      C::Text("stageName", &StageTemplate::stageName),
      C::Int("difficult", &StageTemplate::difficult),
      C::Int("resourceLV", &StageTemplate::resourceLV),
      C::Int("difficultBossAtt", &StageTemplate::difficultBossAtt),
      C::Int("difficultBossHP", &StageTemplate::difficultBossHP),
      C::Int("difficultAtt", &StageTemplate::difficultAtt),
      C::Int("difficultHP", &StageTemplate::difficultHP),
      C::Int("coin", &StageTemplate::coin),
      C::Int("diamond", &StageTemplate::diamond),
      C::Text("rebornCharacter", &StageTemplate::rebornCharacter),
      C::Text("adCharacter", &StageTemplate::adCharacter),
  };
  return columns;
}

}  // namespace game
