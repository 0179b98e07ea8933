/*
 * Turns pointer events into a press state, a click and a short position tween. OnPointerDown goes
 * through PressDown, which sets mTouched; OnPointerUp presses the button only if that flag is set,
 * then Release clears it. Both tweens aim at positions derived from savePos, which Start records,
 * so quick taps cannot make the button drift.
 */
#include "game/ui/buttons/CustomButtonNoDrag.h"

#include "engine/tween/Tween.h"
#include "fmt/format.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"

namespace game {

static const bool kCustomButtonNoDragReg = engine::RegisterComponent<CustomButtonNoDrag>("CustomButtonNoDrag");

void CustomButtonNoDrag::Fields(engine::FieldList<CustomButtonNoDrag>& f) {
  OwnFields(f);
  f.Field("haptic", &CustomButtonNoDrag::haptic);
}

const std::string& CustomButtonNoDrag::TweenId() {
  // The transform's address keeps the id distinct among live buttons, so killing by id stops only
  // this button's own tween.
  if (tweenId_.empty()) tweenId_ = fmt::format("CustomButton{}", static_cast<const void*>(&transform()));
  return tweenId_;
}

void CustomButtonNoDrag::Start() {
  savePos = transform().localPosition();
  saveScale = transform().localScale();
}

// A button disabled while held still has mTouched set and is brought back up here; otherwise
// Release returns at once.
void CustomButtonNoDrag::OnEnable() { Release(); }

void CustomButtonNoDrag::PressDown(bool withHaptic) {
  if (mTouched) return;
  if (withClickAni) {
    engine::Tween::KillById(TweenId());
    engine::Tween::LocalMove(&transform(), savePos - engine::Vec3(0, kPressDepth, 0), kPressSeconds)
        .SetEase(engine::Ease::Linear)
        .SetClock(engine::TweenClock::Real)
        .SetId(TweenId());
  }
  if (withHaptic) Haptics::Haptic(HapticTypes::LightImpact);
  mTouched = true;
  Sound2D::PlayEffect(kClickSound);
}

void CustomButtonNoDrag::Release() {
  if (!mTouched) return;
  if (withClickAni) {
    engine::Tween::KillById(TweenId());
    engine::Tween::LocalMove(&transform(), savePos, kPressSeconds)
        .SetEase(engine::Ease::Linear)
        .SetClock(engine::TweenClock::Real)
        .SetId(TweenId());
  }
  mTouched = false;
}

void CustomButtonNoDrag::OnPointerDown(engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  // A refused press leaves mTouched false, so the matching pointer-up does not click.
  if (!IsInteractable()) return;
  PressDown(haptic);
}

void CustomButtonNoDrag::OnPointerUp(engine::PointerEventData& e) {
  engine::Button::OnPointerUp(e);
  if (mTouched) {
    Press();
    if (NeedClickUpSound) Sound2D::PlayEffect(kClickSound);
  }
  Release();
}

}  // namespace game
