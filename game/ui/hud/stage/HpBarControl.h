#pragma once
// The one screen-wide health bar of the active boss or elite: the first boss or elite that
// reports its health is bound until it dies (a boss kind shows the boss caption, an ordinary
// enemy flagged as boss the elite one); a boss warning tip shows before a boss wave and goes
// when the bar opens.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/stage/IHpBarControl.h"

namespace game {

class IHealth;

class HpBarControl : public engine::Component, public IHpBarControl {
 public:
  static constexpr float kSubFillSeconds = 1;

  engine::Ref<engine::SceneObject> bossRootGo;
  engine::Ref<engine::SceneObject> bossTextGo;
  engine::Ref<engine::SceneObject> eliteTextGo;
  engine::Ref<engine::Image> bossHpFillImage;
  engine::Ref<engine::Image> bossHpSubFillImage;
  engine::Ref<engine::SceneObject> bossWarningTipGo;
  engine::Ref<IHealth> _bossHealth;
  bool isBossActive = false;
  bool isWarningShow = false;

  // The bar of the loaded scenes (cached, found again once gone); nullptr when none.
  static HpBarControl* Instance();

  void BossActive();
  void BossWarningShow() override;
  void BossWarningHide();
  void BossDisable(EnemyBase* dying = nullptr) override;
  void UpdateBossHealth(EnemyBase* enemy, bool withAni) override;

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<HpBarControl>& f);
};

}  // namespace game
