#pragma once
// Every analytics event the game sends, with its parameters (whole numbers unless marked).
// Events sent through GameData::SendAnalyticsEvent also carry "time" and "day" at the end.
#include <string_view>

namespace game {

struct AnalyticsEvents {
  // the very first start of the game, before "Active"
  static constexpr std::string_view Install = "Install";
  // the first start of the game on a new date
  static constexpr std::string_view Active = "Active";
  // every start of the game
  static constexpr std::string_view SessionStart = "SessionStart";
  // "name": a progress flag is set for the first time
  static constexpr std::string_view Process = "Process";
  // "gametype" (GameType): a mode is unlocked
  static constexpr std::string_view UnlockGameType = "UnlockGameType";
  // "Role" (RoleClass), "Level": a role class changes level
  static constexpr std::string_view Update = "Update";
  // "level": the highest merge level rises
  static constexpr std::string_view MergeTopLevel = "MergeTopLevel";
  // "count": the farm's nest count rises
  static constexpr std::string_view NestUnlock = "NestUnlock";
  // "level": the farm building level is stored
  static constexpr std::string_view MergeBuildingLevel = "MergeBuildingLevel";
  // "type" (PropType), "level": a player property levels up
  static constexpr std::string_view propUp = "propUp";
  // "role" (RoleType): a special body kind is unlocked
  static constexpr std::string_view UnlockRole = "UnlockRole";
  // "adKey", "adCount", then the requester's own: a rewarded advertisement completed
  static constexpr std::string_view Reward = "Reward";
  // "action" = "fail", "reason" = "notready" and "network", or "reason" = "cancel"
  static constexpr std::string_view RewardFail = "RewardFail";
  // "adCount": an interstitial is shown
  static constexpr std::string_view interstitial = "interstitial";
  // "network": no interstitial available
  static constexpr std::string_view interstitialFail = "interstitialFail";
  // "result" (bool), sent by the bridge without time and day
  static constexpr std::string_view regRealNotifyResult = "regRealNotifyResult";
  // none, sent by the bridge: launched from a notification
  static constexpr std::string_view regNotifyLanuch = "regNotifyLanuch";
  // none: the daily free grant of a shop row is claimed
  static constexpr std::string_view DayFreeDiamond = "DayFreeDiamond";
  // "productId": a shop row is exchanged for crystal cards
  static constexpr std::string_view Exchange = "Exchange";
  // "productId": a shop row is paid with rewarded-advertisement views
  static constexpr std::string_view IAPConsume = "IAPConsume";
  // "GameType", "stageNo", "partNo", "atkLevel", "hpLevel"
  static constexpr std::string_view mainStageGiveup = "mainStageGiveup";
  // "GameType", "stageNo", "atkLevel", "hpLevel"
  static constexpr std::string_view surviveGiveup = "surviveGiveup";
  // "GameType": a Race, Clean or Sweeping run left by the home button
  static constexpr std::string_view otherGiveup = "otherGiveup";
  // "stageNo"
  static constexpr std::string_view MainStageStart = "MainStageStart";
  // "stageNo", "partNo" (battle part index + 1)
  static constexpr std::string_view MainStageProgress = "MainStageProgress";
  // "stageNo", "stageTime", "isDouble" (bool), "quitCount", "hitCount"
  static constexpr std::string_view MainStageFinish = "MainStageFinish";
  // "stageNo", "partNo", "atkLevel", "hpLevel", "deadRole" (RoleType), "quitCount"
  static constexpr std::string_view MainStageFailShow = "MainStageFailShow";
  // "stageNo", "partNo", "atkLevel", "hpLevel"
  static constexpr std::string_view MainStageFail = "MainStageFail";
  // main stage: "stageNo", "GameType"; elsewhere: "stage"
  static constexpr std::string_view Reborn = "Reborn";
  // "stage", "finishCount"
  static constexpr std::string_view giveup = "giveup";
  // "stageNo", "finishCount"
  static constexpr std::string_view StageStart = "StageStart";
  // "stageNo", "progress", "finishCount"
  static constexpr std::string_view StageProgress = "StageProgress";
  // "stageNo", "stageTime", "isDouble" (bool), "finishCount"
  static constexpr std::string_view stageFinish = "stageFinish";
  // "stage", "stageTime", "IsReborn", "IsStageFinishOnce", "stageProcess", "stageInfo" (text)
  static constexpr std::string_view StageFail = "StageFail";
  // "no"
  static constexpr std::string_view UnlockStage = "UnlockStage";
  // "stageNo", "process"
  static constexpr std::string_view ReturnHome = "ReturnHome";
  // "stage", "enemy" (RoleType)
  static constexpr std::string_view GetShopEnemy = "GetShopEnemy";
  // "stage", "enemy" (RoleType)
  static constexpr std::string_view GetAdEnemy = "GetAdEnemy";
  // "stageNo"
  static constexpr std::string_view RaceStageStart = "RaceStageStart";
  // "stageNo", "stageTime", "isDouble" (bool)
  static constexpr std::string_view RaceStageFinish = "RaceStageFinish";
  // "stageNo"
  static constexpr std::string_view SurviveStageStart = "SurviveStageStart";
  // "stageNo", "stageTime", "pass" (bool)
  static constexpr std::string_view SurviveStageFinish = "SurviveStageFinish";
  // after the CleanType name ("CleanCleanStageStart"): "stageNo"
  static constexpr std::string_view CleanStageStart = "CleanStageStart";
  // after the CleanType name: "stageNo", "stageTime", "isDouble" (bool)
  static constexpr std::string_view CleanStageFinish = "CleanStageFinish";
  // "stageNo"
  static constexpr std::string_view CrazyStageStart = "CrazyStageStart";
  // "stageNo": a Crazy run won, by battle mode
  static constexpr std::string_view SimulateFinish = "SimulateFinish";
  // "stageNo"
  static constexpr std::string_view OutsideDefenseFinish = "OutsideDefenseFinish";
  // "stageNo"
  static constexpr std::string_view CityDefenseFinish = "CityDefenseFinish";
  // "stageNo": a Crazy run lost, by battle mode
  static constexpr std::string_view SimulateFail = "SimulateFail";
  // "stageNo"
  static constexpr std::string_view OutsideDefenseFail = "OutsideDefenseFail";
  // "stageNo"
  static constexpr std::string_view CityDefenseFail = "CityDefenseFail";
  // "stageNo", "BattleMode" (CrazyBattleMode)
  static constexpr std::string_view CrazyGiveup = "CrazyGiveup";
  // none
  static constexpr std::string_view GiveUpCityDefense = "GiveUpCityDefense";
  // "type" (LearningType): a tutorial step is finished
  static constexpr std::string_view Learning = "Learning";
  // none: the hub's opening cut-scene is skipped
  static constexpr std::string_view CG_Skip = "CG_Skip";
  // "level", "type" (GradesType)
  static constexpr std::string_view TowerUp = "TowerUp";
  // "towerTime": more than 5 s in the base's tower area
  static constexpr std::string_view TowerPlay = "TowerPlay";
  // "mergeTime", "mergeCount", "collectCount", "toplevel"
  static constexpr std::string_view MergeTime = "MergeTime";
  // "slimeLevel"
  static constexpr std::string_view recycleSlime = "recycleSlime";
  // "eggLevel"
  static constexpr std::string_view HatchedEgg = "HatchedEgg";
  // "eggLevel"
  static constexpr std::string_view AddEgg = "AddEgg";
  // "oldLevel", "newLevel"
  static constexpr std::string_view EggChange = "EggChange";
  // "eggLevel"
  static constexpr std::string_view EggSpeedUp = "EggSpeedUp";
  // none: the healing pickup heals after its advertisement
  static constexpr std::string_view HpRecovery = "HpRecovery";
};

}  // namespace game
