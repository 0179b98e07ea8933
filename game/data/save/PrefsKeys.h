#pragma once
// Every key of the preferences store that the game reads or writes, in one place. A key is a
// fixed name or a prefix followed directly (no separator) by an enumeration member's name or
// a decimal number; per-day keys begin with the device's date "yyyy-MM-dd". Keys, their
// types and their defaults are the save format: never rename one, never renumber a member.
//
// Types: int unless noted; "time" is a trusted-clock stamp written by DateUtils::SaveTimeNow
// (missing = the minimum date); "list" is decimal numbers joined by ",".
#include "game/data/types/EnumNames.h"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

class PrefsKeys {
 public:
  // prefix + member name (an undefined value: its decimal text), or prefix + number.
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  static std::string Of(std::string_view prefix, E value) {
    std::string k(prefix);
    k += EnumName(value);
    return k;
  }
  static std::string Of(std::string_view prefix, long long number) { return fmt::format("{}{}", prefix, number); }

  // --- save store: resources, roles, flags, stages ------------------------------------------
  static constexpr std::string_view RES_TYPE = "RES_TYPE";  // + ResType (balance, 0); + ResType + stage (temporary, 0)
  static constexpr std::string_view ROLECLASS_TYPE = "ROLECLASS_TYPE";        // + RoleClass: level, 1
  static constexpr std::string_view PrepareUnlockData = "PrepareUnlockData";  // list, ""
  static constexpr std::string_view UnlockData = "UnlockData";                // list, "" (Gooler added in memory)
  static constexpr std::string_view UnlockNewData = "UnlockNewData";          // list, ""
  static constexpr std::string_view FinishStages = "FinishStages";            // list, ""
  static constexpr std::string_view Process_ = "Process_";                    // + step: flag, 0 (the flags below)

  static constexpr std::string_view Process_FinishLearning = "Process_FinishLearning";
  static constexpr std::string_view Process_FinishMainBaseCG = "Process_FinishMainBaseCG";
  static constexpr std::string_view Process_FinishShowAllStage = "Process_FinishShowAllStage";
  static constexpr std::string_view Process_FinishFirstLevelPart = "Process_FinishFirstLevelPart";
  static constexpr std::string_view Process_FinishFirstStage = "Process_FinishFirstStage";
  static constexpr std::string_view Process_FinishSecondStage = "Process_FinishSecondStage";
  static constexpr std::string_view Process_FinishThirdStage = "Process_FinishThirdStage";
  static constexpr std::string_view Process_FinishLearnMerge = "Process_FinishLearnMerge";
  static constexpr std::string_view Process_FinishCollectPoop = "Process_FinishCollectPoop";
  static constexpr std::string_view Process_FinishGetEgg = "Process_FinishGetEgg";
  static constexpr std::string_view Process_FinishCollectEgg = "Process_FinishCollectEgg";
  static constexpr std::string_view Process_FinishFastHatch = "Process_FinishFastHatch";
  static constexpr std::string_view Process_FirstOpenAlly = "Process_FirstOpenAlly";
  static constexpr std::string_view Process_FirstUpdateAlly = "Process_FirstUpdateAlly";
  static constexpr std::string_view Process_FinishLevelUpAlly = "Process_FinishLevelUpAlly";
  static constexpr std::string_view Process_FirstOpenSlime = "Process_FirstOpenSlime";
  static constexpr std::string_view Process_FirstUpdateSlime = "Process_FirstUpdateSlime";
  static constexpr std::string_view Process_FinishLevelUpSlime = "Process_FinishLevelUpSlime";
  static constexpr std::string_view Process_FirstUpdateProp = "Process_FirstUpdateProp";

  // --- save store: mode status and city defence ------------------------------------------
  static constexpr std::string_view Status_ = "Status_";                  // + GameType: GameStatus, 1 (Hide)
  static constexpr std::string_view LastFinishTime_ = "LastFinishTime_";  // + GameType: time
  static constexpr std::string_view UNLOCK_CRAZYMODE_TIME = "UNLOCK_CRAZYMODE_TIME";                    // time
  static constexpr std::string_view LAST_REFRESH_CITY_DEFENSE_TIME = "LAST_REFRESH_CITY_DEFENSE_TIME";  // time
  static constexpr std::string_view LAST_OUTSIDE_DEFENSE_TIME = "LAST_OUTSIDE_DEFENSE_TIME";            // time
  static constexpr std::string_view CITY_HP_KEY = "CITY_HP_KEY";                // 0..3, 3
  static constexpr std::string_view CITY_BROKEN_STATUS = "CITY_BROKEN_STATUS";  // 0
  static constexpr std::string_view CITY_BROKEN_TIME = "CITY_BROKEN_TIME";      // time
  static constexpr std::string_view needShow = "needShow";  // date + "needShow" + window: 1
  // date + window: that day's result of the window (1 won, -1 lost, 0 not played).
  static std::string DefenseResult(std::string_view date, int window) { return fmt::format("{}{}", date, window); }
  // date + "needShow" + window: 1 while the outside-defence panel may still open by itself.
  static std::string DefenseNeedShow(std::string_view date, int window) {
    return fmt::format("{}{}{}", date, needShow, window);
  }

