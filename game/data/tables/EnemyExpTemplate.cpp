/*
 * Supplies the table with an empty column list, so loading stores just each row's key.
 */
#include "game/data/tables/EnemyExpTemplate.h"

namespace game {

const std::vector<TemplateColumn<EnemyExpTemplate>>& EnemyExpTemplate::Columns() {
  static const std::vector<TemplateColumn<EnemyExpTemplate>> columns;
  return columns;
}

}  // namespace game
