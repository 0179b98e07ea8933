#pragma once
// The upgrade panel's host on the hub's trigger canvas: the defence shows it while the player
// stands in the upgrade ring and hides it when he leaves. The host's animator plays the
// panel in and out ("Show"); the end of the way out puts the panel away.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/base/defence/IDefencePanel.h"

namespace engine {
class Animator;
}

namespace game {

class MainEnemyUpgradeUITriggerUI : public engine::Component, public IDefencePanel {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> mainEnemyUpgradeUIGo;
  bool isShow = false;

  void Show() override;
  void Hide() override;

  void Awake() override;
  static void Fields(engine::FieldList<MainEnemyUpgradeUITriggerUI>& f);
};

}  // namespace game
