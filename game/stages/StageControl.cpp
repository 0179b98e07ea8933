#include "game/stages/StageControl.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/DateUtils.h"
#include "game/stages/parts/LevelPart.h"

#include <string>

namespace game {

namespace {

std::string Key(std::string_view prefix, int stageNo) { return std::string(prefix) + std::to_string(stageNo); }

struct StageControlAsset {
  std::vector<StageConfig> StageConfigs;
  static void Fields(engine::FieldList<StageControlAsset>& f) { f.Field("StageConfigs", &StageControlAsset::StageConfigs); }
};

}  // namespace

void StageConfig::Fields(engine::FieldList<StageConfig>& f) {
  f.Field("stageNo", &StageConfig::stageNo)
      .Field("stageName", &StageConfig::stageName)
      .Field("bonusStageName", &StageConfig::bonusStageName)
      .Field("unlockMapNeed", &StageConfig::unlockMapNeed)
      .Field("StageTheme", &StageConfig::StageTheme);
}

bool StageConfig::IsUnlocked() {
  if (isUnlocked == -1) isUnlocked = engine::Prefs::GetInt(Key(PrefsKeys::StageUnlock_, stageNo), 0);
  return isUnlocked == 1;
}

void StageConfig::UnlockStage() {
  if (IsUnlocked()) return;
  isUnlocked = 1;
  engine::Prefs::SetInt(Key(PrefsKeys::StageUnlock_, stageNo), 1);
  GameData::SendAnalyticsEvent("UnlockStage", {{"no", stageNo}});
}

int StageConfig::GetStagePiece() {
  if (_pieceNumbers == -1) _pieceNumbers = engine::Prefs::GetInt(Key(PrefsKeys::StagePiece_, stageNo), 0);
  return _pieceNumbers;
}

void StageConfig::AddStagePiece(int addPiece) {
  _pieceNumbers = GetStagePiece() + addPiece;
  engine::Prefs::SetInt(Key(PrefsKeys::StagePiece_, stageNo), _pieceNumbers);
}

std::string StageConfig::GetStageShowName() const {
  const StageControl* control = StageControl::Instance();
  if (control && control->IsStageFinishOnce(stageNo)) return bonusStageName;
  return "Stage" + std::to_string(stageNo);
}

void StageControl::Awake() {
  SeamSlot<IStageControl>::Register(this);
  StageControlAsset asset;
  ConfigAssetLoader::Load(asset, kAssetPath, "StageControl");
  _stageControls = std::move(asset.StageConfigs);
  GameDataLinks::setLastFirstFinishStage = [](int n) { LastFirstFinishStage = n; };
}

void StageControl::OnDestroy() {
  SeamSlot<IStageControl>::Unregister(this);
  Singleton<StageControl>::OnDestroy();
}

const StageConfig* StageControl::GetStageConfigByStageNo(int stageNo) const {
  for (const StageConfig& c : _stageControls)
    if (c.stageNo == stageNo) return &c;
  return nullptr;
}

StageConfig* StageControl::GetStageConfigByStageNo(int stageNo) {
  for (StageConfig& c : _stageControls)
    if (c.stageNo == stageNo) return &c;
  return nullptr;
}

bool StageControl::IsStageUnlock(int stageNo) {
  StageConfig* c = GetStageConfigByStageNo(stageNo);
  return c && c->IsUnlocked();
}

int64_t StageControl::GetLastFinishDateTime(int stageNo) const {
  return DateUtils::GetTimeByKey(Key(Prefix_StageFinishRealTime, stageNo));
}

void StageControl::SetCurrentStage(int stageNo) { currentStageNo_ = GetStageConfigByStageNo(stageNo) ? stageNo : 0; }

const StageConfig* StageControl::CurrentStageConfig() const {
  return currentStageNo_ ? GetStageConfigByStageNo(currentStageNo_) : nullptr;
}

int StageControl::CurrentStageNo() const { return currentStageNo_; }

void StageControl::SetCurrentLevelPart(LevelPart* part) { currentLevelPart_ = part; }

ILevelPart* StageControl::CurrentLevelPart() { return currentLevelPart_.Get(); }

int StageControl::GetStageProgress(int stageNo) const {
  return engine::Prefs::GetInt(Key(Prefix_StageProgress, stageNo), -1);
}

int StageControl::GetCurrentStageProgress() const { return currentStageNo_ ? GetStageProgress(currentStageNo_) : -1; }

bool StageControl::IsStageFinishOnce(int stageNo) const { return GetFinishTime(stageNo) > 0; }

int StageControl::GetFinishTime(int stageNo) const { return engine::Prefs::GetInt(Key(Prefix_StageFinishTime, stageNo), 0); }

std::string StageControl::GetStageInfo(int stageNo) const { return engine::Prefs::GetString(Key(Prefix_StageInfo, stageNo), ""); }

void StageControl::SaveCurrentStageInfo(std::string_view stageInfo) {
  if (currentStageNo_) engine::Prefs::SetString(Key(Prefix_StageInfo, currentStageNo_), stageInfo);
}

void StageControl::SaveCurrentStageProgress(int index) {
  if (!currentStageNo_) return;
  engine::Prefs::SetInt(Key(Prefix_StageProgress, currentStageNo_), index);
  if (index >= 0) GameData::SendAnalyticsEvent("StageProgress", {{"stageNo", currentStageNo_}, {"progress", index}, {"finishCount", GetFinishTime(currentStageNo_)}});
  GameData::Instance().SaveTempStageRes(currentStageNo_);
  if (index == 0 && currentStageNo_ == 1) GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFirstLevelPart);
}

void StageControl::ClearCurrentStageProgress() {
  if (!currentStageNo_) return;
  SaveCurrentStageProgress(-1);
  GameData::Instance().ClearTempStageRes(currentStageNo_);
  SaveTempSaveStageTime(0);
}

float StageControl::GetTempSaveStageTime() const {
  return currentStageNo_ ? engine::Prefs::GetFloat(Key(Prefix_StageTimeCount, currentStageNo_), 0) : 0;
}

void StageControl::SaveTempSaveStageTime(float time) {
  if (currentStageNo_) engine::Prefs::SetFloat(Key(Prefix_StageTimeCount, currentStageNo_), time);
}

void StageControl::FinishStage(int stageNo) {
  if (!IsStageFinishOnce(stageNo)) {
    GameData& data = GameData::Instance();
    if (stageNo == 1) data.FinishGameProcess(PrefsKeys::Process_FinishFirstStage);
    else if (stageNo == 2) data.FinishGameProcess(PrefsKeys::Process_FinishSecondStage);
    else if (stageNo == 3) data.FinishGameProcess(PrefsKeys::Process_FinishThirdStage);
    data.SaveFinishStage(stageNo);
  }
  engine::Prefs::SetInt(Key(Prefix_StageFinishTime, stageNo), GetFinishTime(stageNo) + 1);
  // Device time, as the gate's refresh countdown reads it back.
  engine::Prefs::SetString(Key(Prefix_StageFinishRealTime, stageNo),
                           engine::DateTime::FormatStamp(engine::Device::Current().LocalNowTicks()));
}

}  // namespace game
