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
  // The tint follows the state it is shown in: during Awake the widget is not live yet.
  void OnEnable() override;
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

}  // namespace engine
