#pragma once
// Pointer events routed to widgets. A component implements the handlers it needs; the event
// system finds them on the widget under the pointer or its ancestors. The widget that took
// "down" keeps the pointer's up; the one that took "begin drag" keeps its drags.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0};       // screen pixels, origin bottom-left
  Vec2 delta{0};          // since the previous event of this pointer
  Vec2 pressPosition{0};
  bool dragging = false;  // moved past the drag threshold since down
  bool eligibleForClick = true;
  Ref<SceneObject> pointerPress;      // took the down
  Ref<SceneObject> pointerDrag;       // takes the drags
  Ref<SceneObject> pointerEnter;      // the widget hit now (may be none)
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

}  // namespace engine
