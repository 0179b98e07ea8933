/*
 * Turns pointer events into a pressed look and into button or toggle actions. Changes to the
 * pressed or enabled state repaint the target graphic through its tint, and a click passes the
 * interactable test before it acts. Listeners added in code run first, then the calls stored in
 * the widget's fields.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

static const bool kButtonReg = RegisterComponent<Button>("Button");
static const bool kToggleReg = RegisterComponent<Toggle>("Toggle");

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  RefreshTint();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(object()).interactable;
}

void Selectable::RefreshTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (!IsInteractable()) g->SetTint(disabledColor);
  else if (pressed_) g->SetTint(pressedColor);
  else g->SetTint(normalColor);
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  // Cleared here so that a widget disabled during a press does not come back looking pressed. The
  // normal colour is set directly because RefreshTint treats an inactive widget as not
  // interactable and would pick the disabled colour.
  pressed_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Released without the interactable test, so a widget switched off during a press still lets go.
  pressed_ = false;
  RefreshTint();
}

void Button::Fields(FieldList<Button>& f) {
  Selectable::Fields(f);
  f.Field("onClick", &Button::onClickCalls);
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
  InvokeCalls(onClickCalls);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Toggle::Fields(FieldList<Toggle>& f) {
  Selectable::Fields(f);
  f.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic).Field("onValueChanged", &Toggle::onValueChangedCalls);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before notifying: a listener that reads isOn() sees the new value, and one that sets
  // the same value again returns at once.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
  InvokeCalls(onValueChangedCalls, MessageArg(on ? 1 : 0));
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
