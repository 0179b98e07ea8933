/*
 * Maps the Clean stage table's four columns to row members, all as text, coin and diamond
 * included; the list is built once and shared.
 */
#include "game/data/tables/CleanStageTemplate.h"

namespace game {

const std::vector<TemplateColumn<CleanStageTemplate>>& CleanStageTemplate::Columns() {
  using C = TemplateColumn<CleanStageTemplate>;
  static const std::vector<C> columns = {
      C::Text("path", &CleanStageTemplate::path),
      C::Text("prefab", &CleanStageTemplate::prefab),
      C::Text("coin", &CleanStageTemplate::coin),
      C::Text("diamond", &CleanStageTemplate::diamond),
  };
  return columns;
}

}  // namespace game
