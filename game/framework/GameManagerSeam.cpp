/*
 * Keeps the game state and the pause flag on one singleton and the last scene request in per-world
 * storage, behind static functions. State and pause calls fetch the singleton afresh and accept
 * null, so they still answer when there is no manager. A state change is stored and then sent down
 * the callback chain, while pause and resume act on the time scale and notify nobody. Play day and
 * stage level are read straight from the preferences.
 */
#include "game/framework/GameManagerSeam.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/GameData.h"
#include "game/data/PrefsKeys.h"
#include "game/framework/AdManager.h"
#include "game/framework/QuindleUtils.h"
#include "game/framework/Singleton.h"
#include "game/framework/WorldStatics.h"

namespace game {

namespace {

// The starting values match what CurrentState and IsGamePause answer without a manager: Prepare
// and not paused.
class GameManagerStandIn : public Singleton<GameManagerStandIn> {
 public:
  ED_1Param<GameState> onGameStateChange;
  GameState state = GameState::Prepare;
  bool isGamePause = false;
};

struct SceneRequests {
  std::string next, loading;
};

const char* StateName(GameState s) {
  switch (s) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Success: return "Success";
    case GameState::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

// The two getters below return references, so their fallback must outlive the call; a temporary
// would dangle.
const std::string kEmpty;

}  // namespace

void GameManagerSeam::Touch() { GameManagerStandIn::Instance(); }

bool GameManagerSeam::IsQuitting() { return GameManagerStandIn::ApplicationIsQuitting(); }

ED_1Param<GameState>* GameManagerSeam::OnGameStateChange() {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  // The pointer leads into the singleton, so it must not be kept beyond the manager's life.
  return gm ? &gm->onGameStateChange : nullptr;
}

GameState GameManagerSeam::CurrentState() {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  return gm ? gm->state : GameState::Prepare;
}

void GameManagerSeam::ChangeGameState(GameState state) {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  if (!gm || gm->state == state) return;
  // Stored before the chain runs: a listener that reads CurrentState sees the new state, and one
  // that asks for the same state again stops at the check above.
  gm->state = state;
  engine::Log::Info("ChangeGameState:{}", StateName(state));
  gm->onGameStateChange.Invoke(state);
}

void GameManagerSeam::GamePause() {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  // Only the first pause touches the time scale. Pauses do not nest, so one GameResume ends any
  // number of GamePause calls.
  if (!gm || gm->isGamePause) return;
  gm->isGamePause = true;
  QuindleUtils::TimeScale(0);
}

void GameManagerSeam::GameResume() {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  if (!gm || !gm->isGamePause) return;
  gm->isGamePause = false;
  QuindleUtils::ResetTimeScale();
}

bool GameManagerSeam::IsGamePause() {
  GameManagerStandIn* gm = GameManagerStandIn::Instance();
  return gm && gm->isGamePause;
}

int GameManagerSeam::GetGamePlayDay() { return engine::Prefs::GetInt(PrefsKeys::PLAY_DAY, 0); }

int GameManagerSeam::GetCurrentStageLevel() { return engine::Prefs::GetInt(PrefsKeys::StageLevel, 1); }

void GameManagerSeam::AddTestRes() {
  GameData& data = GameData::Instance();
  data.AddResourceByType(GameConstant::ResType::Coin, 10000);
  data.AddResourceByType(GameConstant::ResType::Diamond, 10000);
  data.AddResourceByType(GameConstant::ResType::Card, 10000);
  if (AdManager* ads = AdManager::Instance()) ads->AddRewardAdCount(1000);
}

void GameManagerSeam::GotoScene(const std::string& next, const std::string& loadingScene) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  SceneRequests& r = WorldStatics::For<SceneRequests>(*w);
  // Recorded before the lookup, so LastGotoScene names the request even when no such scene exists.
  // The loading scene is only recorded; the switch goes directly to the next scene.
  r.next = next;
  r.loading = loadingScene;
  if (w->scenes().Exists(next)) w->scenes().LoadScene(next);
  else engine::Log::Warn("GotoScene: no scene \"{}\"", next);
}

const std::string& GameManagerSeam::LastGotoScene() {
  SceneRequests* r = WorldStatics::Current<SceneRequests>();
  return r ? r->next : kEmpty;
}

const std::string& GameManagerSeam::LastLoadingScene() {
  SceneRequests* r = WorldStatics::Current<SceneRequests>();
  return r ? r->loading : kEmpty;
}

}  // namespace game
