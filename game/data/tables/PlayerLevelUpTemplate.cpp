/*
 * Gives the loader no columns, so any cells after a row's key are ignored.
 */
#include "game/data/tables/PlayerLevelUpTemplate.h"

namespace game {

const std::vector<TemplateColumn<PlayerLevelUpTemplate>>& PlayerLevelUpTemplate::Columns() {
  static const std::vector<TemplateColumn<PlayerLevelUpTemplate>> columns;
  return columns;
}

}  // namespace game
