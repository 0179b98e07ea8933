/*
 * Lays out a level row whose names are resolved to string-table rows while loading.
 */
#include "game/data/tables/SlimeLevelTemplate.h"

#include "game/data/tables/StringTemplate.h"

namespace game {

const std::vector<TemplateColumn<SlimeLevelTemplate>>& SlimeLevelTemplate::Columns() {
  using C = TemplateColumn<SlimeLevelTemplate>;
  // One cell fills both name fields; skill stays unsplit text.
  static const std::vector<C> columns = {
      C::List("slimeNameList", &SlimeLevelTemplate::slimeNameList, &SlimeLevelTemplate::slimeName),
      C::Text("skill", &SlimeLevelTemplate::skill),
  };
  return columns;
}

}  // namespace game
