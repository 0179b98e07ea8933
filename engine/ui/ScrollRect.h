#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport, along the
// enabled axes, clamped or springing back to the content's bounds.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovementType : uint8_t { Unrestricted, Elastic, Clamped };
template <> struct EnumText<ScrollMovementType> { static bool Parse(std::string_view, ScrollMovementType&); static std::string Name(ScrollMovementType); };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: this widget
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;       // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  UiEvent<Vec2> onValueChanged;

  // 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Fields(FieldList<ScrollRect>& f);

 private:
  RectTransform* view() const;
  // How far the content sits outside where it may be (viewport units), for `delta` more.
  Vec2 Overshoot(Vec2 delta) const;
  void MoveContent(Vec2 delta);

  bool dragging_ = false;
  Vec2 lastLocal_{0};
  Vec2 velocity_{0};
};

}  // namespace engine
