/*
 * Binds five cells of a row to typed fields; the loader walks the list in order.
 */
#include "game/data/tables/IapResTemplate.h"

namespace game {

const std::vector<TemplateColumn<IapResTemplate>>& IapResTemplate::Columns() {
  using C = TemplateColumn<IapResTemplate>;
  // Cells are matched by position, not name, so swapping entries would silently load wrong values.
  static const std::vector<C> columns = {
      C::Text("buyType", &IapResTemplate::buyType),
      C::Text("buyIapKey", &IapResTemplate::buyIapKey),
      C::Int("buyNumber", &IapResTemplate::buyNumber),
      C::Text("resType", &IapResTemplate::resType),
      C::Int("resNumber", &IapResTemplate::resNumber),
  };
  return columns;
}

}  // namespace game
