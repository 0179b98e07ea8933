/*
 * Lists the single cell read after the key; text that is not a whole number gives 0.
 */
#include "game/data/tables/ShopTemplate.h"

namespace game {

const std::vector<TemplateColumn<ShopTemplate>>& ShopTemplate::Columns() {
  using C = TemplateColumn<ShopTemplate>;
  static const std::vector<C> columns = {
      C::Int("adPrice", &ShopTemplate::adPrice),
  };
  return columns;
}

}  // namespace game
