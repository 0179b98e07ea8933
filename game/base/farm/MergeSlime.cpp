/*
 * Lets a farm slime wander between random points, leave droppings, be dragged by the pointer and
 * seek out a partner to merge with. CanMerge is the main gate: while it is false, as on the way in
 * or for a display slime, Update and the pointer handlers do nothing. A drag runs from pointer
 * down through drag to pointer up, which ends in a merge, an offer for sale or PutDown. The nav
 * agent moves the slime only between drags; a held slime has its agent off and is placed directly.
 * Merging, selling and saving are left to MergeControl, which can refuse a merge or a sale.
 */
#include "game/base/farm/MergeSlime.h"

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"

#include <algorithm>
#include <string>

namespace game {

static const bool kMergeSlimeReg = engine::RegisterComponent<MergeSlime>("MergeSlime");

void MergeSlime::Fields(engine::FieldList<MergeSlime>& f) {
  f.Field("mergeLevel", &MergeSlime::mergeLevel)
      .Field("moveSpeed", &MergeSlime::moveSpeed)
      .Field("PathReachingRadius", &MergeSlime::PathReachingRadius)
      .Field("bigFace", &MergeSlime::bigFace)
      .Field("smallFace", &MergeSlime::smallFace)
      .Field("canvasGo", &MergeSlime::canvasGo)
      .Field("modelTrans", &MergeSlime::modelTrans)
      .Field("normalTipMat", &MergeSlime::normalTipMat)
      .Field("mergeTipMat", &MergeSlime::mergeTipMat)
      .Field("tipRenderer", &MergeSlime::tipRenderer)
      .Field("levelTmp", &MergeSlime::levelTmp)
      .Field("levelRootCanvasGroup", &MergeSlime::levelRootCanvasGroup)
      .Field("emojiAnimator", &MergeSlime::emojiAnimator)
      .Field("happyEmojiList", &MergeSlime::happyEmojiList)
      .Field("happyEmojiRootGo", &MergeSlime::happyEmojiRootGo)
      .Field("mergeTipGo", &MergeSlime::mergeTipGo);
}

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

// Turns a layer number into a query mask, so layer 5 gives 32. A number outside 0 to 31 gives an
// empty mask, because shifting by it would be undefined. The LayerMask_ values passed in are
// therefore layer numbers, not masks.
uint32_t MaskOf(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace

void MergeSlime::Awake() {
  mergeControl = GetComponentInParent<MergeControl>(true);
  agent = GetComponent<engine::NavMeshAgent>();
  obstacle = GetComponent<engine::NavMeshObstacle>();
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->speed = moveSpeed;
    // The agent stays off until GotoNextPlace or AutoMerge needs it, so it can't pull against the
    // path tween of the walk in.
    a->SetEnabled(false);
  }
  if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(false);
  // The label text is not refreshed elsewhere in this class, so a mergeLevel changed after Awake
  // needs its own SetText.
  if (engine::Text* t = levelTmp.Get()) t->SetText(std::to_string(mergeLevel));
  world().Service<engine::ColliderPointer>();
}

bool MergeSlime::farmAllows() const {
  const MergeControl* c = mergeControl.Get();
  return CanMerge && c && c->CanMerge;
}

void MergeSlime::SetAgentOn(bool on) {
  if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(on);
}

// Movement comes first, then the dropping clock. Wandering applies while IsAutoMerge is off; in an
// automatic pair only the slime with IsFirstAuto gives chase, and the other takes neither branch.
// The clock also runs while the slime is held.
void MergeSlime::Update() {
  if (!CanMerge) return;
  if (!IsAutoMerge) {
    IsFirstAuto = false;
    // A held slime follows the finger, not the mesh.
    if (!isTouch && !isSelling && glm::distance(transform().position(), nextTarget) <= PathReachingRadius) GotoNextPlace();
  } else if (IsFirstAuto) {
    if (MergeSlime* partner = secondAutoMergeSlime.Get(); partner && !partner->destroyed()) {
      if (glm::distance(transform().position(), partner->transform().position()) <= kAutoMergeReach) {
        if (MergeControl* c = mergeControl.Get()) c->MergeSlime(this, partner);
        // A merged slime still exists until the end of the frame, so leaving here keeps it from
        // making a dropping after its merge.
        if (destroyed()) return;
      } else if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetDestination(partner->transform().position());
      }
    }
  }

  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  // The value -1 means no wait was drawn yet. The first wait is a random part of a full one, so
  // slimes that appear together don't all make droppings at the same moment.
  if (_nextWaitTime == -1) _nextWaitTime = world().random().Range(0.f, so.GetNextWaitTime());
  tempTime += world().time().deltaTime();
  // Counts in whole seconds and keeps the rest: a 2.3 s frame from zero runs two steps and leaves
  // 0.3. A wait of 2.5 goes to 1.5, 0.5 and -0.5, so the draw comes at the third second.
  while (tempTime >= 1) {
    tempTime -= 1;
    _nextWaitTime -= 1;
    if (_nextWaitTime > 0) continue;
    if (so.CheckRandomCreate(mergeLevel)) {
      const engine::Vec3 p = transform().position();
      if (SlimeShit::CreateShit(mergeLevel, engine::Vec3(p.x, 0, p.z)))
        if (MergeControl* c = mergeControl.Get()) c->SaveData();
    }
    // A new wait starts whether or not the draw produced a dropping.
    _nextWaitTime = so.GetNextWaitTime();
  }
}

