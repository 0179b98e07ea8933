/*
 * Shows the controls for a taken-over body and turns a quit press into the end of that control.
 * The steered body is not stored here but read from PlayerContainer each time, so SlavePlayer must
 * be set before the button is shown. Other code reaches the panel through the IControlPanel slot,
 * filled in Awake and cleared in OnDestroy, or through Instance. Slides and vertical moves share
 * the panel's RectTransform as tween target, so starting one ends the other.
 */
#include "game/ui/hud/control/ControlPanel.h"

#include "engine/core/Log.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/ui/hud/HudInstance.h"
#include "game/ui/hud/HudText.h"

#include <cmath>

namespace game {

static const bool kControlPanelReg = engine::RegisterComponent<ControlPanel>("ControlPanel");

void ControlPanel::Fields(engine::FieldList<ControlPanel>& f) {
  f.Field("mQuitButton", &ControlPanel::mQuitButton)
      .Field("mTimeFillImage", &ControlPanel::mTimeFillImage)
      .Field("mTimeText", &ControlPanel::mTimeText)
      .Field("mRoleIconImage", &ControlPanel::mRoleIconImage);
}

ControlPanel* ControlPanel::Instance() { return FindHudInstance<ControlPanel>(); }

std::string ControlPanel::RoleIconPath(RoleType type) { return kRoleIconPath + EnumName(type); }

void ControlPanel::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  if (engine::Button* b = mQuitButton.Get()) b->onClick.AddListener([this] { OnQuitButtonClick(); });
  // The same actions can also be triggered by message name, besides the button's own listener.
  RegisterMessage("OnQuitButtonClick", [this](const engine::MessageArg&) { OnQuitButtonClick(); });
  RegisterMessage("QuitBtnStartAni", [this](const engine::MessageArg&) { QuitBtnStartAni(); });
  RegisterMessage("QuitBtnEndAni", [this](const engine::MessageArg&) { QuitBtnEndAni(); });
  SeamSlot<IControlPanel>::Register(this);
}

void ControlPanel::OnDestroy() { SeamSlot<IControlPanel>::Unregister(this); }

void ControlPanel::SetShown(bool on) {
  if (engine::Button* b = mQuitButton.Get()) b->object().SetActive(on);
  if (engine::Image* f = mTimeFillImage.Get()) f->object().SetActive(on);
}

void ControlPanel::ShowQuitButton() {
  const GameType mode = GameData::Instance().CurrentGameType;
  if (mode == GameType::Race || mode == GameType::CrazyStage) return;
  SetShown(true);
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->SlavePlayer.Get() : nullptr;
  // Without a steered body the button still shows, but the icon keeps its previous sprite.
  if (engine::Image* icon = mRoleIconImage.Get(); icon && body) icon->SetSprite(RoleIconPath(body->roleType));
}

void ControlPanel::ShowQuitButtonAni() {
  if (engine::RectTransform* rt = _rectTransform.Get()) {
    // An earlier slide or move writes the same position, so it is stopped before the new one
    // starts.
    engine::Tween::KillTarget(rt);
    rt->SetAnchoredPosition(kSlideFrom);
    const engine::Vec2 from = kSlideFrom;
    // The factor runs from 1 to 0 and scales the start offset: halfway it gives (200, 250), and
    // the panel ends at (0, 0).
    engine::Tween::Float(1, 0, kSlideSeconds, [rt, from](float k) { rt->SetAnchoredPosition(from * k); }).SetTarget(rt);
  }
  // The button shows as the panel starts sliding in.
  ShowQuitButton();
}

void ControlPanel::HideQuitButton() { SetShown(false); }

void ControlPanel::OnQuitButtonClick() {
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->SlavePlayer.Get() : nullptr;
  if (!body) {
    // The hero itself is steered: there is nothing to give up.
    engine::Log::Warn("ControlPanel: quit pressed with no body taken over");
    return;
  }
  // A body was found, so the container it came from cannot be null when the count is raised.
  body->EndControl(false);
  ++pc->manualQuitCount;
}

void ControlPanel::WriteTime(float leftTime) {
  // Whole seconds, halves away from zero (4.5 reads 5).
  SetTextNumber(mTimeText.Get(), static_cast<int>(std::lround(leftTime)));
}

void ControlPanel::InitTime(float leftTime) {
  WriteTime(leftTime);
  // A fill of 1 is the full image; UpdateTime later sets it from the ratio it is given.
  if (engine::Image* f = mTimeFillImage.Get()) f->SetFillAmount(1);
}

void ControlPanel::UpdateTime(float ratio, float leftTime) {
  if (engine::Image* f = mTimeFillImage.Get()) f->SetFillAmount(ratio);
  WriteTime(leftTime);
}

void ControlPanel::MoveTo(float y, float seconds) {
  engine::RectTransform* rt = _rectTransform.Get();
  if (!rt) return;
  engine::Tween::KillTarget(rt);
  const float from = rt->anchoredPosition().y;
  // Only the height is animated. The horizontal position is read again at each step and written
  // back unchanged.
  engine::Tween::Float(from, y, seconds, [rt](float v) { rt->SetAnchoredPosition({rt->anchoredPosition().x, v}); }).SetTarget(rt);
}

void ControlPanel::MoveUp() { MoveTo(kMoveUpY, kMoveSeconds); }
void ControlPanel::MoveDown() { MoveTo(0, kMoveSeconds); }

void ControlPanel::QuitBtnStartAni() {
  engine::Button* b = mQuitButton.Get();
  // A second start during a running punch would save a mid-swing scale as the resting one, and
  // QuitBtnEndAni would then restore the wrong size.
  if (!b || punch_.IsActive()) return;
  punchScale_ = b->transform().localScale();
  // Loops without end until QuitBtnEndAni kills it.
  punch_ = engine::Tween::PunchScale(&b->transform(), engine::Vec3(0.1f), 0.5f, 1, 1).SetLoops(-1);
}

void ControlPanel::QuitBtnEndAni() {
  // With no punch running the saved scale may be stale or still the default, so it is not applied.
  if (!punch_.IsActive()) return;
  punch_.Kill();
  // Stopped mid-swing, the button would keep an odd size.
  if (engine::Button* b = mQuitButton.Get()) b->transform().SetLocalScale(punchScale_);
}

}  // namespace game
