/*
 * Arranges widgets in rows, columns and grids, fits a rectangle to its text or group, and pins a
 * widget to the screen position of a scene object. Sizes travel up: PreferredSizeOf asks a child's
 * own group, which measures its children in turn. Positions travel down: SetLayout reads the
 * group's current rectangle, computes offsets from its top-left corner and hands them to Place,
 * which turns them into anchors, size and anchored position. Awake marks the object's rectangle as
 * driven, which is how the per-frame layout knows to look for these components.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiFollowTarget.h"
#include "engine/ui/UiModelView.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool EnumText<GridConstraint>::Parse(std::string_view s, GridConstraint& v) {
  // An unknown name returns false and leaves v as it was.
  if (s == "Flexible") v = GridConstraint::Flexible;
  else if (s == "FixedColumnCount") v = GridConstraint::FixedColumnCount;
  else if (s == "FixedRowCount") v = GridConstraint::FixedRowCount;
  else return false;
  return true;
}
std::string EnumText<GridConstraint>::Name(GridConstraint v) {
  return v == GridConstraint::Flexible ? "Flexible" : v == GridConstraint::FixedColumnCount ? "FixedColumnCount" : "FixedRowCount";
}
bool EnumText<FitMode>::Parse(std::string_view s, FitMode& v) {
  if (s == "Unconstrained") v = FitMode::Unconstrained;
  else if (s == "MinSize") v = FitMode::MinSize;
  else if (s == "PreferredSize") v = FitMode::PreferredSize;
  else return false;
  return true;
}
std::string EnumText<FitMode>::Name(FitMode v) {
  return v == FitMode::Unconstrained ? "Unconstrained" : v == FitMode::MinSize ? "MinSize" : "PreferredSize";
}

// The constants exist so that their initialisers run the registration during static
// initialisation; their values are not read here.
static const bool kHorizontalReg = RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
static const bool kVerticalReg = RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
static const bool kGridReg = RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
static const bool kFitterReg = RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
static const bool kFollowReg = RegisterComponent<UiFollowTarget>("UiFollowTarget");

void GridLayoutGroup::Fields(FieldList<GridLayoutGroup>& f) {
  LayoutGroup::Fields(f);
  f.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
void ContentSizeFitter::Fields(FieldList<ContentSizeFitter>& f) {
  f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}
void UiFollowTarget::Fields(FieldList<UiFollowTarget>& f) {
  f.Field("target", &UiFollowTarget::target)
      .Field("worldOffset", &UiFollowTarget::worldOffset)
      .Field("camera", &UiFollowTarget::camera)
      .Field("holdBehindCamera", &UiFollowTarget::holdBehindCamera);
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
  // SetLayout and preferredSize of one group share this buffer, so a call to either ends the use
  // of a list obtained earlier. A nested group fills its own buffer, which is why children can be
  // measured while the parent walks its list.
  auto& out = kids_;
  out.clear();
  for (Transform* c : transform().children()) {
    SceneObject& o = c->object();
    // A skipped child takes no slot and no spacing, so the others close up.
    if (!o.activeInHierarchy() || o.destroyed()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) {
  // With both anchors on one point the anchors span nothing, so sizeDelta is the whole size. The
  // anchors come first because SetAnchoredPosition derives the local position from them.
  child->anchorMin = child->anchorMax = Vec2(0, 1);
  child->sizeDelta = Vec2(w, h);
  // x and y name the child's top-left corner with y downwards, while the anchored position is that
  // of the pivot with y upwards. For x 10, y 20, size 100 by 40 and a centred pivot this gives
  // (60, -40).
  child->SetAnchoredPosition({x + child->pivot.x * w, -(y + (1 - child->pivot.y) * h)});
}

Vec2 PreferredSizeOf(const RectTransform& rt) {
  // An enabled group wins over a text on the same object; a disabled one counts as absent.
  if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->enabled()) return g->preferredSize();
  if (auto* t = rt.GetComponent<Text>(); t && t->enabled()) return {t->preferredWidth(), t->preferredHeight()};
  return rt.size();
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const auto& kids = LayoutChildren();
  if (kids.empty()) return;
  // a is the main axis and b the cross axis, as indices into Vec2 and the two-element arrays below
  // (0 width, 1 height). One body thus serves rows and columns.
  const int a = vertical_ ? 1 : 0, b = 1 - a;
  const Vec2 size = self->size();
  const float padStart[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
  const float pad[2] = {static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
  const float align[2] = {AnchorX(childAlignment), AnchorY(childAlignment)};
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const float innerMain = size[a] - pad[a], innerCross = size[b] - pad[b];

  const size_t n = kids.size();
  // One allocation holds three runs of n floats. The pointers are taken after the resize, which
  // may move the storage.
  sizes_.resize(3 * n);
  float* mainSize = sizes_.data();
  float* crossSize = mainSize + n;
  float* slot = crossSize + n;
  float total = spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    Vec2 pref = PreferredSizeOf(*kids[i]), own = kids[i]->size();
    mainSize[i] = control[a] ? pref[a] : own[a];
    // Across the main axis a controlled child fills the inner size when expanding and gets its
    // preferred size otherwise; an uncontrolled child keeps its own.
    crossSize[i] = control[b] ? (expand[b] ? innerCross : pref[b]) : own[b];
    slot[i] = mainSize[i];
    total += mainSize[i];
  }
  // Spare length is shared equally, whatever the children's sizes. With 300 inside, children of 50
  // and 100 and spacing 10, the total is 160, the extra 70 each, and the slots become 120 and 170.
  // An uncontrolled child keeps its size and is aligned within its wider slot.
  if (expand[a] && total < innerMain) {
    float extra = (innerMain - total) / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
      slot[i] += extra;
      if (control[a]) mainSize[i] = slot[i];
    }
    // The slots now fill the inner length, so the alignment offset below comes to zero.
    total = innerMain;
  }
  // align is the share of the free length that goes before the children. When they are longer than
  // the group the free length is negative, and the same share of the overflow sticks out at the
  // start.
  float pos = padStart[a] + (innerMain - total) * align[a];
  for (size_t i = 0; i < n; ++i) {
    float m = pos + (slot[i] - mainSize[i]) * align[a];
    float c = padStart[b] + (innerCross - crossSize[i]) * align[b];
    if (vertical_) Place(kids[i], c, m, crossSize[i], mainSize[i]);
    else Place(kids[i], m, c, mainSize[i], crossSize[i]);
    pos += slot[i] + spacing;
  }
}

// Adds sizes along the main axis and takes the largest across it. Forced expansion plays no part,
// since it depends on the space given and not on the space wanted. Without children the padding
// alone remains.
Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  const int a = vertical_ ? 1 : 0, b = 1 - a;
  const bool control[2] = {childControlWidth, childControlHeight};
  const auto& kids = LayoutChildren();
  float main = 0, cross = 0;
  for (auto* k : kids) {
    Vec2 pref = PreferredSizeOf(*k), own = k->size();
    main += control[a] ? pref[a] : own[a];
    cross = std::max(cross, control[b] ? pref[b] : own[b]);
  }
  // The check for an empty list matters: size() - 1 is unsigned and would wrap to a huge count of
  // gaps.
  if (!kids.empty()) main += spacing * static_cast<float>(kids.size() - 1);
  Vec2 out;
  out[a] = main + static_cast<float>(a == 0 ? padding.horizontal() : padding.vertical());
  out[b] = cross + static_cast<float>(b == 0 ? padding.horizontal() : padding.vertical());
  return out;
}

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
  auto* self = GetComponent<RectTransform>();
  float inner = (self ? self->size().x : 0) - static_cast<float>(padding.horizontal());
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    // Integer division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows.
    rows = (n + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = std::max(1, (n + rows - 1) / rows);
  } else {
    // k columns take k cells and k - 1 gaps, so one extra gap on the width makes it a plain
    // division: 320 inside with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend
    // keeps an exact fit from being rounded down to one column fewer, and a width below one cell
    // still gives one column.
    columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = (n + columns - 1) / columns;
  }
}

void GridLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const auto& kids = LayoutChildren();
  if (kids.empty()) return;
  int n = static_cast<int>(kids.size()), cols = 1, rows = 1;
  GridShape(n, cols, rows);
  // With fewer children than columns, only the columns in use are aligned: 2 children in a
  // 5-column grid are centred as a block of 2.
  int usedCols = std::min(cols, n);
  Vec2 size = self->size();
  float innerW = size.x - static_cast<float>(padding.horizontal()), innerH = size.y - static_cast<float>(padding.vertical());
  float blockW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
  float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  float ox = static_cast<float>(padding.left) + (innerW - blockW) * AnchorX(childAlignment);
  float oy = static_cast<float>(padding.top) + (innerH - blockH) * AnchorY(childAlignment);
  for (int i = 0; i < n; ++i) {
    // Fills each row from the left before starting the next one below: with 3 columns, child 4
    // lands in column 1 of row 1, counting from 0.
    int c = i % cols, r = i / cols;
    Place(kids[static_cast<size_t>(i)], ox + static_cast<float>(c) * (cellSize.x + spacing.x), oy + static_cast<float>(r) * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

Vec2 GridLayoutGroup::preferredSize() const {
  int n = static_cast<int>(LayoutChildren().size()), cols = 1, rows = 1;
  GridShape(n, cols, rows);
  // A flexible grid asks for the width of a roughly square block, 4 columns for 10 children, while
  // its row count still comes from GridShape at the current width.
  if (constraint == GridConstraint::Flexible) cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  // An empty grid asks for one column and no rows; the clamps below keep the gap count from going
  // negative.
  cols = std::min(cols, std::max(n, 1));
  return {static_cast<float>(padding.horizontal()) + static_cast<float>(cols) * cellSize.x + static_cast<float>(std::max(cols - 1, 0)) * spacing.x,
          static_cast<float>(padding.vertical()) + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * spacing.y};
}

void LayoutGroup::Awake() { RectTransform::MarkDriven(*this); }
void ContentSizeFitter::Awake() {
  RectTransform::MarkDriven(*this);
  world().Service<UiSystem>().AddFitter();
  // Remembers that this fitter was counted, so that OnDestroy takes back just what Awake added.
  counted_ = true;
}
void ContentSizeFitter::OnDestroy() {
  if (!counted_) return;
  // UiSystem may already be absent here, in which case there is no count to lower.
  if (auto* ui = world().FindService<UiSystem>()) ui->RemoveFitter();
}
void UiFollowTarget::Awake() { RectTransform::MarkDriven(*this); }

void ContentSizeFitter::SetLayout() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // With neither a group nor a text the wanted size stays the current one, so the writes at the
  // end change nothing.
  Vec2 want = rt->size();
  if (auto* g = GetComponent<LayoutGroup>(); g && g->enabled()) want = g->preferredSize();
  else if (auto* t = GetComponent<Text>(); t && t->enabled()) {
    if (horizontalFit != FitMode::Unconstrained) {
      // The width has to be applied before preferredHeight is asked; otherwise the height would
      // belong to the old line breaks.
      want.x = t->preferredWidth();
      rt->SetSizeWithCurrentAnchors(0, want.x);  // the height wraps at the new width
    }
    want.y = t->preferredHeight();
  }
  // Every mode but Unconstrained takes the wanted size, MinSize included.
  if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, want.x);
  if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, want.y);
}

void UiFollowTarget::Follow() {
  Transform* t = target.Get();
  auto* rt = GetComponent<RectTransform>();
  RectTransform* parent = rt ? rt->parentRect() : nullptr;
  if (!t || !parent) return;
  // A camera reference that is set takes precedence over the world's main camera.
  Camera* cam = camera ? camera.Get() : Camera::Main(world());
  if (!cam) return;
  // The projected point is stored before the check below, so last_ is updated even when the widget
  // is held in place.
  last_ = cam->WorldToScreenPoint(t->position() + worldOffset);
  if (last_.z < 0 && holdBehindCamera) return;
  Vec2 local;
  if (!parent->ScreenToLocal({last_.x, last_.y}, local)) return;
  Vec3 lp = rt->transform().localPosition();
  // Both points are in the parent's space, so their difference can be added to the anchored
  // position without working out the anchors. With the goal at (30, 40), the widget at (10, 10)
  // and an anchored position of (5, 0), the result is (25, 30).
  rt->SetAnchoredPosition(rt->anchoredPosition() + (local - Vec2(lp.x, lp.y)));
}

}  // namespace engine
