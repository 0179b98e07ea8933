/*
 * Supplies the Survive-specific answers to the shared result panel. ReadRun copies the row, the
 * time and the record out of the manager, and the bar, chest and text hooks work from those
 * copies, so it has to run before them. The copy of the record matters because booking the run
 * clears the stored one. Bar and chests both measure against Target, which keeps their shares
 * consistent.
 */
#include "game/stages/modes/survive/SurviveSuccessPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/stages/modes/survive/SurviveStageManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

static const bool kSurviveSuccessPanelReg = engine::RegisterComponent<SurviveSuccessPanel>("SurviveSuccessPanel");

void SurviveSuccessPanel::Fields(engine::FieldList<SurviveSuccessPanel>& f) {
  PanelFields(f);
  f.Field("survivePassText", &SurviveSuccessPanel::survivePassText).Field("openChestSprite", &SurviveSuccessPanel::openChestSprite);
}

std::string SurviveSuccessPanel::FormatTime(float seconds) {
  // Minutes are not split into hours: 3725 s reads "62:05". Negative times read "00:00".
  const int whole = std::max(0, static_cast<int>(seconds));
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

// Rounds to the nearest whole number and has no upper limit, so a run slightly past its target can
// read "102%".
std::string SurviveSuccessPanel::Percent(float ratio) { return fmt::format("{}%", std::lround(static_cast<double>(ratio) * 100)); }

void SurviveSuccessPanel::OnGameStateChange(GameState state) {
  if (state == GameState::Success || state == GameState::Fail)
    if (SurviveStageManager* m = SurviveStageManager::Instance()) m->EndSurvive();
  SideModeResultPanel::OnGameStateChange(state);
}

bool SurviveSuccessPanel::ReadRun(Run& out) {
  SurviveStageManager* m = SurviveStageManager::Instance();
  surviveTem = m ? m->CurrentStageConfig : nullptr;
  stageTime = m ? m->StageTime : 0;
  record_ = m ? static_cast<float>(m->GetTodayBestTime()) : 0;
  // Set before the early return, so the caller gets this answer even when there is no row.
  out.paysCoinAndCard = false;
  if (!surviveTem) return false;
  out.rowKey = surviveTem->key;
  out.diamond = surviveTem->diamond;
  return true;
}

// The doubling choice is ignored, because StageFinish books the run and takes no reward amount.
void SurviveSuccessPanel::Book(bool) {
  if (SurviveStageManager* m = SurviveStageManager::Instance()) m->StageFinish();
}

float SurviveSuccessPanel::Target() const {
  // A target of 0 or less would divide by zero (and never end the bar): it counts as 1 s.
  return std::max(1.f, surviveTem ? static_cast<float>(surviveTem->time) : 0.f);
}

void SurviveSuccessPanel::ShowRun() {
  if (engine::Text* t = mTimeText.Get()) t->SetText(FormatTime(stageTime));
}

void SurviveSuccessPanel::BeforeBar() {
  // The chests today's record reached were taken before: opened, unpaid.
  const float target = Target();
  // With a target of 120 s and a record of 60, the chests at 30 and 60 are marked and those at 90
  // and 120 stay closed.
  for (int k = 0; k < kChests; ++k)
    if (0.25f * static_cast<float>(k + 1) * target <= record_) MarkChestOpened(k);
  engine::Text* pass = survivePassText.Get();
  if (!pass) return;
  const StringTemplate* row = StringTemplate::Tem("SurvivePass");
  const std::string percent = Percent(BarRatio());
  if (!row) {
    pass->SetText(percent);
    return;
  }
  try {
    // The text comes from a table, so its placeholders can only be checked at run time. A
    // malformed one throws, and the bare percentage is shown instead.
    pass->SetText(fmt::format(fmt::runtime(row->text), percent));
  } catch (const fmt::format_error&) {
    engine::Log::ErrorOnce("SurvivePass.format", fmt::format("string SurvivePass '{}' is no format of one value", row->text));
    pass->SetText(percent);
  }
}

// May exceed 1. A run of 90 s against 120 gives 0.75, which BarSeconds turns into a fill lasting
// 1.5 s.
float SurviveSuccessPanel::BarRatio() const { return stageTime / Target(); }

bool SurviveSuccessPanel::ChestReached(int k, float fill) const {
  const float q = 0.25f * static_cast<float>(k + 1);
  // A chest below the record's share is refused however far the bar fills. With a record of 40 s
  // against 120 the share is about 0.33, so the chest at 0.25 is refused and the one at 0.5 is
  // reached once the fill gets there.
  return record_ / Target() <= q && fill >= q;
}

}  // namespace game
