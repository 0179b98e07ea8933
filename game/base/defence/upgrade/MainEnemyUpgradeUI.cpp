/*
 * Gathers its lines once on waking, then refreshes them as a group. Each refresh also hands the
 * lines a reference to this panel, through which a purchase in one of them comes back to refresh
 * all.
 */
#include "game/base/defence/upgrade/MainEnemyUpgradeUI.h"

#include "engine/core/SceneObject.h"
#include "game/base/defence/upgrade/MainEnemyUPgradesItem.h"

namespace game {

static const bool kMainEnemyUpgradeUIReg = engine::RegisterComponent<MainEnemyUpgradeUI>("MainEnemyUpgradeUI");

void MainEnemyUpgradeUI::Awake() {
  mainEnemyUPgradesItem.clear();
  std::vector<MainEnemyUPgradesItem*> rows;
  object().GetComponentsInChildren<MainEnemyUPgradesItem>(rows, true);
  for (MainEnemyUPgradesItem* r : rows) mainEnemyUPgradesItem.emplace_back(r);
}

void MainEnemyUpgradeUI::UpdateItem() {
  for (const auto& ref : mainEnemyUPgradesItem)
    if (MainEnemyUPgradesItem* row = ref.Get()) {
      row->mainEnemyUpgradeUI = this;
      row->UpdateItem();
    }
}

}  // namespace game
