/*
 * Moves a hand image over the screen to show a tap or a drag on objects of the 3D farm. An Init
 * method picks the targets, then TouchTip or DragTip picks the mode and restarts the clock. Update
 * projects the targets through the main camera each frame, so the hand keeps up with slimes that
 * walk, and converts the result into the parent rectangle's coordinates.
 */
#include "game/base/farm/MergeGuideHand.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

static const bool kMergeGuideHandReg = engine::RegisterComponent<MergeGuideHand>("MergeGuideHand");

void MergeGuideHand::Fields(engine::FieldList<MergeGuideHand>& f) {
  f.Field("animator", &MergeGuideHand::animator).Field("slimeRoot", &MergeGuideHand::slimeRoot).Field("eggRoot", &MergeGuideHand::eggRoot);
}

void MergeGuideHand::Awake() {
  canvas = GetComponentInParent<engine::Canvas>(true);
  rect = GetComponent<engine::RectTransform>();
  if (!animator) animator = GetComponent<engine::Animator>();
}

// Takes the first two children of slimeRoot by order, without comparing levels. With fewer than
// two it clears both targets; a TouchTip called right after then lasts only until the next Update,
// which finds nothing to follow and ends it.
void MergeGuideHand::InitTip() {
  engine::Transform* root = slimeRoot.Get();
  if (!root || root->children().size() < 2) {
    followTrans.Reset();
    targetTrans.Reset();
    EndTip();
    return;
  }
  followTrans = root->children()[0];
  targetTrans = root->children()[1];
}

void MergeGuideHand::InitEggTip() {
  engine::Transform* root = eggRoot.Get();
  engine::SceneObject* nest = root ? QuindleUtils::FindGameObjectByNameInAllChildren(root, "nest1") : nullptr;
  targetTrans = nest ? &nest->transform() : nullptr;
  SlimeEgg* egg = root ? root->object().GetComponentInChildren<SlimeEgg>() : nullptr;
  followTrans = egg ? &egg->transform() : nullptr;
}

void MergeGuideHand::TouchTip() {
  if (engine::Animator* a = animator.Get()) a->Play("Touch");
  isTouchTip = true;
  isDragTip = false;
  currentDragTime = 0;
}

void MergeGuideHand::DragTip() {
  if (engine::Animator* a = animator.Get()) a->Play("Drag");
  isTouchTip = false;
  isDragTip = true;
  currentDragTime = 0;
}

void MergeGuideHand::EndTip() { isTouchTip = isDragTip = false; }

// Returns false without a target or a main camera, leaving `out` untouched. Update takes that as
// the end of the tip.
bool MergeGuideHand::ScreenOf(const engine::Transform* t, engine::Vec2& out) const {
  engine::Camera* cam = engine::Camera::Main(world());
  if (!t || !cam) return false;
  const engine::Vec3 s = cam->WorldToScreenPoint(t->position());
  out = engine::Vec2(s.x, s.y);
  return true;
}

void MergeGuideHand::PlaceAt(engine::Vec2 screen) {
  engine::RectTransform* r = rect.Get();
  engine::RectTransform* parent = r ? r->parentRect() : nullptr;
  engine::Vec2 local;
  if (parent && parent->ScreenToLocal(screen, local)) r->SetAnchoredPosition(local);
}

void MergeGuideHand::Update() {
  if (!isTouchTip && !isDragTip) return;
  engine::Vec2 a(0), b(0);
  // A target gone (merged, collected) leaves nothing to point at.
  if (!ScreenOf(followTrans.Get(), a) || (isDragTip && !ScreenOf(targetTrans.Get(), b))) {
    EndTip();
    return;
  }
  if (isTouchTip) {
    PlaceAt(a);
    return;
  }
  currentDragTime += world().time().deltaTime();
  // The clock in seconds serves directly as the fraction of the way, which holds because
  // kSlideSeconds is 1. From (100, 200) to (300, 200), 0.25 s gives (150, 200); between 1 s and 2
  // s the clamp holds the hand at the target, and past 2 s the clock restarts.
  PlaceAt(a + (b - a) * std::clamp(currentDragTime, 0.f, kSlideSeconds));
  if (currentDragTime > kCycleSeconds) currentDragTime = 0;
}

}  // namespace game
