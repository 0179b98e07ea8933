#include "engine/ui/UiSystem.h"

#include "engine/camera/CameraRig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFollowTarget.h"
#include "engine/ui/UiModelView.h"

#include <algorithm>

namespace engine {
namespace {
constexpr size_t kAhead = 4;

// World canvases first, then camera, then overlay; then by sorting order; then by the order
// they were enabled in.
bool DrawsBefore(const std::pair<Canvas*, uint64_t>& a, const std::pair<Canvas*, uint64_t>& b) {
  auto rank = [](const Canvas* c) {
    return c->renderMode == CanvasRenderMode::WorldSpace ? 0 : c->renderMode == CanvasRenderMode::ScreenSpaceCamera ? 1 : 2;
  };
  if (rank(a.first) != rank(b.first)) return rank(a.first) < rank(b.first);
  if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
  return a.second < b.second;
}

// Asks for every line of an object the loops below are about to read.
template <class T>
void Prefetch(const T* p) {
  for (size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(p) + at);
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  // Widgets that follow the world lay out after the rig has placed the camera.
  world.Service<CameraRig>();
  world.Subscribe(Phase::PostLate, this);
  world.Service<Input>().AddListener(this);
}

UiSystem::~UiSystem() {
  if (auto* in = world_.FindService<Input>()) in->RemoveListener(this);
}

void UiSystem::Register(Canvas* c) {
  for (auto& e : canvases_)
    if (e.first == c) return;
  // Kept in drawing order as far as the canvases' settings go now, so that the frames after
  // find their roots in order and need no sort (a world bar enabled late still draws first).
  const std::pair<Canvas*, uint64_t> entry{c, ++canvasOrder_};
  auto at = canvases_.end();
  while (at != canvases_.begin() && DrawsBefore(entry, *(at - 1))) --at;
  canvases_.insert(at, entry);
}

void UiSystem::Unregister(Canvas* c) {
  std::erase_if(canvases_, [c](auto& e) { return e.first == c; });
}

void UiSystem::OnPhase(Phase phase, float) {
  if (phase == Phase::PostLate) Layout();
}

void UiSystem::SortRoots(std::vector<Canvas*>& out) const {
  auto& roots = rootScratch_;
  roots.clear();
  // A stage holds hundreds of world bars, each canvas elsewhere on the heap: fetch one a few
  // places ahead while this one is looked at.
  const size_t n = canvases_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(canvases_[i + kAhead].first);
    const auto& e = canvases_[i];
    if (e.first->isActiveAndEnabled() && !e.first->destroyed() && e.first->isRootCanvas()) roots.push_back(e);
  }
  // The enable order breaks every tie, so a plain sort is stable enough and needs no buffer.
  // Most frames find the roots in order already (registration keeps them so).
  if (!std::is_sorted(roots.begin(), roots.end(), DrawsBefore)) std::sort(roots.begin(), roots.end(), DrawsBefore);
  out.clear();
  for (auto& r : roots) out.push_back(r.first);
}

const std::vector<Canvas*>& UiSystem::RootCanvasesInDrawOrder() const {
  SortRoots(drawRoots_);
  return drawRoots_;
}

// Only rectangles a group, fitter or follower marked can have one: the others skip the
// searches (a failed component search is the dearest step of a frame's layout).
void UiSystem::FitTree(SceneObject& o) {
  for (Transform* c : o.transform().children())
    if (c->object().activeInHierarchy()) FitTree(c->object());
  auto* rt = o.GetComponent<RectTransform>();
  if (rt && !rt->hasLayoutDriver()) return;
  if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
}

// Top down: each rectangle is placed from its parent's, which this pass has just placed, so
// no rectangle walks up to its canvas again.
void UiSystem::LayoutTree(SceneObject& o, const Rect* parentRect) {
  auto* rt = o.GetComponent<RectTransform>();
  Rect own{};
  if (rt) {
    if (parentRect) {
      own = rt->ApplyInLayout(*parentRect);
    } else {
      own = rt->ApplyAsLayoutRoot();
    }
  }
  if (!rt || rt->hasLayoutDriver()) {
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) g->SetLayout();
    if (auto* f = o.GetComponent<UiFollowTarget>(); f && f->enabled()) f->Follow();
  }
  for (Transform* c : o.transform().children())
    if (c->object().activeInHierarchy() && !c->object().destroyed()) LayoutTree(c->object(), &own);
}

void UiSystem::Layout() {
  laidOutFrame_ = world_.time().frameCount();
  SortRoots(layoutRoots_);
  const size_t n = layoutRoots_.size();
  for (size_t i = 0; i < n; ++i) {
    Canvas* c = layoutRoots_[i];
    if (i + kAhead < n) Prefetch(&layoutRoots_[i + kAhead]->object());
    if (fitters_ > 0) FitTree(c->object());
    LayoutTree(c->object(), nullptr);
  }
}