void MergeSlime::GotoNextPlace() {
  SetActive(bigFace, false);
  SetActive(smallFace, true);
  nextTarget = mergeControl ? mergeControl->GetRandomPoint() : engine::Vec3(0);
  if (engine::NavMeshAgent* a = agent.Get()) {
    // The agent was switched off by Awake or by a pickup, so it has to be on before it is given a
    // destination.
    a->SetEnabled(true);
    a->speed = moveSpeed;
    a->SetDestination(nextTarget);
  }
}

// Walks the slime in along the path nodes by tween instead of by agent. CanMerge stays false until
// `arrive`, so the slime can't be touched, auto-merged or make droppings on the way.
void MergeSlime::GotoMergePlace(PatrolPath* path) {
  CanMerge = false;
  SetActive(bigFace, false);
  SetActive(smallFace, true);
  if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(true);
  std::vector<engine::Vec3> points;
  engine::Vec3 last = transform().position();
  float length = 0;
  if (path)
    for (int i = 0; i < path->NodeCount(); ++i) {
      const engine::Vec3 p = path->GetPositionOfPathNode(i);
      length += glm::distance(last, p);
      last = p;
      points.push_back(p);
    }
  // The slime may be gone when the tween ends, hence the handle. The obstacle goes off before
  // GotoNextPlace switches the agent on, so the slime's own obstacle is not in the way of its
  // agent.
  auto arrive = [self = engine::Ref<MergeSlime>(this)] {
    MergeSlime* s = self.Get();
    if (!s) return;
    s->CanMerge = true;
    if (engine::NavMeshObstacle* o = s->obstacle.Get()) o->SetEnabled(false);
    s->GotoNextPlace();
  };
  // The walk in runs at four times moveSpeed: a path of 12 units at moveSpeed 1.5 takes 2 s.
  const float duration = moveSpeed > 0 ? length / (moveSpeed * 4) : 0;
  // Without a usable duration, from a missing path, no length or no speed, the slime jumps to the
  // last node if there is one and arrives at once.
  if (points.empty() || duration <= 0) {
    if (!points.empty()) transform().SetPosition(points.back());
    arrive();
    return;
  }
  engine::Transform* t = &transform();
  // Shared so that the position of the last tween step survives between calls of the callback.
  auto previous = std::make_shared<engine::Vec3>(t->position());
  engine::Tween::Path(t, std::move(points), duration)
      .SetEase(engine::Ease::OutQuad)
      .SetTarget(t)
      .OnUpdate([t, previous] {
        // Faces along the path.
        const engine::Vec3 d = t->position() - *previous;
        // Height is ignored so the slime doesn't tilt, and a step under 0.0001 units keeps the old
        // rotation, since a direction that short gives no usable heading.
        if (d.x * d.x + d.z * d.z > 1e-8f) t->SetRotation(engine::math::LookRotation(engine::Vec3(d.x, 0, d.z)));
        *previous = t->position();
      })
      .OnComplete(arrive);
}

// Grows the model from nothing to 0.7, the same resting scale NormalTip returns to. The random
// delay makes slimes placed together pop up one after another.
void MergeSlime::Born() {
  engine::Transform* m = modelTrans.Get();
  if (!m) return;
  m->SetLocalScale(engine::Vec3(0));
  engine::Tween::Scale(m, 0.7f, 0.3f).SetDelay(world().random().Range(0.5f, 2.f)).SetTarget(m);
}

