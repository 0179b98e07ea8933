#pragma once
// A button: clicks when pressed and released over it without a drag in between; listeners
// in code (onClick) and calls bound in data ("onClick").
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  std::vector<UiCall> onClickCalls;  // bound in data ("onClick")

  // Clicks as if pressed and released over it (when interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  static void Fields(FieldList<Button>& f);
};

}  // namespace engine
