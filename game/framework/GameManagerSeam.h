#pragma once
// What the interface needs of the game manager and the scene loader, in one place, until
// GameManager and LoadingScene exist: the game state and its change chain, pause and resume,
// the play day, the stored main-stage level, the developer's test resources, and scene
// changes. The stand-in keeps its state on a kept-across-loads singleton object, as the
// manager will, so that panels see the same lifetime rules.
#include "game/framework/MulticastCallback.h"

#include <string>

namespace game {

enum class GameState : int { Prepare = 0, Playing = 1, Success = 2, Fail = 3 };

class GameManagerSeam {
 public:
  // Makes sure the manager exists (Singleton<GameManager>.Instance).
  static void Touch();
  // The manager has been destroyed (Singleton<GameManager>.applicationIsQuitting).
  static bool IsQuitting();
  // The manager's state-change chain; nullptr once it is gone.
  static ED_1Param<GameState>* OnGameStateChange();
  static GameState CurrentState();
  // A repeated state is ignored.
  static void ChangeGameState(GameState state);
  static void GamePause();
  static void GameResume();
  static bool IsGamePause();
  static int GetGamePlayDay();
  static int GetCurrentStageLevel();
  static void AddTestRes();
  // LoadingScene.GotoScene(next, loadingScene); the last request is kept for tests.
  static void GotoScene(const std::string& next, const std::string& loadingScene);
  static const std::string& LastGotoScene();
  static const std::string& LastLoadingScene();
};

}  // namespace game
