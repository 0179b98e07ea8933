/*
 * Lays out the two cells after the key.
 */
#include "game/data/tables/PlayerPropTemplate.h"

namespace game {

const std::vector<TemplateColumn<PlayerPropTemplate>>& PlayerPropTemplate::Columns() {
  using C = TemplateColumn<PlayerPropTemplate>;
  // The value keeps its fraction, while a price such as "2.5" reads as 0.
  static const std::vector<C> columns = {
      C::Float("value", &PlayerPropTemplate::value),
      C::Int("price", &PlayerPropTemplate::price),
  };
  return columns;
}

}  // namespace game
