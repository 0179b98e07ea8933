/*
 * Presses the button on pointer down and, during a drag, presses or releases it depending on
 * whether the pointer is over it.
 */
#include "game/ui/buttons/CustomButton.h"

#include "engine/core/SceneObject.h"

namespace game {

static const bool kCustomButtonReg = engine::RegisterComponent<CustomButton>("CustomButton");

void CustomButton::OnPointerDown(engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  if (!IsInteractable()) return;
  PressDown(true);
}

void CustomButton::OnDrag(engine::PointerEventData& e) {
  bool over = false;
  // Walks up from the object under the pointer, so a child such as a label counts as the button.
  for (const engine::Transform* t = e.pointerEnter ? &e.pointerEnter->transform() : nullptr; t; t = t->parent())
    if (t == &transform()) {
      over = true;
      break;
    }
  if (over) PressDown(true);
  else Release();
}

}  // namespace game
