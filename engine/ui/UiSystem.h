#pragma once
// The widget system: it lays the canvases out after LateUpdate (Phase::PostLate, after the
// camera rig) and routes input to widgets as the frame applies it (Phase::Input): down, up
// and click to the topmost widget under the pointer that catches it, drags past the drag
// threshold to the nearest widget that takes drags. A drag that begins cancels the click;
// every touch is its own pointer.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

// One graphic in draw order with what the tree above says about it.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  float alpha = 1;        // canvas group alpha, multiplied down the tree
  bool blocksRaycasts = true;
  bool clipped = false;   // inside a RectMask2D
  Rect clip;              // screen pixels
};

class UiSystem : public WorldService, public IInputListener {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;

  // Pixels a pointer must move from where it went down before it drags.
  float dragThreshold = 10;

  // Runs layout groups, size fitters, followers and puts every rectangle's transform in
  // place. The frame calls it; call it after building widgets to read positions at once.
  void Layout();
  // Content size fitters report themselves, so that a world without one skips their pass.
  void AddFitter() { ++fitters_; }
  void RemoveFitter() { --fitters_; }

  // Root canvases in draw order (world-space first, then camera, then overlay; each by
  // sorting order, then by when they were enabled). The list is the system's own buffer,
  // refilled by the next call.
  const std::vector<Canvas*>& RootCanvasesInDrawOrder() const;
  // The graphics of a root canvas in draw order (parents before children, siblings in order).
  void CollectDrawItems(Canvas& root, std::vector<UiDrawItem>& out) const;

  // The topmost graphic that catches the pointer at a screen point; nullptr when none.
  Graphic* Raycast(Vec2 screen) const;
  // Whether a pointer (any when -1) is down on a widget or over one.
  bool IsPointerOverWidget(int pointerId = -1) const;
  // The pointer's state while it is down (nullptr otherwise).
  const PointerEventData* FindPointer(int pointerId) const;

  void OnInputCommand(const InputCommand& command) override;
  void OnPhase(Phase phase, float dt) override;

  void Register(Canvas* c);
  void Unregister(Canvas* c);

 private:
  struct Pointer {
    PointerEventData data;
    Ref<SceneObject> clickTarget;  // what a release over it clicks
    bool active = false;
  };
  Pointer* FindPointerState(int id);
  // `parentRect`: the parent's rectangle as laid out in this pass; nullptr for a root.
  void LayoutTree(SceneObject& o, const Rect* parentRect);
  void FitTree(SceneObject& o);
  void SortRoots(std::vector<Canvas*>& out) const;
  void Collect(SceneObject& o, float alpha, bool blocks, bool clipped, Rect clip, std::vector<UiDrawItem>& out) const;
  void Down(int id, Vec2 p);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p, bool cancelled);

  World& world_;
  std::vector<std::pair<Canvas*, uint64_t>> canvases_;
  int fitters_ = 0;  // live content size fitters: without any the fitting pass is skipped
  uint64_t canvasOrder_ = 0;
  std::vector<Pointer> pointers_;
  uint64_t laidOutFrame_ = ~0ull;
  // Buffers kept across frames: layout, raycasts and drawing sort the roots every frame.
  mutable std::vector<UiDrawItem> scratch_;
  mutable std::vector<std::pair<Canvas*, uint64_t>> rootScratch_;
  mutable std::vector<Canvas*> drawRoots_, layoutRoots_, rayRoots_;
};

}  // namespace engine
