/*
 * Forwards pointer events to subscribers and uses mIsMoved, cleared on press and set when a drag
 * begins, to decide whether a release is also a click.
 */
#include "game/ui/UGUIEvent.h"

namespace game {

static const bool kUGUIEventReg = engine::RegisterComponent<UGUIEvent>("UGUIEvent");

void UGUIEvent::OnBeginDrag(engine::PointerEventData& e) {
  mIsMoved = true;
  onBeginDrag.Invoke(e);
}

void UGUIEvent::OnPointerDown(engine::PointerEventData& e) {
  mIsMoved = false;
  onPointerDown.Invoke(e);
  onPointerDownWithSender.Invoke(e, this);
}

void UGUIEvent::OnPointerUp(engine::PointerEventData& e) {
  onPointerUp.Invoke(e);
  if (!mIsMoved) onClick.Invoke(e);
}

}  // namespace game
