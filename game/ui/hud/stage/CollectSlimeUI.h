#pragma once
// The stage's counter of rescued slimes: current over total. The rescued-slime tip flies to
// it (it installs itself as that tip's goal).
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/stage/ICollectSlimeUI.h"

namespace game {

class CollectSlimeUI : public engine::Component, public ICollectSlimeUI {
 public:
  engine::Ref<engine::Text> currentNumberText;
  engine::Ref<engine::Text> totalNumberText;

  // The counter of the loaded scenes (cached, found again once gone); nullptr when none.
  static CollectSlimeUI* GetSlimeUI();

  void SetTotalSlimeNumber(int totalNumber);
  void SetCurrentSlimeNumber(int currentNumber) override;

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<CollectSlimeUI>& f);
};

}  // namespace game
