/*
 * Shows an attacker's level and health from numbers passed in by its owner, not read from the
 * actor. InitHp sets both fills at once, while UpdateHealth lets the trailing one drain.
 * LateUpdate keeps the bar in place. DrainFill also serves HudUI.
 */
#include "game/ui/hud/world/HudUIMainEnemy.h"

#include "engine/tween/Tween.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/world/HudFade.h"

namespace game {

static const bool kHudUIMainEnemyReg = engine::RegisterComponent<HudUIMainEnemy>("HudUIMainEnemy");

void HudUIMainEnemy::Fields(engine::FieldList<HudUIMainEnemy>& f) {
  f.Field("mLevelNumberText", &HudUIMainEnemy::mLevelNumberText)
      .Field("mHpFillImage", &HudUIMainEnemy::mHpFillImage)
      .Field("mHpSubFillImage", &HudUIMainEnemy::mHpSubFillImage)
      .Field("hpRootGo", &HudUIMainEnemy::hpRootGo)
      .Field("hpCanvasGroup", &HudUIMainEnemy::hpCanvasGroup)
      .Field("followTrans", &HudUIMainEnemy::followTrans);
}

void DrainFill(engine::Image* fill, float to, float seconds) {
  if (!fill) return;
  // Stopped in both cases: a drain still running would overwrite a value set at once, or compete
  // with the new drain.
  engine::Tween::KillTarget(fill);
  if (seconds <= 0) {
    fill->SetFillAmount(to);
    return;
  }
  // Starts from the fill as it looks now. If a hit to 0.5 comes while the drain stands at 0.7, it
  // goes from 0.7 to 0.5 over the full time.
  engine::Tween::Float(fill->fillAmount, to, seconds, [fill](float v) { fill->SetFillAmount(v); }).SetTarget(fill);
}

void HudUIMainEnemy::Awake() {
  savePosY = transform().localPosition().y;
  camera_.Get(world());
}

void HudUIMainEnemy::LateUpdate() {
  engine::Transform* follow = followTrans.Get();
  // followTrans must be set before the first LateUpdate, or the bar removes itself there.
  if (!follow) {
    world().Destroy(&object());
    return;
  }
  FaceAndFollow(transform(), camera_.Get(world()), follow, savePosY);
}

void HudUIMainEnemy::InitLevel(int level) { SetTextNumber(mLevelNumberText.Get(), level); }

void HudUIMainEnemy::InitHp(int hp, int maxHp) {
  const float r = HealthRatio(static_cast<float>(hp), static_cast<float>(maxHp));
  if (engine::Image* f = mHpFillImage.Get()) f->SetFillAmount(r);
  DrainFill(mHpSubFillImage.Get(), r, 0);
}

void HudUIMainEnemy::UpdateHealth(int hp, int maxHp) {
  const float r = HealthRatio(static_cast<float>(hp), static_cast<float>(maxHp));
  if (engine::Image* f = mHpFillImage.Get()) f->SetFillAmount(r);
  DrainFill(mHpSubFillImage.Get(), r, kSubFillSeconds);
}

void HudUIMainEnemy::Show() {
  // isShow starts true, so Show does nothing until a Hide has come first.
  if (isShow) return;
  isShow = true;
  HudFade::Show(hpRootGo.Get(), hpCanvasGroup.Get());
}

void HudUIMainEnemy::Hide(bool withAni) {
  if (!isShow) return;
  isShow = false;
  HudFade::Hide(hpRootGo.Get(), hpCanvasGroup.Get(), withAni);
}

}  // namespace game
