/*
 * Writes the score, speed and distance of a Race run into the display's widgets. The three Update
 * methods share one path: compare with the value last shown, store the new one, then write the
 * widget, so they can be called every frame at little cost. Those stored values start at -1, which
 * lets a first 0 through. The slide-in and the hint are started by separate calls, while two
 * messages switch the hint's child object on and off.
 */
#include "game/stages/modes/race/RacingTitlePanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

static const bool kRacingTitlePanelReg = engine::RegisterComponent<RacingTitlePanel>("RacingTitlePanel");

void RacingTitlePanel::Fields(engine::FieldList<RacingTitlePanel>& f) {
  f.Field("tx_score", &RacingTitlePanel::tx_score)
      .Field("tx_speed", &RacingTitlePanel::tx_speed)
      .Field("fill_time", &RacingTitlePanel::fill_time)
      .Field("rect_Icon", &RacingTitlePanel::rect_Icon)
      .Field("tran_Speed", &RacingTitlePanel::tran_Speed)
      .Field("tran_Fill", &RacingTitlePanel::tran_Fill)
      .Field("canvasGroup", &RacingTitlePanel::canvasGroup)
      .Field("an", &RacingTitlePanel::an);
}

void RacingTitlePanel::Awake() {
  // The hint animation's clip shows and hides the "Tips" child.
  auto tips = [this](bool on) {
    // The child is looked up on each message, so a layout without it just ignores both messages.
    if (engine::SceneObject* t = object().FindChild("Tips")) t->SetActive(on);
  };
  RegisterMessage("ShowTips", [tips](const engine::MessageArg&) { tips(true); });
  RegisterMessage("HideTips", [tips](const engine::MessageArg&) { tips(false); });
}

// Passes the equality check because shownScore_ is still -1, so the text reads 0 before the first
// point is scored.
void RacingTitlePanel::Start() { UpdateScore(0); }

void RacingTitlePanel::OnGameStateChange(GameState state) {
  if (state == GameState::Success || state == GameState::Fail) object().SetActive(false);
}

void RacingTitlePanel::ShowTopUI() {
  // Both bars end at local x 0, so the layout must have its on-screen place there; only x is
  // moved.
  if (engine::Transform* t = tran_Speed.Get()) engine::Tween::LocalMoveX(t, 0, 1).SetEase(engine::Ease::OutBack).SetTarget(this);
  if (engine::Transform* t = tran_Fill.Get())
    engine::Tween::LocalMoveX(t, 0, 1).SetEase(engine::Ease::OutBack).SetDelay(0.1f).SetTarget(this);
}

void RacingTitlePanel::UpdateScore(int score) {
  if (score == shownScore_) return;
  shownScore_ = score;
  if (engine::Text* t = tx_score.Get()) t->SetText(fmt::format("{}", score));
}

void RacingTitlePanel::UpdateSpeed(int speed) {
  // The raw speed is compared, not the text: 24 is stored as 24 and shown as "120km/h".
  if (speed == shownSpeed_) return;
  shownSpeed_ = speed;
  if (engine::Text* t = tx_speed.Get()) t->SetText(fmt::format("{}km/h", speed * 5));
}

void RacingTitlePanel::UpdateDistance(float value) {
  // An exact comparison is enough here, as it only saves rewriting an identical value.
  if (value == shownDistance_) return;
  shownDistance_ = value;
  engine::Image* fill = fill_time.Get();
  if (!fill) return;
  fill->SetFillAmount(value);
  // The icon's x is a share of the bar's current width: a bar 400 wide at 0.25 puts it at 100. Its
  // y is set to 0 each time, so a vertical offset in the layout would be lost.
  if (engine::RectTransform* icon = rect_Icon.Get())
    if (auto* bar = fill->GetComponent<engine::RectTransform>()) icon->SetAnchoredPosition({bar->rect().width * value, 0});
}

void RacingTitlePanel::Tips() {
  if (engine::Animator* a = an.Get()) a->SetTrigger("t_tips");
}

}  // namespace game
