#pragma once
// Relays the pointer events of its widget to code. A click is reported on release, and only
// when no drag began since the pointer went down. Every touch counts as the primary button.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace game {

class UGUIEvent : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  using Event = engine::UiEvent<engine::PointerEventData&>;
  Event onBeginDrag, onDrag, onEndDrag, onClick, onPointerDown, onPointerUp;
  engine::UiEvent<engine::PointerEventData&, UGUIEvent*> onPointerDownWithSender;
  bool mIsMoved = false;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(engine::PointerEventData& e) override { onEndDrag.Invoke(e); }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  static void Fields(engine::FieldList<UGUIEvent>&) {}
};

}  // namespace game
