#pragma once
// The city's upgrade panel: the five lines below it, refreshed together (a purchase in one
// line changes the balance every other line reads).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class MainEnemyUPgradesItem;

class MainEnemyUpgradeUI : public engine::Component {
 public:
  std::vector<engine::Ref<MainEnemyUPgradesItem>> mainEnemyUPgradesItem;

  // Every line takes this panel as its owner and refreshes.
  void UpdateItem();

  void Awake() override;
  static void Fields(engine::FieldList<MainEnemyUpgradeUI>&) {}
};

}  // namespace game
