/*
 * Picks the stage being played and turns its saved state into a built scene. Awake fills the stage
 * list, SetCurrentStage chooses an entry by number, and CreateOrLoadStage then starts a new run or
 * rebuilds the saved one. Saved values live in the preferences under one key per stage, with a
 * progress of -1 meaning no run. The methods that save for the current stage do nothing while none
 * is chosen, so SetCurrentStage has to come first.
 */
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
#include <utility>

namespace game {

namespace {

std::string Key(std::string_view prefix, int stageNo) { return std::string(prefix) + std::to_string(stageNo); }

// Temporary holder for the asset's root, whose one field is the stage list; Awake moves the list
// out of it.
struct StageControlAsset {
  std::vector<StageConfig> StageConfigs;
  static void Fields(engine::FieldList<StageControlAsset>& f) { f.Field("StageConfigs", &StageControlAsset::StageConfigs); }
};

}  // namespace

void StageControl::Awake() {
  SeamSlot<IStageControl>::Register(this);
  StageControlAsset asset;
  ConfigAssetLoader::Load(asset, kAssetPath, "StageControl");
  // The getters hand out pointers into this vector, so resizing or replacing it later would leave
  // them dangling.
  _stageControls = std::move(asset.StageConfigs);
  // The hook captures nothing and writes a static, so it stays valid after this object is
  // destroyed.
  GameDataLinks::setLastFirstFinishStage = [](int n) { LastFirstFinishStage = n; };
}

void StageControl::OnDestroy() {
  // Leaves the slot before the base class tears down, so that nobody reaches a half-destroyed
  // registry through IStageControl.
  SeamSlot<IStageControl>::Unregister(this);
  Singleton<StageControl>::OnDestroy();
}

// Linear search in asset order: with a duplicate number the first entry wins, and an unknown
// number gives null.
const StageConfig* StageControl::GetStageConfigByStageNo(int stageNo) const {
  for (const StageConfig& c : _stageControls)
    if (c.stageNo == stageNo) return &c;
  return nullptr;
}

StageConfig* StageControl::GetStageConfigByStageNo(int stageNo) {
  // as_const selects the const overload, as otherwise this would call itself. Casting the const
  // away is allowed because the object is not const here.
  return const_cast<StageConfig*>(std::as_const(*this).GetStageConfigByStageNo(stageNo));
}

// An unknown number clears the choice instead of keeping the previous stage. As 0 means none, no
// stage can be numbered 0 and become current.
void StageControl::SetCurrentStage(int stageNo) { currentStageNo_ = GetStageConfigByStageNo(stageNo) ? stageNo : 0; }

const StageConfig* StageControl::CurrentStageConfig() const {
  return currentStageNo_ ? GetStageConfigByStageNo(currentStageNo_) : nullptr;
}

StageConfig* StageControl::CurrentStageConfig() {
  return currentStageNo_ ? GetStageConfigByStageNo(currentStageNo_) : nullptr;
}

bool StageControl::IsStageUnlock(int stageNo) {
  StageConfig* c = GetStageConfigByStageNo(stageNo);
  return c && c->IsUnlocked();
}

const std::vector<engine::PrefabRef>* StageControl::CurrentSupportEnemys() const {
  const StageConfig* c = CurrentStageConfig();
  return c ? &c->supportEnemys : nullptr;
}

int StageControl::CurrentStageNo() const { return currentStageNo_; }

void StageControl::SetCurrentLevelPart(LevelPart* part) { currentLevelPart_ = part; }

ILevelPart* StageControl::CurrentLevelPart() { return currentLevelPart_.Get(); }

int StageControl::GetStageProgress(int stageNo) const {
  // The default matches what ClearCurrentStageProgress writes, so a stage never played and one
  // whose run was cleared look the same.
  return engine::Prefs::GetInt(Key(Prefix_StageProgress, stageNo), -1);
}

int StageControl::GetCurrentStageProgress() const { return currentStageNo_ ? GetStageProgress(currentStageNo_) : -1; }

bool StageControl::IsStageFinishOnce(int stageNo) const { return GetFinishTime(stageNo) > 0; }

int StageControl::GetFinishTime(int stageNo) const { return engine::Prefs::GetInt(Key(Prefix_StageFinishTime, stageNo), 0); }

int64_t StageControl::GetLastFinishDateTime(int stageNo) const {
  return DateUtils::GetTimeByKey(Key(Prefix_StageFinishRealTime, stageNo));
}

std::string StageControl::GetStageInfo(int stageNo) const { return engine::Prefs::GetString(Key(Prefix_StageInfo, stageNo), ""); }

void StageControl::SaveCurrentStageInfo(std::string_view stageInfo) {
  if (currentStageNo_) engine::Prefs::SetString(Key(Prefix_StageInfo, currentStageNo_), stageInfo);
}

void StageControl::SaveCurrentStageProgress(int index) {
  if (!currentStageNo_) return;
  engine::Prefs::SetInt(Key(Prefix_StageProgress, currentStageNo_), index);
  // The -1 written by a clear is not progress and is not reported.
  if (index >= 0) GameData::SendAnalyticsEvent("StageProgress", {{"stageNo", currentStageNo_}, {"progress", index}, {"finishCount", GetFinishTime(currentStageNo_)}});
  GameData::Instance().SaveTempStageRes(currentStageNo_);
  if (index == 0 && currentStageNo_ == 1) GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFirstLevelPart);
}