void UiSystem::Collect(SceneObject& o, float alpha, bool blocks, bool clipped, Rect clip, std::vector<UiDrawItem>& out) const {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    if (g->ignoreParentGroups) {
      alpha = g->alpha;
      blocks = g->blocksRaycasts;
    } else {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  for (auto& comp : o.components())
    if (auto* gr = dynamic_cast<Graphic*>(comp.get()); gr && gr->enabled() && !gr->destroyed())
      out.push_back({gr, alpha, blocks, clipped, clip});
  if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled())
    if (auto* rt = o.GetComponent<RectTransform>()) {
      Rect r = rt->screenRect();
      if (clipped) {
        float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        float x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      clip = r;
      clipped = true;
    }
  for (Transform* c : o.transform().children()) Collect(c->object(), alpha, blocks, clipped, clip, out);
}

void UiSystem::CollectDrawItems(Canvas& root, std::vector<UiDrawItem>& out) const {
  Collect(root.object(), 1, true, false, {}, out);
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
  auto& roots = rayRoots_;
  SortRoots(roots);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    scratch_.clear();
    CollectDrawItems(**it, scratch_);
    for (auto g = scratch_.rbegin(); g != scratch_.rend(); ++g) {
      if (!g->graphic->raycastTarget || !g->blocksRaycasts) continue;
      if (g->clipped && !g->clip.Contains(screen)) continue;
      auto* rt = g->graphic->rectTransform();
      if (rt && rt->ContainsScreenPoint(screen)) return g->graphic;
    }
  }
  return nullptr;
}

// --- pointer routing -------------------------------------------------------------------------

namespace {

template <class H>
SceneObject* FindHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
    if (!o->activeInHierarchy() || o->destroyed()) return nullptr;
    for (auto& c : o->components())
      if (!c->destroyed() && c->enabled() && dynamic_cast<H*>(c.get())) return o;
  }
  return nullptr;
}

template <class H, class F>
void Send(SceneObject* o, F&& f) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return;
  H* targets[8];
  int n = 0;
  for (auto& c : o->components())
    if (!c->destroyed() && c->enabled())
      if (auto* h = dynamic_cast<H*>(c.get()); h && n < 8) targets[n++] = h;
  for (int i = 0; i < n; ++i) f(*targets[i]);
}

SceneObject* ObjectOf(Graphic* g) { return g ? &g->object() : nullptr; }

}  // namespace

UiSystem::Pointer* UiSystem::FindPointerState(int id) {
  for (auto& p : pointers_)
    if (p.active && p.data.pointerId == id) return &p;
  return nullptr;
}

const PointerEventData* UiSystem::FindPointer(int id) const {
  for (auto& p : pointers_)
    if (p.active && p.data.pointerId == id) return &p.data;
  return nullptr;
}

bool UiSystem::IsPointerOverWidget(int id) const {
  for (auto& p : pointers_)
    if (p.active && (id < 0 || p.data.pointerId == id) && (p.data.pointerPress || p.data.pointerEnter)) return true;
  return false;
}

void UiSystem::OnInputCommand(const InputCommand& c) {
  if (laidOutFrame_ != world_.time().frameCount()) Layout();
  switch (c.type) {
    case InputCommandType::TouchDown: Down(c.touchId, c.position); break;
    case InputCommandType::TouchMove: Move(c.touchId, c.position); break;
    case InputCommandType::TouchUp: Up(c.touchId, c.position, false); break;
    case InputCommandType::TouchCancel: Up(c.touchId, c.position, true); break;
    default: break;
  }
}

void UiSystem::Down(int id, Vec2 p) {
  if (FindPointerState(id)) Up(id, p, true);
  Pointer* ptr = nullptr;
  for (auto& x : pointers_)
    if (!x.active) ptr = &x;
  if (!ptr) ptr = &pointers_.emplace_back();
  ptr->active = true;
  PointerEventData& d = ptr->data;
  d = PointerEventData{};
  d.pointerId = id;
  d.position = d.pressPosition = p;
  SceneObject* hit = ObjectOf(Raycast(p));
  d.pointerEnter = hit;
  SceneObject* down = FindHandler<IPointerDownHandler>(hit);
  SceneObject* click = FindHandler<IPointerClickHandler>(hit);
  d.pointerPress = down ? down : click;
  d.pointerDrag = FindHandler<IDragHandler>(hit);
  ptr->clickTarget = click;
  if (down) Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::Move(int id, Vec2 p) {
  Pointer* ptr = FindPointerState(id);
  if (!ptr) return;
  PointerEventData& d = ptr->data;
  d.delta = p - d.position;
  d.position = p;
  d.pointerEnter = ObjectOf(Raycast(p));
  if (!d.dragging && glm::length(p - d.pressPosition) >= dragThreshold) {
    d.dragging = true;
    d.eligibleForClick = false;  // a drag cancels the click
    SceneObject* drag = d.pointerDrag.Get();
    if (drag) Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // A press on something other than what drags is released now.
    if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress.Reset();
    }
  }
  if (d.dragging)
    if (SceneObject* drag = d.pointerDrag.Get()) Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Up(int id, Vec2 p, bool cancelled) {
  Pointer* ptr = FindPointerState(id);
  if (!ptr) return;
  if (p != ptr->data.position) Move(id, p);
  PointerEventData& d = ptr->data;
  d.delta = Vec2(0);
  SceneObject* under = ObjectOf(Raycast(p));
  d.pointerEnter = under;
  if (SceneObject* press = d.pointerPress.Get())
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  SceneObject* click = ptr->clickTarget.Get();
  if (!cancelled && d.eligibleForClick && click && FindHandler<IPointerClickHandler>(under) == click)
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging)
    if (SceneObject* drag = d.pointerDrag.Get()) Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  ptr->active = false;
  ptr->data = PointerEventData{};
  ptr->clickTarget.Reset();
}

}  // namespace engine
