#pragma once
// The press button that follows drags: dragged off the button it comes back up without a
// click, dragged back over it (or a child) it is pressed again.
#include "engine/ui/PointerEvents.h"
#include "game/ui/buttons/CustomButtonNoDrag.h"

namespace game {

class CustomButton : public CustomButtonNoDrag, public engine::IDragHandler {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

  static void Fields(engine::FieldList<CustomButton>& f) { OwnFields(f); }
};

}  // namespace game