void StageControl::ClearCurrentStageProgress() {
  if (!currentStageNo_) return;
  // The order matters: saving the progress also banks the run's resources, so they have to be
  // cleared after it, or the finished run would leave them behind.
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

// Progress decides: -1 starts a run, and 0 or more rebuilds one. CreateStage stores 0, so the next
// call for that stage takes the load path until the progress is cleared.
void StageControl::CreateOrLoadStage(engine::SceneObject& rootGo, int stageNo) {
  if (stageNo == -1) stageNo = 1;
  if (GetStageProgress(stageNo) == -1) CreateStage(rootGo, stageNo);
  else LoadStage(rootGo, stageNo);
}

void StageControl::CreateStage(engine::SceneObject& rootGo, int stageNo) {
  if (stageNo == -1) stageNo = 1;
  StageConfig* current = CurrentStageConfig();
  if (!current) {
    engine::Log::Error("StageControl: no current stage to build stage {}", stageNo);
    return;
  }
  // The finish count picks the kind of build here and again in LoadStage, so it must not change
  // between creating a run and reloading it. Only the random build needs its part names saved; the
  // default stage is the same each time.
  if (IsStageFinishOnce(stageNo)) SaveCurrentStageInfo(current->CreateRandomStage(rootGo));
  else current->CreateDefaultStage(rootGo);
  SaveCurrentStageProgress(0);
  GameData::SendAnalyticsEvent("StageStart", {{"stageNo", stageNo}, {"finishCount", GetFinishTime(stageNo)}});
}

void StageControl::LoadStage(engine::SceneObject& rootGo, int stageNo) {
  if (stageNo == -1) stageNo = 1;
  if (!IsStageFinishOnce(stageNo)) {
    if (StageConfig* current = CurrentStageConfig()) current->CreateDefaultStage(rootGo);
    else engine::Log::Error("StageControl: no current stage to build stage {}", stageNo);
    return;
  }
  // The config is looked up through the current stage, so the number is set first; an unknown one
  // clears it and ends in the error below.
  SetCurrentStage(stageNo);
  if (StageConfig* current = CurrentStageConfig()) current->LoadStageFromInfo(GetStageInfo(stageNo), rootGo);
  else engine::Log::Error("StageControl: no stage {} to rebuild", stageNo);
}

bool StageControl::GetCurrentStandPointPos(engine::Vec3& out) const {
  const StageConfig* current = CurrentStageConfig();
  // With no saved run the progress is -1, which GetStandPointPos refuses, so the caller gets false
  // and `out` is left alone.
  return current && current->GetStandPointPos(GetCurrentStageProgress(), out);
}

void StageControl::FinishStage(int stageNo) {
  // Has to run before the count is raised below: IsStageFinishOnce reads that count, so after the
  // first win takes it from 0 to 1 this block is skipped for good.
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
