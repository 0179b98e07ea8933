#pragma once
// Layout groups place their active children (those with a rectangle) each frame:
// in a row, a column or a grid, with padding and spacing. Placed children get top-left
// anchors; their anchored position and size are set by the group.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children in the group's current rectangle.
  virtual void SetLayout() = 0;
  // The size the group wants for its children (padding included).
  virtual Vec2 preferredSize() const = 0;

  void Awake() override;

  template <class T>
  static void Fields(FieldList<T>& f) {
    f.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
  }

 protected:
  // The active child rectangles, in a buffer of the group's own that the next call refills
  // (layout runs every frame).
  const std::vector<RectTransform*>& LayoutChildren() const;
  static void Place(RectTransform* child, float x, float y, float w, float h);  // x, y from the top-left

 private:
  mutable std::vector<RectTransform*> kids_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void SetLayout() override;
  Vec2 preferredSize() const override;

  template <class T>
  static void Fields(FieldList<T>& f) {
    LayoutGroup::Fields(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
  std::vector<float> sizes_;  // main, cross and slot sizes per child
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
template <> struct EnumText<GridConstraint> { static bool Parse(std::string_view, GridConstraint&); static std::string Name(GridConstraint); };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  Vec2 preferredSize() const override;
  // Columns and rows for `n` children in the current width.
  void GridShape(int n, int& columns, int& rows) const;

  static void Fields(FieldList<GridLayoutGroup>& f);
};

// The size a widget asks of a layout: its text's or group's preferred size, else its own.
Vec2 PreferredSizeOf(const RectTransform& rt);

}  // namespace engine
