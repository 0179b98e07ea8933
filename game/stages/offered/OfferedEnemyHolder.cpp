/*
 * Shared work of the offered-enemy holders: splitting a row's kinds, spawning a body on a stand
 * point, hiding trigger hints and handing a body to the player. Spawned enemies wait inactive in
 * spawnEnemys, whose index matches both the stand points and the triggers. TakeEnemy wakes the
 * chosen one, reports it, and then passes control to it from the body the player holds.
 */
#include "game/stages/offered/OfferedEnemyHolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/save/GameData.h"
#include "game/data/types/EnumNames.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

EnemyBase* OfferedEnemyHolder::SpawnAdEnemy(std::string_view enemy, engine::SceneObject* parent) {
  if (!parent) return nullptr;
  const engine::Vec3 pos = parent->transform().position();
  const engine::Quat rot = parent->transform().rotation();
  // Spawned at the stand point's place and rotation and also parented to it, so it goes wherever
  // the stand point goes.
  engine::SceneObject* o = world().Instantiate(enemy, pos, rot, &parent->transform());
  EnemyBase* e = o ? o->GetComponentInChildren<EnemyBase>(true) : nullptr;
  if (!e) return nullptr;
  // Marked before the setup call, so the setup already runs on an enemy known as offered.
  e->SetIsAdEnemy(true);
  e->InitSpawnEnemy(kOfferedLevel, false);
  return e;
}

std::vector<std::string> OfferedEnemyHolder::SplitKinds(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  // The bound includes the text's size, so an empty text goes round once and adds nothing. After
  // the last name, from is size + 1 and the loop ends.
  while (from <= text.size()) {
    size_t to = text.find(',', from);
    if (to == std::string::npos) to = text.size();
    std::string name = text.substr(from, to - from);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Blank entries are dropped: "Soldier, ,Zombie" gives Soldier and Zombie.
    if (!name.empty()) out.push_back(std::move(name));
    from = to + 1;
  }
  return out;
}

void OfferedEnemyHolder::HideTriggerTips() {
  for (const auto& t : triggers)
    if (engine::SceneObject* tips = QuindleUtils::FindGameObject(t.Get(), "tips_hp")) tips->SetActive(false);
}

void OfferedEnemyHolder::TakeEnemy(int no, const std::string& eventName, int stageNo) {
  // Callers count stand points from 1, the list from 0. A number of 0 or less is caught by the
  // range check.
  const int i = no - 1;
  if (i < 0 || i >= static_cast<int>(spawnEnemys.size())) {
    engine::Log::Warn("{}: no offered enemy at stand point {}", object().name(), no);
    return;
  }
  EnemyBase* enemy = spawnEnemys[static_cast<size_t>(i)].Get();
  // An empty stand point, or one whose enemy was already taken or is gone.
  if (!enemy || enemy->IsActive() || enemy->IsDead()) return;
  // Activating first also makes a repeated trigger harmless, since the check above then turns it
  // away.
  enemy->SetIsActive(true);
  // There may be fewer triggers than enemies; an enemy without one is still taken.
  if (i < static_cast<int>(triggers.size()))
    if (engine::SceneObject* t = triggers[static_cast<size_t>(i)].Get()) t->SetActive(false);
  GameData::SendAnalyticsEvent(eventName, {{"stage", stageNo}, {"enemy", EnumName(enemy->roleType)}});

  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* controlled = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  // With no controlled body the enemy is already awake and reported, but no control changes hands.
  if (!controlled) return;
  // Marked before the hand-over: a body given up may be on its way out.
  controlled->isInRest = true;
  if (auto* hero = dynamic_cast<GloobPlayer*>(controlled)) {
    // Swallow takes no argument, so its target has to be set before the call. Any other body
    // passes control directly.
    hero->mCurrentSwallowTarget = enemy;
    hero->Swallow();
  } else {
    controlled->ChangeControlSlave(enemy);
  }
}

}  // namespace game