  // --- save store: farm, skin, companions, settings, records, properties, special roles -----
  static constexpr std::string_view MergeTopLevel = "MergeTopLevel";            // 1
  static constexpr std::string_view SKIN_NO = "SKIN_NO";                        // 1
  static constexpr std::string_view MergeNestCount = "MergeNestCount";          // 1
  static constexpr std::string_view MergeBuildingLevel = "MergeBuildingLevel";  // 1
  static constexpr std::string_view SonSlimeSlot_ = "SonSlimeSlot_";            // + slot: 0 (read only)
  static constexpr std::string_view PERFORMANCE_MODE = "PERFORMANCE_MODE";      // 1
  static constexpr std::string_view MergeInPocket = "MergeInPocket";            // JSON record
  static constexpr std::string_view MergeGameData = "MergeGameData";            // JSON record
  static constexpr std::string_view PREFIX_PROP_KEY = "PropLevel_";             // + PropType: 1
  static constexpr std::string_view Unlock_ = "Unlock_";                        // + RoleType: 0

  // --- application framework and settings ------------------------------------------------
  static constexpr std::string_view GamePlayTime = "GamePlayTime";      // 0
  static constexpr std::string_view LAST_PLAY_TIME = "LAST_PLAY_TIME";  // string, "0"
  static constexpr std::string_view PLAY_DAY = "PLAY_DAY";              // 0
  // date alone: game starts on that date, 0.
  static constexpr std::string_view coin = "coin";                          // 0 (legacy counter)
  static constexpr std::string_view StageLevel = "StageLevel";              // 1
  static constexpr std::string_view InterAdCount = "InterAdCount";          // 0
  static constexpr std::string_view RewardAdCount = "RewardAdCount";        // 0
  static constexpr std::string_view UseRewardAdCount = "UseRewardAdCount";  // 0
  static constexpr std::string_view StartupTime = "StartupTime";            // time
  static constexpr std::string_view IsSoundEffectMute = "IsSoundEffectMute";      // 0
  static constexpr std::string_view IsBackgroundMute = "IsBackgroundMute";        // 0
  static constexpr std::string_view is_vibrate_on = "is_vibrate_on";              // 1
  static constexpr std::string_view is_notifi_on = "is_notifi_on";                // 1
  static constexpr std::string_view regRealNotifyResult = "regRealNotifyResult";  // none
  static constexpr std::string_view AdsDisable = "[AdsDisable]";                  // 0
  static constexpr std::string_view FreeResKey = "FreeResKey";                    // + play day: 0
  static constexpr std::string_view LastFreeResTime = "LastFreeResTime";          // time
  static constexpr std::string_view HOSTAGE_LEVEL_INFO = "HOSTAGE_LEVEL_INFO";    // string, "" (each level + ",")

  // --- action stages and side modes ------------------------------------------------------
  static constexpr std::string_view RaceStageLevel = "RaceStageLevel";                // 1
  static constexpr std::string_view CleanStageLevel = "CleanStageLevel";              // + CleanType: 1
  static constexpr std::string_view CrazyStage = "CrazyStage";                        // 1
  static constexpr std::string_view CityCrazyStage = "CityCrazyStage";                // 1
  static constexpr std::string_view SurviveStage = "SurviveStage";                    // + level: 0
  static constexpr std::string_view SurviveStageTime = "SurviveStageTime";            // + level: 0
  static constexpr std::string_view StageProgress_ = "StageProgress_";                // + stage: -1
  static constexpr std::string_view StageUnlock_ = "StageUnlock_";                    // + stage: 0
  static constexpr std::string_view StagePiece_ = "StagePiece_";                      // + stage: 0
  static constexpr std::string_view StageFinishTime_ = "StageFinishTime_";            // + stage: 0
  static constexpr std::string_view StageFinishRealTime_ = "StageFinishRealTime_";    // + stage: time
  static constexpr std::string_view StageTimeCount_ = "StageTimeCount_";              // + stage: float, 0
  static constexpr std::string_view StageInfo_ = "StageInfo_";                        // + stage: string, ""

  // --- home base and slime farm ----------------------------------------------------------
  static constexpr std::string_view AUTO_COLLECT_START_TIME = "AUTO_COLLECT_START_TIME";  // time
  static constexpr std::string_view AUTO_MERGE_START_TIME = "AUTO_MERGE_START_TIME";      // time
  static constexpr std::string_view LastMakeShitTime = "LastMakeShitTime";                // time
  static constexpr std::string_view FreeSpeedUpTime = "FreeSpeedUpTime";                  // time: the last free egg speed-up
  static constexpr std::string_view AmmoUpGrade = "AmmoUpGrade";                          // + GradesType: 1
  static constexpr std::string_view TowerAmmo = "TowerAmmo";                              // + GradesType: 0
  static constexpr std::string_view MainSceneReloadTime = "MainSceneReloadTime";  // the robot's full run time
  static constexpr std::string_view MainEnemy_CoinNumber = "MainEnemy_CoinNumber";        // 0
  static constexpr std::string_view MainEnemy_DiamondNumber = "MainEnemy_DiamondNumber";  // 0
  static constexpr std::string_view MainEnemy_CardNumber = "MainEnemy_CardNumber";        // 0
  static constexpr std::string_view MainEnemyOutLine = "MainEnemyOutLine";  // string: seconds since 1970, device clock
  static constexpr std::string_view MainEnemy_Batch = "MainEnemy_Batch";                    // 1
  static constexpr std::string_view MainEnemy_BatchBossHpP = "MainEnemy_BatchBossHpP";      // float, 1
  static constexpr std::string_view MainEnemy_KillEnemyCount = "MainEnemy_KillEnemyCount";  // 0
  static constexpr std::string_view MainSceneCreateCheatLevel = "MainSceneCreateCheatLevel";  // -1
  static constexpr std::string_view MainSceneCreateGirlCount = "MainSceneCreateGirlCount";    // 0
  static constexpr std::string_view MainSceneDay = "MainSceneDay";                            // -1 (read only)
};

}  // namespace game