// Widens the agent for 0.3 s so that neighbours make room, for example from radius 0.4 to 1, while
// the model punches in size.
void MergeSlime::BigScale() {
  engine::NavMeshAgent* a = agent.Get();
  if (a) {
    const float radius = a->radius;
    a->radius = radius * 2.5f;
    engine::Tween::DelayedCall(0.3f, [ref = engine::Ref<engine::NavMeshAgent>(a), radius] {
      if (engine::NavMeshAgent* x = ref.Get()) x->radius = radius;
    }).SetTarget(&object());
  }
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::PunchScale(m, engine::Vec3(0.3f), 0.5f, 1, 1).SetTarget(m);
}

// Makes a slime for show. Clearing CanMerge stops wandering, droppings and touches, and
// displayOnly_ keeps RefreshCanvas from switching the label canvas on again.
void MergeSlime::StandOnly() {
  SetActive(bigFace, true);
  SetActive(smallFace, false);
  CanMerge = false;
  displayOnly_ = true;
  SetAgentOn(false);
  SetActive(canvasGo, false);
  if (engine::Collider* c = GetComponent<engine::Collider>()) world().Destroy(c);
}

void MergeSlime::UIShowOnly() {
  StandOnly();
  object().SetLayerRecursively(GameConstant::LayerMask_UIModel());
}

// Starts the chase from this slime's side. It does not set IsAutoMerge: the caller must, because
// the next Update clears IsFirstAuto while IsAutoMerge is false.
void MergeSlime::AutoMerge(MergeSlime* partner) {
  IsFirstAuto = true;
  SetAgentOn(true);
  if (engine::NavMeshAgent* a = agent.Get()) a->avoidancePriority = 1;
  secondAutoMergeSlime = partner;
  nextTarget = mergeControl ? mergeControl->GetRandomPoint() : nextTarget;
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->speed = kAutoMergeSpeed;
    if (partner) a->SetDestination(partner->transform().position());
  }
  if (partner)
    if (engine::NavMeshAgent* pa = partner->agent.Get()) pa->avoidancePriority = 1;
}

bool MergeSlime::CanAutoMerge() const {
  // A slime of the top configured level has no next level to become, so it is never picked.
  return !isTouch && CanMerge && !isSelling && !IsAutoMerge && mergeLevel < MergeResCreateSO::Instance().MaxSlimeLevel;
}

void MergeSlime::ShowMergeTip() {
  if (isShowMergeTip) return;
  isShowMergeTip = true;
  SetActive(mergeTipGo, true);
  NormalTip();
}

void MergeSlime::HideMergeTip() {
  if (!isShowMergeTip) return;
  isShowMergeTip = false;
  SetActive(mergeTipGo, false);
  NormalTip();
  // NormalTip returns early while CanMerge is false, so the material is put back here in any case.
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
}

// The counterpart of QuickTip: resting scale, agent walking again, normal material. Each QuickTip
// on a slime that stays on the farm needs a NormalTip later, or its agent remains stopped.
void MergeSlime::NormalTip() {
  if (!CanMerge) return;
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::Scale(m, 0.7f, 0.2f).SetTarget(m);
  if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetIsStopped(false);
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
}

void MergeSlime::QuickTip() {
  if (!CanMerge) return;
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::Scale(m, 0.9f, 0.2f).SetTarget(m);
  if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetIsStopped(true);
  if (engine::Renderer* r = tipRenderer.Get()) r->material = mergeTipMat;
}

// The label canvas is only on while it shows something: a farm of idle slimes keeps a
// hundred world canvases out of every layout and pointer pass.
void MergeSlime::RefreshCanvas() {
  if (displayOnly_) return;
  SetActive(canvasGo, isLevelShow || isEmojiShow);
}

void MergeSlime::ShowLevel() {
  if (isLevelShow) return;
  isLevelShow = true;
  RefreshCanvas();
  engine::CanvasGroup* g = levelRootCanvasGroup.Get();
  if (!g) return;
  // Ends a fade-out that may still be running; its completion would otherwise switch the label off
  // while it should show.
  engine::Tween::KillTarget(&g->object());
  g->object().SetActive(true);
  g->alpha = 0;
  engine::Tween::Float(0, 1, 0.5f, [ref = engine::Ref<engine::CanvasGroup>(g)](float v) {
    if (engine::CanvasGroup* x = ref.Get()) x->alpha = v;
  }).SetTarget(&g->object());
}

