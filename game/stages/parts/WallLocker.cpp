/*
 * Keeps a kill label in step with the part's EnemyContainer and publishes the open exit. Kill
 * events prompt a fresh read of the container's count, while Hide writes the exit flag and target
 * into LevelPart, where FinishDoorIndicator picks them up. Unlocking has two stages: Hide starts
 * the animation, and OnHideEnd later switches the object off.
 */
#include "game/stages/parts/WallLocker.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/parts/LevelPart.h"

#include <fmt/format.h>

namespace game {

static const bool kWallLockerReg = engine::RegisterComponent<WallLocker>("WallLocker");

void WallLocker::Fields(engine::FieldList<WallLocker>& f) {
  f.Field("mEnemyNumberText", &WallLocker::mEnemyNumberText)
      .Field("redTipBannerGo", &WallLocker::redTipBannerGo)
      .Field("b_UpdateText", &WallLocker::b_UpdateText);
}

void WallLocker::Awake() {
  animator = GetComponent<engine::Animator>();
  levelPart = GetComponentInParent<LevelPart>(true);
  // Senders reach these methods by string, so renaming one here breaks them without a compile
  // error.
  RegisterMessage("Hide", [this](const engine::MessageArg&) { Hide(); });
  RegisterMessage("Show", [this](const engine::MessageArg&) { Show(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  EventManager::StartListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &WallLocker::OnKillEnemy));
  listening_ = true;
}

void WallLocker::OnDestroy() {
  // The event manager's callback points at this object, so it must be removed before the object
  // goes.
  if (listening_)
    EventManager::StopListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &WallLocker::OnKillEnemy));
  listening_ = false;
}

void WallLocker::Start() {
  // Read in Start, not Awake, because LevelPart fills enemyContainer in its own Awake, which may
  // run later than this one's. The quota is copied once, so a later change to it does not reach
  // the label.
  if (LevelPart* part = levelPart.Get()) enemyContainer = part->enemyContainer;
  if (EnemyContainer* c = enemyContainer.Get()) totalEnemy = c->needKillEnemyCount;
  WriteCount();
}

void WallLocker::WriteCount() {
  if (!b_UpdateText) return;
  if (engine::Text* t = mEnemyNumberText.Get()) t->SetText(fmt::format("{0}/{1}", killEnemy, totalEnemy));
}

// The part's own count, whichever enemy the event names.
void WallLocker::OnKillEnemy(EnemyBase*) {
  EnemyContainer* c = enemyContainer.Get();
  if (!c) return;
  const int kills = c->KillEnemyCount();
  // A kill in another part leaves this count unchanged, and the label is not rewritten.
  if (kills == killEnemy) return;
  killEnemy = kills;
  WriteCount();
}

void WallLocker::Show() { object().SetActive(true); }

// The object stays active here, as switching it off now would cut the unlock animation short.
void WallLocker::Hide() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Unlock");
  HideEnemyCount();
  if (LevelPart* part = levelPart.Get()) {
    part->IsFinshDoorOpen = true;
    // With the sign at z 40 the target is z 50, so the arrow still has a direction to show when
    // the body reaches the sign.
    part->FinishDoorTargetPos = transform().position() + engine::Vec3(0, 0, 10);
  }
}

void WallLocker::HideEnemyCount() {
  if (engine::Text* t = mEnemyNumberText.Get()) t->object().SetActive(false);
  if (engine::SceneObject* banner = redTipBannerGo.Get()) banner->SetActive(false);
}

// Brings back only the number; the banner stays as it is.
void WallLocker::ShowEnemyCount() {
  if (engine::Text* t = mEnemyNumberText.Get()) t->object().SetActive(true);
}

void WallLocker::OnHideEnd() { object().SetActive(false); }

}  // namespace game
