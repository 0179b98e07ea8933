#pragma once
// An on/off switch: a click flips it; onValueChanged fires only when the value changes (also
// when set from code); its checkmark graphic shows while on.
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  std::vector<UiCall> onValueChangedCalls;  // sent with 1 or 0 ("onValueChanged")
  Ref<Graphic> graphic;                     // the checkmark, shown while on

  bool isOn() const { return isOn_; }
  // Fires onValueChanged only when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;

  static void Fields(FieldList<Toggle>& f);

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
