#pragma once
// What the save store and the loot tables read of code built after them (the advertisement
// manager, the mode managers, the companion container). Each owner installs its own answer
// when it starts; until then the fallbacks read the stored values the owners keep, or answer
// "no companion slots".
#include "game/data/types/GameConstant.h"

#include <functional>
#include <vector>

namespace game {

class GameDataLinks {
 public:
  // AdManager.GetUnusedRewardAdCount: rewarded advertisements watched and not yet spent.
  static inline std::function<int()> unusedRewardAdCount;
  // MainStageManager.GetCurrentStageLevel: the main campaign's level (at most 420).
  static inline std::function<int()> mainStageLevel;
  // SurviveStageManager.GetCurrentStageLevel: the play day, at most 50.
  static inline std::function<int()> surviveStageLevel;
  // CrazyStageManager.GetCurrentStageLevel.
  static inline std::function<int()> crazyStageLevel;
  // StageControl.LastFirstFinishStage = n.
  static inline std::function<void(int)> setLastFirstFinishStage;
  // SonSlimeContainer: whether it has any weapon slot, whether a slot is free, and the kinds
  // carried by companions whose weapon is below level 5.
  static inline std::function<bool()> haveSlot;
  static inline std::function<bool()> checkEmptySlot;
  static inline std::function<std::vector<LootObject>()> smallWeaponTypes;

  static int UnusedRewardAdCount();
  static int MainStageLevel();
  static int SurviveStageLevel();
  static int CrazyStageLevel();
  static void SetLastFirstFinishStage(int stageNo);
  static bool HaveSlot();
  static bool CheckEmptySlot();
  static std::vector<LootObject> SmallWeaponTypes();

  static constexpr int kMaxMainStageLevel = 420;
  static constexpr int kMaxSurviveStageLevel = 50;

  // Every link back to its fallback (tests).
  static void Reset();
};

}  // namespace game
