/*
 * Holds the state of one Survive run and moves it from arena to result. CreateStage resets that
 * state, loads the row, builds the arena and places the hero; StartSurvive lets the clock run;
 * Update advances it and declares Success; StageFinish writes the outcome to the saved
 * preferences. CurrentStageConfig is the hinge: while it is null the clock stands still and no run
 * can count as passed. Other code reaches the level through a link that is set in Awake and
 * cleared in OnDestroy.
 */
#include "game/stages/modes/survive/SurviveStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/survive/SurviveStageRows.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"

#include <algorithm>

namespace game {

void SurviveStageManager::Awake() {
  StageGiveUp::Register(static_cast<ISurviveStageGiveUp*>(this));
  // The check keeps a second rows component from being added if the object already carries one.
  if (!GetComponent<SurviveStageRows>()) object().AddComponent<SurviveStageRows>();
  // The function captures nothing and looks the manager up on each call, so it holds no pointer
  // that could go stale. Without a manager it answers level 1.
  GameDataLinks::surviveStageLevel = [] {
    const SurviveStageManager* m = SurviveStageManager::Instance();
    return m ? m->GetCurrentStageLevel() : 1;
  };
}

void SurviveStageManager::OnDestroy() {
  GameDataLinks::surviveStageLevel = nullptr;
  Singleton<SurviveStageManager>::OnDestroy();
}

int SurviveStageManager::GetCurrentStageLevel() const {
  const GameManager* gm = GameManager::Instance();
  // Without a game manager the day comes straight from the preferences, with 0 as the default. Day
  // 73 gives level 50.
  const int day = gm ? gm->GetGamePlayDay() : engine::Prefs::GetInt(PrefsKeys::PLAY_DAY, 0);
  return std::min(day, kMaxStageLevel);
}

int SurviveStageManager::GetTodayBestTime() const {
  // The record is stored per level, so each play day has its own until the cap. From day 50 on all
  // days share the entry of level 50.
  return engine::Prefs::GetInt(PrefsKeys::Of(PrefsKeys::SurviveStageTime, GetCurrentStageLevel()), 0);
}

bool SurviveStageManager::CreateStage(int stageNo, engine::SceneObject& rootGo) {
  GameData::Instance().CurrentGameType = GameType::SurviveStage;
  // A clock left running by a run that never ended must not carry into this one.
  IsInSurvive = false;
  levelParts.clear();
  // On an unknown stage the row becomes null, which also stops Update from timing anything, while
  // CurrentStageNo keeps its earlier value.
  CurrentStageConfig = SurviveTemplate::Tem(stageNo);
  if (!CurrentStageConfig) {
    engine::Log::Error("Survive Stage Config Error{}", stageNo);
    return false;
  }
  CurrentStageNo = stageNo;
  // Registered before the arena is instantiated, so that anything asking for the stage's
  // difficulty while it spawns already finds this row.
  if (SurviveStageRows* rows = GetComponent<SurviveStageRows>()) SeamSlot<IStageManager>::Register(rows);
  const std::string path = CurrentStageConfig->path + CurrentStageConfig->prefab;
  engine::World::InstantiateOptions options;
  options.parent = &rootGo.transform();
  engine::SceneObject* stage = world().Instantiate(path, options);
  if (!stage) {
    engine::Log::Error("Survive Stage Config Error{}: no stage object at {}", stageNo, path);
    return false;
  }
  stage->SetName(path);
  // The arena stands only now, after its scene loaded: its floors join the navigation mesh.
  if (auto* surface = world().FindObjectOfType<engine::NavMeshSurface>()) surface->BuildNavMesh();
  // Has to run before the first part is looked up below, since it fills levelParts from the new
  // arena.
  InitStageInfo(*stage);
  StageTime = 0;
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::SurviveStageStart), {{"stageNo", stageNo}});

  LevelPart* first = levelParts.empty() ? nullptr : levelParts.front().Get();
  LogicWallControl* control = first ? first->logicWallControl.Get() : nullptr;
  engine::Transform* stand = control ? control->standPointTrans.Get() : nullptr;
  if (!stand) {
    engine::Log::Error("Survive Stage Config Error{}: its first part has no stand point", stageNo);
    // The arena stands and can be played, so this still counts as success; the hero simply stays
    // where it was.
    return true;
  }
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
  if (!hero) return true;
  const engine::Vec3 at = stand->position();
  hero->transform().SetPosition(at);
  // The body is moved along with the transform so the two agree, and its speed is cleared so that
  // motion from before does not carry the hero off the stand point.
  if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(at);
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
  // Comes last because the followers are to be placed once the hero is at its new position.
  pc->ResetFollowerPos();
  return true;
}

void SurviveStageManager::InitStageInfo(engine::SceneObject& stageGo) {
  // References to the parts of an earlier arena are dropped, so the list describes this one alone.
  levelParts.clear();
  for (LevelPart* part : stageGo.GetComponentsInChildren<LevelPart>(false)) levelParts.emplace_back(part);
}

void SurviveStageManager::StartSurvive() {
  // Later fighting parts call this too. One that activates 40 s into the run must not set the
  // clock back to 0.
  if (IsInSurvive) return;
  IsInSurvive = true;
  StageTime = 0;
}

void SurviveStageManager::Update() {
  // Only a run in play is timed: a lost run stays lost, the hub does not count.
  if (!IsInSurvive || !CurrentStageConfig || GameManager::mGameState() != GameState::Playing) return;
  StageTime += world().time().deltaTime();
  // The change of state also ends the timing, as the next Update no longer finds the game in
  // Playing.
  if (StageTime > static_cast<float>(CurrentStageConfig->time))
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Success);
}

void SurviveStageManager::StageFinish() {
  // Fractions are cut off: a run that ends at 60.02 s counts as 60 and passes a target of 60,
  // while one lost at 59.9 s counts as 59 and does not.
  const int t = static_cast<int>(StageTime);
  const int level = GetCurrentStageLevel();
  // Every run clears the record, so each chest can be earned again the next time.
  engine::Prefs::SetInt(PrefsKeys::Of(PrefsKeys::SurviveStageTime, level), 0);
  const bool pass = CurrentStageConfig && t >= CurrentStageConfig->time;
  if (pass) {
    // Written only for a pass, so a failed run leaves an earlier pass mark of this level in place.
    engine::Prefs::SetInt(PrefsKeys::Of(PrefsKeys::SurviveStage, level), 1);
    GameData::Instance().SetGameStatus(GameType::SurviveStage, GameStatus::Wait);
  }
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::SurviveStageFinish),
                               {{"stageNo", CurrentStageNo}, {"stageTime", t}, {"pass", pass}});
}

}  // namespace game
