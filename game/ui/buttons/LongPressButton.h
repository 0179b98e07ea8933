#pragma once
// Fires while held: at the press and then every `triggerDelay` seconds of real time. All
// long-press buttons share one debounce key.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace game {

class LongPressButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr const char* kDebounceKey = "LongPressTrigger";

  engine::UiEvent<> onLongPress;
  std::vector<engine::UiCall> onLongPressCalls;  // bound in data ("onLongPress")
  bool isPointerDown = false;
  float triggerDelay = 0.1f;

  void OnPointerDown(engine::PointerEventData&) override { isPointerDown = true; }
  void OnPointerUp(engine::PointerEventData&) override { isPointerDown = false; }
  void OnDisable() override { isPointerDown = false; }
  void Update() override;

  static void Fields(engine::FieldList<LongPressButton>& f);
};

}  // namespace game
