/*
 * Drives an enemy's marker by polling. Each Update first lets CheckShow call Show while the enemy
 * matters, which resets the timer, then StateCheck picks the look or hides the marker. When the
 * Show calls stop, currentShowTime grows until it reaches showTime and the marker shrinks away.
 * Bosses skip the look changes and the timeout. Show and Hide share one tween, pop_, and the
 * isShow flag.
 */
#include "game/ui/hud/world/IndicatorArrowTip.h"

#include "engine/core/Log.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"

namespace game {

static const bool kIndicatorArrowTipReg = engine::RegisterComponent<IndicatorArrowTip>("IndicatorArrowTip");

void IndicatorArrowTip::Fields(engine::FieldList<IndicatorArrowTip>& f) {
  f.Field("attachMat", &IndicatorArrowTip::attachMat)
      .Field("enemyMat", &IndicatorArrowTip::enemyMat)
      .Field("enemyNotInRange", &IndicatorArrowTip::enemyNotInRange)
      .Field("bossMat", &IndicatorArrowTip::bossMat)
      .Field("meshRenderer", &IndicatorArrowTip::meshRenderer)
      .Field("modelTrans", &IndicatorArrowTip::modelTrans)
      .Field("showTime", &IndicatorArrowTip::showTime);
}

void IndicatorArrowTip::Awake() {
  const GameType mode = GameData::Instance().CurrentGameType;
  if (mode == GameType::CrazyStage) {
    // The enemy and container handles are still empty here, so an Update that came after this
    // would change nothing.
    world().Destroy(&object());
    return;
  }
  race_ = mode == GameType::Race;
  _enemyBase = GetComponentInParent<EnemyBase>(true);
  _enemyContainer = GetComponentInParent<EnemyContainer>(true);
  const EnemyBase* enemy = _enemyBase.Get();
  // Settled once here; without an enemy the marker counts as an ordinary one.
  isBoss = enemy && (enemy->IsBoss() || enemy->IsBossKind());
  engine::Vec3 s = transform().localScale();
  transform().SetLocalScale({s.x, kHeightScale, s.z});
  engine::MeshRenderer* r = meshRenderer.Get();
  if (isBoss) {
    // Always there: the boss look, shown from the start, never timing out.
    SetLook(Look::Boss);
    // Update tests for exactly -1 to skip the timeout.
    showTime = -1;
    isShow = true;
    if (r) r->SetEnabled(true);
    return;
  }
  // Hidden and scaled to zero, ready for the first Show to pop it in.
  SetLook(Look::Attach);
  isShow = false;
  if (r) r->SetEnabled(false);
  if (engine::Transform* m = modelTrans.Get()) m->SetLocalScale(engine::Vec3(0));
}

void IndicatorArrowTip::SetLook(Look l) {
  // Called on each frame while a body is steered, so the material is assigned only when the look
  // changes.
  if (l == look_) return;
  look_ = l;
  engine::MeshRenderer* r = meshRenderer.Get();
  if (!r) return;
  switch (l) {
    case Look::Attach: r->material = attachMat; break;
    case Look::Enemy: r->material = enemyMat; break;
    case Look::NotInRange: r->material = enemyNotInRange; break;
    case Look::Boss: r->material = bossMat; break;
    case Look::None: break;
  }
}

void IndicatorArrowTip::Update() {
  if (race_) return;
  CheckShow();
  if (!isShow) return;
  currentShowTime += world().time().deltaTime();
  // With showTime 1, the marker stays for one second after the last Show, since each Show puts the
  // timer back to 0.
  if (showTime != -1 && currentShowTime >= showTime) Hide();
}

void IndicatorArrowTip::CheckShow() {
  EnemyContainer* container = _enemyContainer.Get();
  EnemyBase* enemy = _enemyBase.Get();
  if (!container || !enemy || !container->IsActive()) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  const bool steered = pc && pc->IsControlled();
  if (steered || RoleTypeSO::Instance().IsRoleUnlock(enemy->roleType)) {
    // With nobody steered, an unlocked role is enough. While a body is steered the role no longer
    // counts, but the enemy must be in range or on the target list.
    if (container->InEnemyTargetsInRange(*enemy) || container->InTargetEnemyList(*enemy) || !steered) Show();
  }
  StateCheck();
}

void IndicatorArrowTip::StateCheck() {
  if (!isShow || isBoss) return;
  const EnemyBase* enemy = _enemyBase.Get();
  const EnemyContainer* container = _enemyContainer.Get();
  if (!enemy || !container) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  const bool steered = pc && pc->IsControlled();
  // Taking over or leaving a body shrinks the marker first. If CheckShow still wants it on the
  // next frame, it pops in again, by then with the look for the new situation.
  if (steered != IsControlled) {
    IsControlled = steered;
    Hide();
    if (!steered && RoleTypeSO::Instance().IsRoleUnlock(enemy->roleType)) SetLook(Look::Attach);
    return;
  }
  if (!steered) return;
  if (enemy->IsStaticKind()) {
    Hide();
    return;
  }
  // An enemy can be shown for being on the target list alone, and then it gets the out-of-range
  // look.
  SetLook(container->InEnemyTargetsInRange(*enemy) ? Look::Enemy : Look::NotInRange);
}

void IndicatorArrowTip::Show() {
  if (!isShow) {
    if (engine::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(true);
    if (engine::Transform* m = modelTrans.Get()) {
      // A shrink still running must stop first: it drives the same scale, and its completion turns
      // the renderer off.
      pop_.Kill();
      m->SetLocalScale(engine::Vec3(0));
      pop_ = engine::Tween::Scale(m, engine::Vec3(1), kPopSeconds).SetEase(engine::Ease::OutBack);
    }
    isShow = true;
  }
  // Outside the block on purpose: this is how repeated calls keep a visible marker alive.
  currentShowTime = 0;
}

void IndicatorArrowTip::Hide() {
  if (!isShow) return;
  pop_.Kill();
  if (engine::Transform* m = modelTrans.Get()) {
    engine::Ref<engine::MeshRenderer> r = meshRenderer;
    // The renderer goes off only after the shrink, so the shrink can be seen. The handle covers a
    // renderer that is gone by then.
    pop_ = engine::Tween::Scale(m, engine::Vec3(0), kPopSeconds).SetEase(engine::Ease::OutBack).OnComplete([r] {
      if (engine::MeshRenderer* mr = r.Get()) mr->SetEnabled(false);
    });
  } else if (engine::MeshRenderer* mr = meshRenderer.Get()) {
    mr->SetEnabled(false);
  }
  currentShowTime = 0;
  // Cleared when the shrink starts, not when it ends, so a Show in between can bring the marker
  // back.
  isShow = false;
}

}  // namespace game
