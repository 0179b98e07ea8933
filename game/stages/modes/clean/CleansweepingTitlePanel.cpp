/*
 * Drives the countdown text, the score bar and the chest marks of a run. UpdateMaxTime sets the
 * target and the number format that UpdateTime later fills in, so it has to come first. UpdateTime
 * turns the score still to reach into the bar, the passed marks and the gauge values it hands
 * back. The countdown runs apart from this as a coroutine and ends the run through GameManager.
 */
#include "game/stages/modes/clean/CleansweepingTitlePanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

static const bool kCleansweepingTitlePanelReg = engine::RegisterComponent<CleansweepingTitlePanel>("CleansweepingTitlePanel");

void CleansweepingTitlePanel::Fields(engine::FieldList<CleansweepingTitlePanel>& f) {
  f.Field("f_time", &CleansweepingTitlePanel::f_time)
      .Field("an_time", &CleansweepingTitlePanel::an_time)
      .Field("tx_time", &CleansweepingTitlePanel::tx_time)
      .Field("tx_number", &CleansweepingTitlePanel::tx_number)
      .Field("fill_time", &CleansweepingTitlePanel::fill_time)
      .Field("chests", &CleansweepingTitlePanel::chests);
}

void CleansweepingTitlePanel::Start() {
  ShowTime();
  // Each mark's icon stands on the bar where it opens.
  engine::RectTransform* bar = fill_time ? fill_time->object().GetComponent<engine::RectTransform>() : nullptr;
  // Without a bar the width is 0 and every icon lands at x 0. With a width of 400, a mark at 0.5
  // stands at x 200.
  const float width = bar ? bar->rect().size().x : 0;
  for (const ChestsData& chest : chests)
    if (engine::Image* icon = chest.icon.Get())
      if (auto* rect = icon->object().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({width * chest.fill, 0});
}

void CleansweepingTitlePanel::ShowTime() {
  if (engine::Text* t = tx_time.Get()) t->SetText(fmt::format("{}s", f_time));
}

void CleansweepingTitlePanel::UpdateMaxTime(int max) {
  // Only the target is baked in: 25 gives "{0}/25", and the score takes the place of {0} on each
  // update.
  str_time = "{0}/" + std::to_string(max);
  if (engine::Image* fill = fill_time.Get()) fill->SetFillAmount(0);
  i_maxCount = max;
  if (engine::Text* t = tx_number.Get()) t->SetText(fmt::format(fmt::runtime(str_time), 0));
}

void CleansweepingTitlePanel::DoStartGame() {
  // A second countdown running beside the first would take two seconds off per second.
  if (countdown_.IsRunning() || !object().activeInHierarchy()) return;
  countdown_ = StartSequence(Countdown());
}

engine::Co CleansweepingTitlePanel::Countdown() {
  for (;;) {
    co_await engine::Wait::Seconds(1);
    f_time -= 1;
    const bool over = f_time < 0;
    if (over) {
      // Put back to 0 so that the last text reads "0s" and not "-1s".
      f_time = 0;
      if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Fail);
    }
    if (f_time <= 10)
      if (engine::Animator* a = an_time.Get()) a->SetEnabled(true);
    ShowTime();
    if (over) co_return;
  }
}

int CleansweepingTitlePanel::UpdateTime(int count, float& fill, float& size) {
  if (QuindleUtils::CanClick("TapticImpactUpdateTimeSound", 0.07f)) soundID = Sound2D::PlayEffect("Audio/eat", false, 0, 0.2f);
  if (QuindleUtils::CanClick("TapticImpact", 0.1f)) Haptics::Haptic(HapticTypes::LightImpact);
  // With a target of 25 and 7 to reach, the bar is 18/25 = 0.72. Marks at 0.5 and 1 then give
  // level 1 and a gauge fill of (0.72 - 0.5) / (1 - 0.5) = 0.44.
  const int max = i_maxCount;
  fill = 0;
  size = chests.empty() ? 1 : chests.front().size;
  // A target of 0 has no share to show: the bar, the level and the gauge stay empty.
  const float bar = max > 0 ? static_cast<float>(max - count) / static_cast<float>(max) : 0;
  if (engine::Image* image = fill_time.Get()) image->SetFillAmount(bar);
  if (engine::Text* t = tx_number.Get()) t->SetText(fmt::format(fmt::runtime(str_time), max - count));
  if (max <= 0) return 0;
  float a = 0, b = 1;
  int passed = 0;
  bool pastLast = true;
  // The marks must be in rising order of fill, as the loop stops at the first one not reached. a
  // and b end up as the marks on either side of the bar.
  for (const ChestsData& chest : chests) {
    if (bar >= chest.fill) {
      if (engine::Image* icon = chest.icon.Get()) {
        icon->color = engine::Color{1, 1, 1, 1};
        icon->SetSprite(chest.icon_Open);
      }
      a = chest.fill;
      ++passed;
      continue;
    }
    size = chest.size;
    b = chest.fill;
    pastLast = false;
    break;
  }
  if (pastLast) {
    // Every mark passed: the gauge shows full at the last mark's size.
    fill = 1;
    if (!chests.empty()) size = chests.back().size;
  } else {
    // The clamp keeps the gauge at 0 when the bar is negative, which happens if more than the
    // target is left to reach.
    fill = b > a ? std::clamp((bar - a) / (b - a), 0.f, 1.f) : 0;
  }
  // Marks beyond the third still open, but the level stays at kMaxLevel.
  return std::min(passed, kMaxLevel);
}

void CleansweepingTitlePanel::OnGameStateChange(GameState state) {
  if (state == GameState::Success || state == GameState::Fail) object().SetActive(false);
}

}  // namespace game
