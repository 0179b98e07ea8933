#pragma once
// Base of widgets that take the pointer (button, toggle): interactable, pressed state and a
// colour tint on the target graphic for the normal, pressed and disabled looks.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: a graphic on the same object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable itself and under groups that allow it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  void SetInteractable(bool on) { interactable = on; RefreshTint(); }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void RefreshTint();

  template <class T>
  static void Fields(FieldList<T>& f) {
    f.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
  }

 protected:
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  std::vector<UiCall> onClickCalls;  // bound in data ("onClick")

  // Clicks as if pressed and released over it (when interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  static void Fields(FieldList<Button>& f);
};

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
