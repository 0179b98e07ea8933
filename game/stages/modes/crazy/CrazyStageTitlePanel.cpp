/*
 * Shows the stage manager's clock as text. The time is pulled from the manager in three ways, each
 * ending in UpdateTime: a delayed read after Start, a read per frame while the manager reports
 * IsInSurvive, and one more on Success.
 */
#include "game/stages/modes/crazy/CrazyStageTitlePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

static const bool kCrazyStageTitlePanelReg = engine::RegisterComponent<CrazyStageTitlePanel>("CrazyStageTitlePanel");

void CrazyStageTitlePanel::Fields(engine::FieldList<CrazyStageTitlePanel>& f) { f.Field("timeText", &CrazyStageTitlePanel::timeText); }

std::string CrazyStageTitlePanel::Format(float seconds) {
  // Negative times show as "0:00" and the cast drops the fraction: 125.9 becomes 125, then 125 /
  // 60 = 2 and 125 % 60 = 5, shown as "2:05".
  const int whole = static_cast<int>(std::max(0.f, seconds));
  return fmt::format("{:d}:{:02d}", whole / 60, whole % 60);
}

void CrazyStageTitlePanel::UpdateTime(float t) {
  currentTime = t;
  if (engine::Text* text = timeText.Get()) text->SetText(Format(t));
}

void CrazyStageTitlePanel::InitByStageInfo() {
  if (CrazyStageManager* m = CrazyStageManager::Instance()) UpdateTime(m->StageTime);
}

void CrazyStageTitlePanel::Start() {
  // A moment after the start: the level is built in the generator's first frame.
  QuindleUtils::DelayAction([self = engine::Ref<CrazyStageTitlePanel>(this)] {
    if (CrazyStageTitlePanel* p = self.Get()) p->InitByStageInfo();
  }, 0.1f, &object());
  if (GameManager* gm = GameManager::Instance()) {
    // Kept in a member so that OnDestroy can remove the same listener that was added.
    listener_ = Callback<GameState>(this, &CrazyStageTitlePanel::OnGameStateChange);
    gm->OnGameStateChange += listener_;
  }
}

void CrazyStageTitlePanel::OnDestroy() {
  // An empty listener means Start added none, so there is nothing to remove.
  if (GameManager::ApplicationIsQuitting() || !listener_) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStateChange -= listener_;
  listener_ = {};
}

void CrazyStageTitlePanel::Update() {
  CrazyStageManager* m = CrazyStageManager::Instance();
  if (m && m->IsInSurvive) UpdateTime(m->StageTime);
}

void CrazyStageTitlePanel::OnGameStateChange(GameState state) {
  // Update stops writing once IsInSurvive is false, so this read puts the time at the win on
  // screen.
  if (state == GameState::Success) InitByStageInfo();
}

}  // namespace game