void MergeSlime::HideLevel() {
  if (!isLevelShow) return;
  isLevelShow = false;
  engine::CanvasGroup* g = levelRootCanvasGroup.Get();
  if (!g) return;
  engine::Tween::KillTarget(&g->object());
  engine::Ref<engine::CanvasGroup> ref(g);
  // Starts from the current alpha, so a label hidden halfway through its fade-in, at 0.4 say,
  // doesn't flash to full first. The object and canvas go off only after the fade.
  engine::Tween::Float(g->alpha, 0, 0.5f, [ref](float v) {
    if (engine::CanvasGroup* x = ref.Get()) x->alpha = v;
  })
      .SetTarget(&g->object())
      .OnComplete([ref, self = engine::Ref<MergeSlime>(this)] {
        if (engine::CanvasGroup* x = ref.Get()) x->object().SetActive(false);
        if (MergeSlime* s = self.Get()) s->RefreshCanvas();
      });
}

void MergeSlime::SwitchEmoji() {
  engine::SceneObject* root = happyEmojiRootGo.Get();
  if (root)
    for (engine::Transform* c : root->transform().children()) c->object().SetActive(false);
  if (!happyEmojiList.empty()) SetActive(QuindleUtils::RandomList(happyEmojiList), true);
}

void MergeSlime::ShowEmoji() {
  if (isEmojiShow) return;
  isEmojiShow = true;
  RefreshCanvas();
  if (engine::Animator* a = emojiAnimator.Get()) a->object().SetActive(true);
  SwitchEmoji();
  // Every 3 s of real time another face, while the hint shows.
  if (engine::SceneObject* root = happyEmojiRootGo.Get())
    engine::Tween::DelayedCall(3, [self = engine::Ref<MergeSlime>(this)] {
      if (MergeSlime* s = self.Get(); s && s->isEmojiShow) s->SwitchEmoji();
    }).SetLoops(-1).SetTarget(root);
}

void MergeSlime::HideEmoji() {
  if (!isEmojiShow) return;
  if (engine::SceneObject* root = happyEmojiRootGo.Get()) engine::Tween::KillTarget(root);
  if (engine::Animator* a = emojiAnimator.Get()) a->SetTrigger("Hide");
  isEmojiShow = false;
  // The bubble plays its way out before the canvas goes.
  engine::Tween::DelayedCall(0.3f, [self = engine::Ref<MergeSlime>(this)] {
    // RefreshCanvas looks at both flags again at that moment, so the canvas stays on if the level
    // label shows or the emoji has come back.
    if (MergeSlime* s = self.Get()) s->RefreshCanvas();
  }).SetTarget(&object());
}

// Casts a sphere downwards on the slimes' layer and returns the first hit of the same level in the
// order the query reports them, not necessarily the nearest. The slime's own collider can be among
// the hits and is skipped, as are slimes already merged away this frame.
MergeSlime* MergeSlime::FindEqualSlimeBelow() const {
  engine::RaycastHit hits[kHitCapacity];
  const int n = engine::Physics::SphereCastNonAlloc(transform().position(), kCastRadius, engine::Vec3(0, -1, 0), hits,
                                                    kHitCapacity, kCastDistance, MaskOf(GameConstant::LayerMask_Player()),
                                                    engine::QueryTriggers::Collide);
  for (int i = 0; i < n; ++i) {
    if (!hits[i].collider) continue;
    MergeSlime* other = hits[i].collider->object().GetComponent<MergeSlime>();
    if (!other || other == this || other->destroyed()) continue;
    if (other->mergeLevel == mergeLevel) return other;
  }
  return nullptr;
}

void MergeSlime::OnColliderPointerDown(const engine::ColliderPointerEvent&) {
  if (!farmAllows() || isSelling) return;
  hitMergeSlime.Reset();
  isTouch = true;
  // Picking a slime up takes it out of its automatic pair; the next Update then clears IsFirstAuto
  // too.
  IsAutoMerge = false;
  if (engine::NavMeshAgent* a = agent.Get()) {
    if (a->enabled()) a->SetIsStopped(true);
    a->avoidancePriority = 99;
    a->obstacleAvoidanceType = engine::ObstacleAvoidanceType::None;
    // With the agent off, the drag can set the position freely. PutDown restores the priority and
    // avoidance set here.
    a->SetEnabled(false);
  }
  // Only the model rises; the slime itself stays on the drag plane, where the casts start.
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::LocalMoveY(m, 3, 0.1f).SetTarget(m);
  if (MergeGuide* g = guide()) g->GuideDrag();
  if (MergeControl* c = mergeControl.Get()) c->Touched(this);
  Sound2D::PlayEffect("Audio/slime/merge_tap");
}

