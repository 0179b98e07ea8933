/*
 * Drives one shared health bar that is opened either by the boss event or by the first health
 * report. That report binds its enemy in _bossHealth, and later reports redraw the bound enemy
 * until BossDisable closes the bar and clears the binding. Opening the bar also takes down the
 * warning tip.
 */
#include "game/ui/hud/stage/HpBarControl.h"

#include "engine/anim/Animator.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/HudInstance.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/world/HudUIMainEnemy.h"

namespace game {

static const bool kHpBarControlReg = engine::RegisterComponent<HpBarControl>("HpBarControl");

void HpBarControl::Fields(engine::FieldList<HpBarControl>& f) {
  f.Field("bossRootGo", &HpBarControl::bossRootGo)
      .Field("bossTextGo", &HpBarControl::bossTextGo)
      .Field("eliteTextGo", &HpBarControl::eliteTextGo)
      .Field("bossHpFillImage", &HpBarControl::bossHpFillImage)
      .Field("bossHpSubFillImage", &HpBarControl::bossHpSubFillImage)
      .Field("bossWarningTipGo", &HpBarControl::bossWarningTipGo);
}

HpBarControl* HpBarControl::Instance() { return FindHudInstance<HpBarControl>(); }

namespace {
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void HpBarControl::Awake() {
  // The root starts hidden to match isBossActive being false.
  SetOn(bossRootGo, false);
  EventManager::StartListening(EventNames::EVENT_BOSS_ACTIVE, Callback<>(this, &HpBarControl::BossActive));
  SeamSlot<IHpBarControl>::Register(this);
}

void HpBarControl::OnDestroy() {
  EventManager::StopListening(EventNames::EVENT_BOSS_ACTIVE, Callback<>(this, &HpBarControl::BossActive));
  SeamSlot<IHpBarControl>::Unregister(this);
}

// The event and the first health report may both arrive for one boss; the flag makes the second
// call do nothing.
void HpBarControl::BossActive() {
  if (isBossActive) return;
  isBossActive = true;
  SetOn(bossRootGo, true);
  BossWarningHide();
}

void HpBarControl::BossWarningShow() {
  if (isWarningShow) return;
  isWarningShow = true;
  SetOn(bossWarningTipGo, true);
}

void HpBarControl::BossWarningHide() {
  if (!isWarningShow) return;
  isWarningShow = false;
  // The tip's own "Hide" animation takes it off.
  engine::SceneObject* tip = bossWarningTipGo.Get();
  engine::Animator* a = tip ? tip->GetComponent<engine::Animator>() : nullptr;
  // The trigger needs a running animator; without one the tip is switched off directly, or it
  // would stay on screen.
  if (a && a->isActiveAndEnabled()) a->SetTrigger("Hide");
  else if (tip) tip->SetActive(false);
}

void HpBarControl::UpdateBossHealth(EnemyBase* enemy, bool withAni) {
  if (!_bossHealth) {
    if (!enemy) return;
    _bossHealth = static_cast<IHealth*>(enemy);
    const bool bossKind = enemy->IsBossKind();
    // Captions are chosen once, at binding, and exactly one of the two is switched on.
    SetOn(bossTextGo, bossKind);
    SetOn(eliteTextGo, !bossKind);
    BossActive();
  }
  // While one is bound, another's report shows the bound one's health.
  IHealth* bound = _bossHealth.Get();
  const float r = HealthRatio(static_cast<float>(bound->CurrentHp()), static_cast<float>(bound->MaxHp()));
  if (engine::Image* f = bossHpFillImage.Get()) f->SetFillAmount(r);
  // The main fill jumps to the new ratio while the second fill gets one second to reach it, or
  // zero without animation.
  DrainFill(bossHpSubFillImage.Get(), r, withAni ? kSubFillSeconds : 0);
}

void HpBarControl::BossDisable(EnemyBase* dying) {
  if (!isBossActive) return;
  IHealth* bound = _bossHealth.Get();
  // The call is refused only when both enemies are known and differ. A null dying enemy, or a bar
  // opened by the event with nothing bound yet, closes it.
  if (dying && bound && bound != static_cast<IHealth*>(dying)) return;
  isBossActive = false;
  SetOn(bossRootGo, false);
  // Clearing the binding lets the next reporting enemy bind and choose its captions.
  _bossHealth.Reset();
}

}  // namespace game
