/*
 * Counts the kills of the lesson's enemy container and finishes when the required number is
 * reached. Meanwhile a sequence waits for a controlled body and gives it practically endless
 * control time. Listening for kills begins in StartLearning and stops at the goal, the lesson's
 * end or destruction, whichever comes first.
 */
#include "game/stages/tutorial/AttackLearning.h"

#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/control/IControlPanel.h"
#include "game/ui/hud/stage/KillPanel.h"

namespace game {

static const bool kAttackLearningReg = engine::RegisterComponent<AttackLearning>("AttackLearning");

void AttackLearning::Fields(engine::FieldList<AttackLearning>& f) {
  BaseFields(f);
  f.Field("mFillProgress", &AttackLearning::mFillProgress)
      .Field("enemyContainer", &AttackLearning::enemyContainer)
      .Field("mTargetTips", &AttackLearning::mTargetTips)
      .Field("KillPanel", &AttackLearning::killPanel);
}

void AttackLearning::StartLearning() {
  SetFill(mFillProgress, 0);
  EventManager::StartListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &AttackLearning::OnKillEnemy));
  listeningKills_ = true;
  ShowAll(mTargetTips, true);
  // The body may not exist yet, so the wait runs beside the lesson and does not hold it up.
  StartSequence(WaitForBody());
  if (KillPanel* panel = killPanel.Get()) panel->LearningShow(enemyContainer.Get());
}

engine::Co AttackLearning::WaitForBody() {
  co_await engine::Wait::Until([] {
    PlayerContainer* pc = PlayerContainer::Instance();
    return pc && pc->SlavePlayer.Get();
  });
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->SlavePlayer.Get() : nullptr;
  if (!body) co_return;
  body->IsLearning = true;
  // Total and remaining time get the same value, so the share left starts at 1; it amounts to
  // about 115 days.
  body->AttachDuration = kUnlimitedControl;
  body->LeftAttachDuration = kUnlimitedControl;
  IControlPanel::Instance().HideQuitButton();
}

// The enemy passed in is ignored: the count is read from the container.
void AttackLearning::OnKillEnemy(EnemyBase*) {
  EnemyContainer* container = enemyContainer.Get();
  if (!container) return;
  const int need = container->needKillEnemyCount;
  const int killed = container->KillEnemyCount();
  // With 2 of 5 killed the fill is 0.4; a need of 0 shows a full bar and avoids dividing by zero.
  SetFill(mFillProgress, need > 0 ? static_cast<float>(killed) / static_cast<float>(need) : 1);
  if (killed >= need) {
    // Unsubscribing first keeps a further kill from reporting the goal again.
    StopListeningKills();
    Finish();
  }
}

void AttackLearning::EndLearning() { StopListeningKills(); }

void AttackLearning::OnDestroy() {
  StopListeningKills();
  LearningBase::OnDestroy();
}

void AttackLearning::StopListeningKills() {
  // Several paths lead here, so repeated calls must do nothing.
  if (!listeningKills_) return;
  listeningKills_ = false;
  EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &AttackLearning::OnKillEnemy));
}

}  // namespace game