void MergeSlime::OnColliderPointerDrag(const engine::ColliderPointerEvent& e) {
  if (!isTouch || !farmAllows()) return;
  engine::Vec3 hit;
  if (MergeControl::DragPlaneHit(e.position, hit)) transform().SetPosition(hit);
  MergeSlime* found = FindEqualSlimeBelow();
  if (found) {
    // Still over the same slime: leaving here keeps the scale tweens from restarting with every
    // pointer move. Moving from slime A to slime B resets A, then marks B.
    if (found == hitMergeSlime.Get()) return;
    if (MergeSlime* old = hitMergeSlime.Get()) old->NormalTip();
    hitMergeSlime = found;
    found->QuickTip();
    if (engine::Renderer* r = tipRenderer.Get()) r->material = mergeTipMat;
    QuickTip();
    return;
  }
  if (MergeSlime* old = hitMergeSlime.Get()) {
    old->NormalTip();
    NormalTip();
  }
  hitMergeSlime.Reset();
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
}

// Tries the outcomes in order: merge with an equal slime below, offer for sale over the dustbin,
// else back to the ground.
void MergeSlime::OnColliderPointerUp(const engine::ColliderPointerEvent&) {
  if (!isTouch || !farmAllows()) return;
  isTouch = false;
  MergeControl* c = mergeControl.Get();
  c->Released();
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  if (mergeLevel < so.MaxSlimeLevel)
    if (MergeSlime* found = FindEqualSlimeBelow()) {
      MergeGuide* g = guide();
      // The slime lying on the farm goes first because the merged one appears at the first one's
      // place, not where the dragged one was held.
      c->MergeSlime(found, this);
      if (g) g->EndGuideMerge();
      return;
    }
  // A slime of the highest level reached is not offered for sale: with a top level of 7, a level 7
  // slime over the dustbin is put down, while a level 6 one is offered.
  if (mergeLevel != GameData::Instance().GetMergeTopLevel()) {
    engine::RaycastHit hits[kHitCapacity];
    const int n = engine::Physics::SphereCastNonAlloc(transform().position(), kCastRadius, engine::Vec3(0, -1, 0), hits,
                                                      kHitCapacity, kCastDistance, MaskOf(GameConstant::LayerMask_Enemy()),
                                                      engine::QueryTriggers::Collide);
    if (n > 0 && hits[0].collider && hits[0].collider->object().name() == "dustbinTrigger") {
      c->OfferSale(this);
      // Leaves the slime lifted and its agent off until SaleAnswered.
      return;
    }
  }
  PutDown();
}

MergeGuide* MergeSlime::guide() const {
  MergeControl* c = mergeControl.Get();
  return c ? c->mergeGuide.Get() : nullptr;
}

// A "no" and a sale the farm refuses end the same way, with the slime put back on the ground.
void MergeSlime::SaleAnswered(bool yes) {
  isSelling = false;
  if (yes) {
    if (MergeControl* c = mergeControl.Get(); c && c->SellSlime(this)) return;
  }
  PutDown();
}

// Returns a held slime to walking: snaps it to the nav mesh within 30 units, or to the origin if
// there is none, and undoes what the pickup changed. The position is set before the agent goes on,
// so the agent starts on the mesh.
void MergeSlime::PutDown() {
  isSelling = false;
  const engine::Vec3 p = transform().position();
  engine::NavMeshHit hit;
  const bool onMesh = engine::NavMesh::SamplePosition(engine::Vec3(p.x, 0, p.z), hit, 30);
  transform().SetPosition(onMesh ? hit.position : engine::Vec3(0));
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::LocalMoveY(m, 0, 0.1f).SetTarget(m);
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->avoidancePriority = 50;
    a->obstacleAvoidanceType = engine::ObstacleAvoidanceType::HighQuality;
    a->SetEnabled(true);
    a->SetIsStopped(false);
  }
  GotoNextPlace();
  if (MergeGuide* g = guide()) g->GuideTouch();
}

}  // namespace game
