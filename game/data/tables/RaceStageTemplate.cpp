/*
 * Tells the shared loader which cell fills which field of a stage row.
 */
#include "game/data/tables/RaceStageTemplate.h"

namespace game {

const std::vector<TemplateColumn<RaceStageTemplate>>& RaceStageTemplate::Columns() {
  using C = TemplateColumn<RaceStageTemplate>;
  // The comma lists stay raw text here, since an integer column would read "1,2" as 12, taking the
  // comma as a thousands separator.
  static const std::vector<C> columns = {
      C::Text("path", &RaceStageTemplate::path),
      C::Text("prefab", &RaceStageTemplate::prefab),
      C::Text("coin", &RaceStageTemplate::coin),
      C::Text("diamond", &RaceStageTemplate::diamond),
      C::Text("card", &RaceStageTemplate::card),
      C::Int("maxScore", &RaceStageTemplate::maxScore),
      C::Text("adCharacter", &RaceStageTemplate::adCharacter),
  };
  return columns;
}

}  // namespace game
