/*
 * Shows the Survive manager's clock as text, bar and chests. Start subscribes to the game state
 * and, after a short delay, Init takes the target time from the day's row and swaps the pictures
 * of chests the record already covers. From then on Update calls Refresh while the clock runs, and
 * Success calls it once more. Chest thresholds all derive from totalTime, and openedChestList
 * keeps a chest from being announced twice.
 */
#include "game/stages/modes/survive/SurvivePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/modes/survive/SurviveStageManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

static const bool kSurvivePanelReg = engine::RegisterComponent<SurvivePanel>("SurvivePanel");

void SurvivePanel::Fields(engine::FieldList<SurvivePanel>& f) {
  f.Field("timeText", &SurvivePanel::timeText)
      .Field("timeFillImage", &SurvivePanel::timeFillImage)
      .Field("chestIconList", &SurvivePanel::chestIconList)
      .Field("totalTime", &SurvivePanel::totalTime);
}

std::string SurvivePanel::FormatTime(int seconds) {
  // A negative time is shown as "0:00" rather than with minus signs in both parts.
  seconds = std::max(0, seconds);
  return fmt::format("{:01}:{:02}", seconds / 60, seconds % 60);
}

std::string SurvivePanel::OpenedSprite(std::string_view sprite) {
  // Only the name after the last slash is kept, so "a/b/chest1" becomes
  // "UI/Texture/UITexture/chest1open". A path without a slash is used whole.
  const size_t slash = sprite.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
  return fmt::format("{}{}open", kOpenFolder, name);
}

void SurvivePanel::Start() {
  if (GameManager* gm = GameManager::Instance()) {
    // The callback is kept in a member because OnDestroy needs the same one to unsubscribe.
    listener_ = Callback<GameState>(this, &SurvivePanel::OnGameStateChange);
    gm->OnGameStateChange += listener_;
  }
  // The delayed call holds a Ref instead of a bare pointer, so a panel destroyed during the delay
  // is skipped.
  const engine::Ref<SurvivePanel> self(this);
  engine::Tween::DelayedCall(kInitDelay, [self] {
    if (SurvivePanel* p = self.Get()) p->Init();
  }, engine::TweenClock::Scaled).SetTarget(this);
}

void SurvivePanel::OnDestroy() {
  // While the application quits, the manager is not asked for at all. An empty listener_ means
  // Start found no manager, so there is nothing to remove.
  if (GameManager::ApplicationIsQuitting() || !listener_) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStateChange -= listener_;
  listener_ = {};
}

void SurvivePanel::Init() {
  const SurviveStageManager* m = SurviveStageManager::Instance();
  // Without a row totalTime keeps its earlier value. With the default of 999 the first chest would
  // be due only at 249.75 s.
  if (!m || !m->CurrentStageConfig) return;
  totalTime = static_cast<float>(m->CurrentStageConfig->time);
  const float record = static_cast<float>(m->GetTodayBestTime());
  // With a target of 120 s the thresholds are 30, 60, 90 and 120, so a record of 60 opens the
  // first two. The list may be shorter than kChests.
  for (int k = 0; k < kChests && k < static_cast<int>(chestIconList.size()); ++k)
    if (Threshold(k) <= record)
      if (engine::Image* icon = chestIconList[static_cast<size_t>(k)].Get()) icon->SetSprite(OpenedSprite(icon->sprite));
}

void SurvivePanel::Update() {
  const SurviveStageManager* m = SurviveStageManager::Instance();
  if (m && m->IsInSurvive) Refresh();
}

void SurvivePanel::OnGameStateChange(GameState state) {
  // The clock may have passed the target after this panel's last Update, and the result panel
  // stops it on Success, so the final time is drawn here.
  if (state == GameState::Success) Refresh();
}

void SurvivePanel::Refresh() {
  const SurviveStageManager* m = SurviveStageManager::Instance();
  if (!m) return;
  currentTime = m->StageTime;
  const int whole = static_cast<int>(currentTime);
  if (whole != timeSpan) {
    timeSpan = whole;
    formattedTime = FormatTime(whole);
    if (engine::Text* t = timeText.Get()) t->SetText(formattedTime);
  }
  // A target of 0 or less would divide by zero: the time is then measured against 1 s.
  if (engine::Image* fill = timeFillImage.Get()) fill->SetFillAmount(currentTime / std::max(1.f, totalTime));
  // For a positive target the thresholds rise with k, so the first one not reached ends the
  // search. A long frame can pass several, and each is then handled in the same call.
  for (int k = 0; k < kChests; ++k) {
    if (Threshold(k) > currentTime) break;
    if (std::find(openedChestList.begin(), openedChestList.end(), k) != openedChestList.end()) continue;
    // Noted before the icon is looked up, so a chest without an icon is also dealt with only once,
    // silently.
    openedChestList.push_back(k);
    engine::Image* icon = k < static_cast<int>(chestIconList.size()) ? chestIconList[static_cast<size_t>(k)].Get() : nullptr;
    if (!icon) continue;
    icon->color = engine::Color(1, 1, 1, 1);
    engine::Tween::ShakePosition(&icon->transform(), engine::Vec3(1), 1, 10, true).SetClock(engine::TweenClock::Scaled).SetTarget(icon);
    Sound2D::PlayEffect(kChestSound);
  }
}

}  // namespace game
