/*
 * Maps the cells after the key to fields by position, for the shared loader to fill.
 */
#include "game/data/tables/GameUnlockTemplate.h"

namespace game {

const std::vector<TemplateColumn<GameUnlockTemplate>>& GameUnlockTemplate::Columns() {
  using C = TemplateColumn<GameUnlockTemplate>;
  // Order is the contract: level reads cell 1 and buildingname cell 4.
  static const std::vector<C> columns = {
      C::Int("level", &GameUnlockTemplate::level),
      C::Int("diamond", &GameUnlockTemplate::diamond),
      C::Int("cooldown", &GameUnlockTemplate::cooldown),
      C::Text("buildingname", &GameUnlockTemplate::buildingname),
  };
  return columns;
}

}  // namespace game
