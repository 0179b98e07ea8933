#pragma once
// A press button: on press it sinks 5 units (0.05 s), ticks the light haptic preset and plays
// "Audio/Button2"; on release it clicks, wherever the pointer went in between, and comes
// back up. The push-down runs on real time, so buttons of a paused screen move too.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {

class CustomButtonNoDrag : public engine::Button {
 public:
  static constexpr const char* kClickSound = "Audio/Button2";
  static constexpr float kPressDepth = 5;
  static constexpr float kPressSeconds = 0.05f;

  bool NeedClickUpSound = false;
  bool withClickAni = true;
  bool haptic = true;
  bool mTouched = false;
  engine::Vec3 savePos{1, 1, 1};
  engine::Vec3 saveScale{1, 1, 1};

  void Start() override;
  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // The click comes from the release, not from the click event.
  void OnPointerClick(engine::PointerEventData&) override {}

  static void Fields(engine::FieldList<CustomButtonNoDrag>& f);

 protected:
  template <class T>
  static void OwnFields(engine::FieldList<T>& f) {
    engine::Selectable::Fields(f);
    f.Field("onClick", &engine::Button::onClickCalls);
    f.Field("NeedClickUpSound", &CustomButtonNoDrag::NeedClickUpSound).Field("withClickAni", &CustomButtonNoDrag::withClickAni);
  }
  // Pressed look, haptic tick and sound; nothing when already pressed.
  void PressDown(bool withHaptic);
  // Back up without a click; nothing when not pressed.
  void Release();
  const std::string& TweenId();

 private:
  std::string tweenId_;
};

}  // namespace game
