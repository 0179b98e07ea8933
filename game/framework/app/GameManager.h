#pragma once
// The game manager: the game state, pause and resume, and the play-time and play-day
// bookkeeping behind the analytics stamps. Created during start-up and kept across scene
// loads.
//
//   if (GameManager::mGameState() != GameState::Playing) return;
//   GameManager::Instance()->ChangeGameState(GameState::Success);
//   GameManager::Instance()->OnGameStateChange += {this, &HomePanel::OnGameStateChange};
//
// Every value is written to the preferences store when it changes; nothing is saved on
// pause or quit.
#include "game/framework/app/GameState.h"
#include "game/framework/core/MulticastCallback.h"
#include "game/framework/core/Singleton.h"

#include <cstdint>
#include <string>

namespace game {

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr int MAX_LEVEL_NUMBER = 2;
  static constexpr const char* kCannotSaveTip = "Tip:CannotSave";

  // The one game state of the run, readable without an instance; Prepare until changed.
  // It belongs to the world, so it outlives every scene.
  static GameState mGameState();

  int currentStageLevel = -1;  // cached "StageLevel"; -1 = not read yet
  ED_1Param<GameState> OnGameStateChange;
  int playTime = 0;        // play seconds over all sessions ("GamePlayTime")
  int playDay = 0;         // distinct dates played ("PLAY_DAY")
  int totalPlayCount = 0;  // sessions started on the current date (stored under the date)
  int64_t lastPlayTime = 0;  // device-clock ticks of the last counted second, as read at start-up
  std::string _today;      // "yyyy-MM-dd"; empty before the start-up bookkeeping
  float tempTime = 0;      // unscaled seconds towards the next play second
  int thisSessionTime = 0;
  bool IsGamePause = false;  // set by GamePause; the advertisement pause leaves it alone

  // A repeated state is ignored; a real change is logged and announced.
  void ChangeGameState(GameState gameState);
  // Pause and resume nest only once: two pauses are undone by one resume, which always
  // restores time scale 1 and the 0.02 s fixed step.
  void GamePause();
  void GameResume();

  int GetGamePlayTime() const { return playTime; }
  int GetThisSessionTime() const { return thisSessionTime; }
  int GetGamePlayDay() const { return playDay; }
  int64_t GetLastPlayTime() const { return lastPlayTime; }
  int GetTodayPlayCount() const { return totalPlayCount; }

  // "StageLevel" (default 1), read once and cached.
  int GetCurrentStageLevel();
  void AddStageLevel();
  // "GameScene1" or "GameScene2" by the level's parity.
  std::string GetCurrentLevelName();

  // Developer aid: 10000 coins, diamonds and cards, and 1000 watched rewarded ads.
  void AddTestRes();

  // Start-up bookkeeping of sessions and play days, with the "Install", "Active" and
  // "SessionStart" events.
  void InitPlayTime();
  // One frame of play time: at most one second is counted per frame, the rest carried.
  void UpdateTime(float unscaledDeltaTime);
  // Regaining focus on a date not yet played starts that date's count and play day.
  void OnApplicationFocus(bool hasFocus);

  // While progress cannot be saved (the store holds it in memory), the player is told once,
  // with the "Tip:CannotSave" tip as soon as a scene shows one; once saving works again a
  // later failure is told again.
  void WatchSaving();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int focusListener_ = 0;
  bool savingTipShown_ = false;
};

}  // namespace game
