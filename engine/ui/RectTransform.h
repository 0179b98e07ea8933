#pragma once
// The rectangle of a widget in its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of its own rectangle), anchored position (pivot relative to the anchors'
// reference point) and size delta (size beyond the anchors' span). Its object's transform
// carries the resulting local position; scale and rotation come from the transform too.
// Moving the transform (a tween on the local position) moves the anchored position alike.
// Anchors, pivot and size delta are plain fields: the setters apply at once, a field written
// directly applies at the next layout pass (every frame, or UiSystem::Layout()).
// A graphic or canvas adds a RectTransform to its object when it has none: add the
// RectTransform first when building widgets in code.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s) { sizeDelta = s; ApplyToTransform(); }
  // Sets the size along one axis (0 = width, 1 = height) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Own rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }

  RectTransform* parentRect() const;
  // The root canvas above (or on) this widget; nullptr outside any canvas.
  Canvas* rootCanvas() const;

  // Local point -> screen pixels, and back; false when the point cannot be mapped (no
  // canvas, no camera for a world-space canvas, a plane seen edge-on).
  bool LocalToScreen(Vec2 local, Vec2& screen) const;
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The screen corners (lower-left, upper-left, upper-right, lower-right) and their bounds.
  bool GetScreenCorners(Vec2 out[4]) const;
  Rect screenRect() const;
  // World corners in the same order (for world-space canvases these are scene positions).
  void GetWorldCorners(Vec3 out[4]) const;

  // Puts the transform where the rectangle says (the layout pass does this every frame).
  void ApplyToTransform();
  // The same inside the layout pass, which knows the parent's rectangle already (a zero
  // rectangle when the parent has none); answers the own rectangle, as rect() would.
  Rect ApplyInLayout(const Rect& parentRect);
  // ApplyToTransform and then rect(), for the top of a layout pass: one look at the parent
  // serves both.
  Rect ApplyAsLayoutRoot();

  void Awake() override;

  // Layout groups, size fitters and followers mark the rectangle of their object when they
  // are created, so that the per-frame layout looks for them only where one may be.
  void MarkLayoutDriver() { hasLayoutDriver_ = true; }
  bool hasLayoutDriver() const { return hasLayoutDriver_; }
  // The rectangle of `c`'s object, added when it has none, marked as driven.
  static RectTransform* MarkDriven(Component& c);

  static void Fields(FieldList<RectTransform>& f);

 private:
  void Sync() const;
  void WriteLocal(Vec2 local);
  Vec2 AnchorReference(Vec2 parentSize) const;

  // The inputs of the last placement by the layout pass. With the same inputs the pass
  // would write the same position, so it does nothing; any setter forgets them.
  struct LayoutInputs {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect parent;
  };
  bool SameLayoutInputs(const Rect& parentRect) const;
  void RememberLayoutInputs(const Rect& parentRect);

  mutable Vec2 anchored_{0};
  mutable Vec2 written_{0};
  mutable bool hasWritten_ = false;
  bool hasLayoutDriver_ = false;
  bool laidOut_ = false;  // layoutInputs_ hold
  LayoutInputs layoutInputs_{};
};

}  // namespace engine
