/*
 * Shows a row of marks and passes each change to the mark at the given index. InitByStage has to
 * run first: ShowMarks resets the marks and sets shown_, and until then Mark finds nothing for any
 * index.
 */
#include "game/ui/hud/stage/StageProgress.h"

#include "engine/core/Log.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/IStageManager.h"
#include "game/ui/hud/HudInstance.h"

namespace game {

static const bool kStageProgressReg = engine::RegisterComponent<StageProgress>("StageProgress");

void StageProgress::Fields(engine::FieldList<StageProgress>& f) {
  f.Field("partProgressList", &StageProgress::partProgressList)
      .Field("LevelName", &StageProgress::LevelName)
      .Field("rootGo", &StageProgress::rootGo);
}

StageProgress* StageProgress::Instance() { return FindHudInstance<StageProgress>(); }

// Every mark is hidden first, so a shorter stage leaves none over from a longer one.
void StageProgress::ShowMarks(int count) {
  for (auto& m : partProgressList)
    if (PartProgress* p = m.Get()) p->object().SetActive(false);
  const int placed = static_cast<int>(partProgressList.size());
  if (count > placed)
    engine::Log::Error("StageProgress: {} battle parts but only {} marks placed; the rest are not shown", count, placed);
  shown_ = 0;
  for (int i = 0; i < count && i < placed; ++i) {
    PartProgress* p = partProgressList[static_cast<size_t>(i)].Get();
    if (!p) continue;
    p->object().SetActive(true);
    p->SetProgress(false, false);
    // Set to the last filled slot plus one, so empty slots between marks keep their index. With
    // four parts and slot 2 empty, shown_ is 4 and Mark(2) gives nullptr.
    shown_ = i + 1;
  }
}

// The title is left untouched here.
void StageProgress::InitByStage() { ShowMarks(kGateStageMarks); }

void StageProgress::InitByStage(std::span<ILevelPart* const> battleParts) {
  ShowMarks(static_cast<int>(battleParts.size()));
  // Without a stage manager the title stays as it is.
  if (IStageManager* manager = SeamSlot<IStageManager>::Get())
    if (engine::Text* t = LevelName.Get()) t->SetText(manager->GetCurrentStageShowName());
}

PartProgress* StageProgress::Mark(int partIndex, bool logMissing) {
  // The limit is shown_ and not the list size, so marks that are placed but hidden cannot be
  // changed.
  PartProgress* p = partIndex >= 0 && partIndex < shown_ ? partProgressList[static_cast<size_t>(partIndex)].Get() : nullptr;
  if (!p && logMissing) engine::Log::Warn("StageProgress: no mark {} (of {} shown)", partIndex, shown_);
  return p;
}

void StageProgress::ActiveLevelPartByNo(int partIndex) {
  if (PartProgress* p = Mark(partIndex, true)) p->SetActiveProgress();
}

void StageProgress::LevelClear(int partIndex) {
  if (PartProgress* p = Mark(partIndex, true)) p->SetProgressClear();
}

// Takes the index from the stage control and does nothing without a current stage config. The
// previous mark is not cleared here; LevelClear does that.
void StageProgress::ActiveLevelPart() {
  const IStageControl& stage = IStageControl::Instance();
  if (!stage.HasCurrentStageConfig()) return;
  const int progress = stage.GetStageProgress();
  // -1: nothing reached yet, not a fault.
  if (PartProgress* p = Mark(progress, progress != -1)) p->SetActiveProgress();
}

}  // namespace game
