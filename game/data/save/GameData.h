#pragma once
// The save store: the one object through which every subsystem reads and changes the
// player's progress (resources, a stage's unbanked resources, role unlocks and class levels,
// progress flags, finished stages, farm values, mode statuses, the city and its defence
// windows). Values are read from the preferences store once and then served from memory;
// every change is written to the store at once. Main thread only.
//
//   GameData::Instance().AddResourceByType(ResType::Coin, 50);
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/data/types/CrazyBattleMode.h"
#include "game/data/config/GameConfig.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GameStatus.h"
#include "game/data/save/MergeGameData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameData {
 public:
  using GameStatus = game::GameStatus;
  using CrazyBattleMode = game::CrazyBattleMode;

  // The instance, created on first use (which reads the unlock lists).
  static GameData& Instance();
  // Forgets the instance, so that the next Instance() starts from the store again, as a new
  // run would (tests).
  static void ResetInstance();

  GameData();

  // The one way to send an analytics event (see AnalyticsSink); values keep their types:
  //   GameData::SendAnalyticsEvent("Update", {{"Role", RoleClass::Melee}, {"Level", 3}});
  static void SendAnalyticsEvent(const std::string& name, AnalyticsParams parameters = {});

  void InitUnlockData();
  void LoadData() { InitUnlockData(); }

  // --- resources (Reward is read-only here: watched, unspent rewarded advertisements) -----
  int GetResourceByType(ResType type);
  void SetResourceByType(ResType type, int number);
  void AddResourceByType(ResType type, int n);
  // Never below 0.
  void UseResourceByType(ResType type, int n);

  // --- a stage's temporary resources ------------------------------------------------------
  int GetSavedTempRes(ResType type, int stageNo) const;
  void SaveTempRes(ResType type, int stageNo, int n);
  void InitTempStageRes(int stageNo);
  void SaveTempStageRes(int stageNo);
  void ClearTempStageRes(int stageNo);
  int GetTempResByType(ResType type) const;

  // --- role-type unlocks (the bodies the hero has controlled) -----------------------------
  void AddRoleTypeToPrepareUnlock(RoleType type);
  const std::vector<RoleType>& GetPrepareUnlockRoleList() const { return mPrepareUnlockedRoleTypeList; }
  // RoleType::None when nothing waits.
  RoleType GetNextPrepareUnlockRole();
  void UnlockRoleType(RoleType type);
  void ClearNewRoleType();
  bool IsNewRoleType(RoleType type) const;
  bool IsRoleTypeUnlock(RoleType type) const;
  int GetUnlockRoleCountByRoleClass(RoleClass roleClass) const;

  // --- role-class levels ------------------------------------------------------------------
  int GetRoleLevel(RoleClass roleClass);
  int GetRoleLevel(RoleType type);
  // Capped at GameConfig::maxLevel.
  void SetRoleLevel(RoleClass roleClass, int level);

  // --- progress flags ("Process_...") -----------------------------------------------------
  bool IsGameProcessFinish(std::string_view key) const;
  void FinishGameProcess(std::string_view key);

  // --- finished stages of the stage-gate campaign -----------------------------------------
  const std::vector<int>& GetFinishStage();
  void SaveFinishStage(int stageNo);

  // The mode being played; memory only.
  GameType CurrentGameType = GameType::None;

  // --- farm and skin ----------------------------------------------------------------------
  int GetMergeTopLevel();
  // Only a higher level counts; it also becomes the skin.
  void SetMergeTopLevel(int level);
  int GetSlimeSkinNo();
  void SetSlimeSkinNo(int no);
  int GetMergeNestCount();
  // Only a higher count counts.
  void SetMergeNestCount(int count);
  int GetMergeBuildingLevel();
  void SetMergeBuildingLevel(int level);
  // Loaded once; callers change it and SaveData() it.
  MergeGameData& GetMergeInPocketData();

  // --- other values -----------------------------------------------------------------------
  int GetSonSlimeSlotLevel(int slotNo) const;
  bool IsPerformanceMode();
  void SetPerformanceMode(bool isOn);

  // --- mode status ------------------------------------------------------------------------
  // The stored status, advanced first (Hide -> Locked at the row's level; an old stored Wait
  // -> Unlocked once its cool-down is over).
  GameStatus GetGameStatus(GameType type);
  // A finished run asks for Wait: it is stored as Unlocked, no building closes.
  void SetGameStatus(GameType type, GameStatus status);
  void UnlockGame(GameType type);

  // --- the city and its defence windows (date-times are engine::DateTime ticks) -----------
  int GetCityHp();
  // Clamped to 0..3; nothing when hp <= 0 and the city already has 0.
  void SetCityHp(int hp);
  void CheckRestoreCityHp();
  // Unless checkOnly, a city broken for longer than GameConfig::buildRepairTime is repaired
  // first (and the answer is false).
  bool CheckCityBroken(bool checkOnly);
  void CityBroken();
  void CityFix();
  int64_t GetLastOutsideDefenseTime() const;
  void SetLastOutsideDefenseTime();
  // Charges the windows missed since the last check against the city's hit points. A trusted
  // now that is not after the moment counted from (an offline restart lags its own stamps)
  // charges nothing, and the stamp of the last check never moves back.
  void RefreshCrazyModeState();
  // Windows missed since `from` (may be negative).
  int CalculatePassedTimeRanges(int64_t from) const;
  // Windows, day by day, that overlap start..end (ends included).
  int CountPassedTimeRanges(int64_t start, int64_t end) const;
  // The first window that holds the trusted now; one with empty texts when none does.
  TimeRange GetCurrentTimeRange() const;
  // The index of that window (with `unplayedOnly`, of the first open one without a result
  // today); -1 when there is none.
  int GetCurrentTimeRangeNo(bool unplayedOnly = false) const;
  static int64_t CombineDateTime(int64_t date, std::string_view time) { return TimeRange::CombineDateTime(date, time); }
  // Results are kept per trusted date ("yyyy-MM-dd"): 1 won, -1 lost, 0 not played. A run
  // books under the date its window was open on (a run may end after midnight).
  void FinishCurrentTimeRange(int n, bool isSuccess);
  void FinishCurrentTimeRange(int n, bool isSuccess, std::string_view date);
  int GetFinishTimeRangeState(int n) const;
  bool CheckShowOutsidePanel(int n) const;
  void HideOutsidePanel(int n);

  static constexpr int kMaxCityHp = 3;
  // The Crazy mode's cool-down while its level is 1, in seconds.
  static constexpr int kCrazyFirstLevelCooldown = 300;

 private:
  static std::unique_ptr<GameData> s_GameData;

  static std::vector<RoleType> ReadRoleList(std::string_view key);
  static void WriteRoleList(std::string_view key, const std::vector<RoleType>& list);
  // The trusted now.
  static int64_t Now();

  std::map<ResType, int> mResourceDataDict;
  std::map<RoleClass, int> mRoleTypeLevelDict;
  std::vector<RoleType> mPrepareUnlockedRoleTypeList;
  std::vector<RoleType> mUnlockedRoleTypeList;
  std::vector<RoleType> mNewUnlockedRoleTypeList;
  std::map<ResType, int> mTempResourceDataDict;
  std::optional<std::vector<int>> finishStageList;
  std::optional<MergeGameData> _mergeInPocketData;
  int mergeTopLevel = -1;
  int mergeNestCount = -1;
  int mergebuildingLevel = -1;
  int slimeSkinNo = -1;
  int _cityHp = -1;
  int cityBrokenStatus = -1;
  int performanceMode = -1;
};

}  // namespace game
