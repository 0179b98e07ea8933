/*
 * Counts the kills of one enemy container and shows them against its quota. The level-part event
 * leads to Show or Hide, and the tutorial calls LearningShow; both ways of showing end in Bind,
 * which stores the container, resets the display and starts listening for kills. OnKillEnemy then
 * redraws the count until the quota is met and the clear label takes its place. isShow tells
 * whether the panel is bound, even while its hide animation still plays.
 */
#include "game/ui/hud/stage/KillPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/ILevelPart.h"
#include "game/ui/hud/HudText.h"

namespace game {

static const bool kKillPanelReg = engine::RegisterComponent<KillPanel>("KillPanel");

void KillPanel::Fields(engine::FieldList<KillPanel>& f) {
  f.Field("mEnemyNumberText", &KillPanel::mEnemyNumberText).Field("mClearTextGo", &KillPanel::mClearTextGo).Field("mFightGo", &KillPanel::mFightGo);
}

namespace {
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void KillPanel::Awake() {
  _animator = GetComponent<engine::Animator>();
  // The listener starts here and lasts until OnDestroy, because the panel switches itself off on
  // the next line and must still hear the event that shows it.
  EventManager::StartListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &KillPanel::ActiveLevelPart));
  object().SetActive(false);
}

void KillPanel::OnDestroy() {
  EventManager::StopListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &KillPanel::ActiveLevelPart));
  EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &KillPanel::OnKillEnemy));
}

void KillPanel::ActiveLevelPart() {
  // The tutorial shows and hides the panel itself.
  if (world().scenes().activeSceneName() == "LearningScene") return;
  ILevelPart* part = IStageControl::Instance().CurrentLevelPart();
  // With no current part this goes on to Show, which logs the error and leaves the panel as it
  // was.
  if (part && (part->IsRestPart() || part->IsBossPart())) Hide();
  else Show();
}

void KillPanel::Show() {
  ILevelPart* part = IStageControl::Instance().CurrentLevelPart();
  EnemyContainer* container = part ? part->GetEnemyContainer() : nullptr;
  if (!container) {
    engine::Log::Error("KillPanel: {} to count kills of", part ? "the level part has no enemy container" : "no level part");
    return;
  }
  // Shown for another part's container already (a battle part right after another): rebind.
  if (isShow && _enemyContainer.Get() == container) return;
  Bind(part, container);
}

// Unlike Show, this does not rebind: while the panel is shown, a different container is ignored.
void KillPanel::LearningShow(EnemyContainer* container) {
  if (isShow) return;
  if (!container) {
    engine::Log::Error("KillPanel: no enemy container to count kills of");
    return;
  }
  Bind(nullptr, container);
}

void KillPanel::Bind(ILevelPart* part, EnemyContainer* container) {
  // Read before SetActive(true) below, which would make it true in every case.
  const bool wasActive = object().activeSelf();
  isShow = true;
  _levelPart = part;
  _enemyContainer = container;
  totalEnemy = container->needKillEnemyCount;
  // The count is taken from the container, so kills made before the panel opened are included.
  killEnemy = container->KillEnemyCount();
  SetTextFraction(mEnemyNumberText.Get(), killEnemy, totalEnemy);
  SetOn(mClearTextGo, false);
  if (engine::Text* t = mEnemyNumberText.Get()) t->object().SetActive(true);
  object().SetActive(true);
  SetOn(mFightGo, true);
  // A panel still playing its hide goes back to showing (activation starts it there anyway).
  if (wasActive)
    if (engine::Animator* a = _animator.Get(); a && a->HasState("Show")) a->Play("Show");
  const Callback<EnemyBase*> onKill(this, &KillPanel::OnKillEnemy);
  // Stopping first keeps a single registration when a shown panel is bound to another container.
  EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, onKill);
  EventManager::StartListening(EventNames::EVENT_KILL_ENEMY, onKill);
}

void KillPanel::Hide() {
  if (!isShow) return;
  isShow = false;
  EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &KillPanel::OnKillEnemy));
  engine::Animator* a = _animator.Get();
  if (a && a->isActiveAndEnabled() && a->HasState("Hide")) a->Play("Hide");
  else object().SetActive(false);
}

// The event only prompts a recount from the container. With a quota of 10, going from 8 to 9
// redraws the number and plays "Kill"; going to 10 swaps the number for the clear label and sets
// "Change".
void KillPanel::OnKillEnemy(EnemyBase*) {
  EnemyContainer* container = _enemyContainer.Get();
  if (!container) return;
  const int count = container->KillEnemyCount();
  // Another container's kill, or a death that did not count.
  if (count == killEnemy) return;
  killEnemy = count;
  SetTextFraction(mEnemyNumberText.Get(), killEnemy, totalEnemy);
  engine::Animator* a = _animator.Get();
  if (killEnemy < totalEnemy) {
    if (a) a->SetTrigger("Kill");
    return;
  }
  SetOn(mClearTextGo, true);
  SetOn(mFightGo, false);
  if (engine::Text* t = mEnemyNumberText.Get()) t->object().SetActive(false);
  if (a) a->SetTrigger("Change");
}

}  // namespace game
