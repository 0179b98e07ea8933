/*
 * Works out which canvas roots a widget tree, how many screen pixels one of its units covers, and
 * which camera turns pointer positions into its space. Nested canvases defer to the topmost
 * enabled one: scaleFactor finds it through rootCanvas, and canvasSize divides the covered pixels
 * by that scale. Enabling and disabling registers with the UiSystem and bumps a counter shared by
 * all worlds, which together with the world's hierarchy version tells isRootCanvas when its cached
 * answer is stale. GroupStateOf separately folds the CanvasGroups above an object into one state.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

// Unknown text answers false and leaves `v` as it was, so a default survives bad data.
bool EnumText<CanvasRenderMode>::Parse(std::string_view s, CanvasRenderMode& v) {
  if (s == "ScreenSpaceOverlay") v = CanvasRenderMode::ScreenSpaceOverlay;
  else if (s == "ScreenSpaceCamera") v = CanvasRenderMode::ScreenSpaceCamera;
  else if (s == "WorldSpace") v = CanvasRenderMode::WorldSpace;
  else return false;
  return true;
}
std::string EnumText<CanvasRenderMode>::Name(CanvasRenderMode v) {
  return v == CanvasRenderMode::ScreenSpaceOverlay ? "ScreenSpaceOverlay" : v == CanvasRenderMode::ScreenSpaceCamera ? "ScreenSpaceCamera" : "WorldSpace";
}
bool EnumText<CanvasScaleMode>::Parse(std::string_view s, CanvasScaleMode& v) {
  if (s == "ConstantPixelSize") v = CanvasScaleMode::ConstantPixelSize;
  else if (s == "ScaleWithScreenSize") v = CanvasScaleMode::ScaleWithScreenSize;
  else return false;
  return true;
}
std::string EnumText<CanvasScaleMode>::Name(CanvasScaleMode v) {
  return v == CanvasScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
}

void Canvas::Fields(FieldList<Canvas>& f) {
  f.Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}
static const bool kCanvasReg = RegisterComponent<Canvas>("Canvas");

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
static const bool kCanvasGroupReg = RegisterComponent<CanvasGroup>("CanvasGroup");
static const bool kRectMaskReg = RegisterComponent<RectMask2D>("RectMask2D");

namespace {
// Counts canvases switched on or off (in any world): what isRootCanvas knows stays true
// until it moves. A canvas with no children is no one's ancestor, so its switch is not
// counted (floating labels come and go every frame); children it gets later come with a
// hierarchy change, or are new canvases that know nothing yet.
uint64_t canvasSwitches = 0;

void NoteSwitch(const Canvas& c) {
  if (c.transform().childCount() > 0) ++canvasSwitches;
}
}  // namespace

// A canvas needs a rectangle, so one is added when the object has none.
void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}
// The switch is counted before registering, so cached root answers are already stale when the
// UiSystem hears of this canvas.
void Canvas::OnEnable() {
  NoteSwitch(*this);
  world().Service<UiSystem>().Register(this);
}
void Canvas::OnDisable() {
  NoteSwitch(*this);
  // The service may be absent here, and then there is nothing to unregister from.
  if (auto* ui = world().FindService<UiSystem>()) ui->Unregister(this);
}

bool Canvas::isRootCanvas() const {
  const uint64_t h = world().hierarchyVersion();
  // Both counters must match: moving an object changes the hierarchy version, while switching a
  // canvas changes only the counter.
  if (rootKnown_ && rootHierarchy_ == h && rootCanvases_ == canvasSwitches) return root_;
  root_ = true;
  // One enabled canvas above settles the answer, so the walk stops there; disabled ones are passed
  // over.
  for (const Transform* t = transform().parent(); t && root_; t = t->parent())
    if (auto* c = t->object().GetComponent<Canvas>(); c && c->enabled()) root_ = false;
  rootKnown_ = true;
  rootHierarchy_ = h;
  rootCanvases_ = canvasSwitches;
  return root_;
}

// Keeps overwriting `found` on the way up, so the topmost enabled canvas wins. With none above,
// the answer is this canvas, even if it is disabled itself.
Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->object().GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

// A camera canvas whose camera is unset or gone falls back to the whole screen.
Rect Canvas::pixelRect() const {
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera)
    if (Camera* cam = worldCamera.Get())
      return {cam->pixelX(), cam->pixelY(), cam->pixelWidth(), cam->pixelHeight()};
  auto& s = world().Service<Screen>();
  return {0, 0, static_cast<float>(s.width()), static_cast<float>(s.height())};
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Recurses one step at most, because the root has no enabled canvas above it and finds itself.
  if (root != this) return root->scaleFactor();
  if (renderMode == CanvasRenderMode::WorldSpace) return 1;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  Rect pr = pixelRect();
  // A zero or negative size would break the division or the logarithm below, so the scale stays 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pr.width <= 0 || pr.height <= 0) return 1;
  // Blending in log space keeps the scale symmetric between wider and taller screens.
  float lw = std::log2(pr.width / referenceResolution.x), lh = std::log2(pr.height / referenceResolution.y);
  // With a 768x1280 reference on a 1536x1280 screen, lw is 1 and lh is 0: matching the width gives
  // 2, the height 1, and halfway 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * math::Clamp01(matchWidthOrHeight));
}

Vec2 Canvas::canvasSize() const {
  Rect pr = pixelRect();
  return pr.size() / scaleFactor();
}

// Only a world-space canvas falls back to the main camera. A camera canvas without its camera
// answers null, just as an overlay does.
Camera* Canvas::eventCamera() const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera.Get()) return c;
  return renderMode == CanvasRenderMode::WorldSpace ? Camera::Main(world()) : nullptr;
}

// Walks from `o` to the top, multiplying alpha and and-ing the flags: groups of 0.5 and 0.5 give
// 0.25, and one false anywhere on the way turns that flag off.
GroupState GroupStateOf(const SceneObject& o) {
  GroupState s;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    auto* g = t->object().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Checked after this group's own values are applied, so it still counts while those above it
    // do not. A disabled group was skipped earlier and cannot cut the walk.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
