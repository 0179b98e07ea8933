/*
 * Gives a hostage its face bubble, its step-by-step following and its walk home. A waiting hostage
 * registers with the enemy container above it in Start, and Follow moves it from there to the
 * player's followers. From then on `currentPos` is the position that each MoveTo step starts from
 * and writes back to the transform. The bubble methods share one canvas, and delayed tweens close
 * it, so showing a face first cancels a pending hide.
 */
#include "game/base/HostageBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/ISonSlimeContainer.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"

namespace game {

static const bool kHostageBaseReg = engine::RegisterComponent<HostageBase>("HostageBase");

void HostageBase::Awake() {
  currentPos = transform().position();
  _collider = GetComponent<engine::Collider>();
  FindCanvas();
  if (engine::SceneObject* canvas = canvasGo.Get()) canvas->SetActive(false);
}

// The canvas is taken to be the bubble's direct parent; without a bubble or a parent, canvasGo
// stays as it was and the face methods skip it.
void HostageBase::FindCanvas() {
  if (engine::Animator* bubble = bubbleAnimator.Get())
    if (engine::Transform* parent = bubble->transform().parent()) canvasGo = &parent->object();
}

void HostageBase::Start() {
  if (IEnemyContainer* container = GetComponentInParent<IEnemyContainer>(true)) container->AddHostageSlime(this);
}

void HostageBase::OnTriggerEnter(engine::Collider& other) {
  // A hostage that already follows is not picked up again, and colliders outside the player's
  // layer are ignored.
  if (IsFollow || other.object().layer() != GameConstant::LayerMask_Player()) return;
  Haptics::Haptic(HapticTypes::MediumImpact);
  Sound2D::PlayEffect("Audio/hostage");
  SaveToPocket();
}

void HostageBase::Lock() {
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void HostageBase::Unlock() {
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
}

// --- faces ------------------------------------------------------------------------------

void HostageBase::ShowOneFace(engine::SceneObject* root, const std::vector<engine::Ref<engine::SceneObject>>& faces) {
  // Covers a bubble that was assigned or given its parent after Awake had looked for the canvas.
  if (!canvasGo) FindCanvas();
  if (engine::SceneObject* canvas = canvasGo.Get()) canvas->SetActive(true);
  // Only one root may be visible: for the help root this picks the happy one, and for anything
  // else the help one.
  engine::SceneObject* other = root == helpFaceRootGo.Get() ? happyFaceRootGo.Get() : helpFaceRootGo.Get();
  if (other) other->SetActive(false);
  if (root) root->SetActive(true);
  if (engine::Animator* bubble = bubbleAnimator.Get()) {
    // Off and on again restarts the pop.
    bubble->object().SetActive(false);
    bubble->object().SetActive(true);
  }
  // All live faces go off before one is picked, so a face left from an earlier call cannot stay
  // beside the new one. The list holds just the references that still resolve, and an empty list
  // skips the pick.
  std::vector<engine::SceneObject*> live;
  for (const auto& f : faces)
    if (engine::SceneObject* face = f.Get()) {
      face->SetActive(false);
      live.push_back(face);
    }
  if (!live.empty()) QuindleUtils::RandomList(live)->SetActive(true);
}

void HostageBase::ShowHelpFace() {
  // Repeated calls do nothing until HideFace clears the flag, so the bubble does not pop again and
  // the face does not change.
  if (IsShowHelpFace) return;
  // A hide still waiting from HideFace would otherwise switch the canvas off under the new face.
  engine::Tween::KillById(kHideCanvasId);
  IsShowHelpFace = true;
  ShowOneFace(helpFaceRootGo.Get(), helpFaceList);
}

void HostageBase::ShowHappyFace() {
  engine::Tween::KillById(kHideCanvasId);
  ShowOneFace(happyFaceRootGo.Get(), happyFaceList);
  engine::Animator* bubble = bubbleAnimator.Get();
  if (!bubble) return;
  // Drops the close timer of an earlier call, so the 3 seconds count from the latest one.
  engine::Tween::KillTarget(bubble);
  engine::Tween::DelayedCall(3, [this] { HideFace(); }).SetTarget(bubble);
}

void HostageBase::HideFace() {
  engine::Animator* bubble = bubbleAnimator.Get();
  if (bubble) {
    engine::Tween::KillTarget(bubble);
    bubble->SetTrigger("Hide");
  }
  IsShowHelpFace = false;
  // The canvas stays on for half a second so the "Hide" animation can be seen. This tween targets
  // the object and not the bubble, so killing the bubble's tweens does not stop it; the id does.
  engine::Tween::DelayedCall(0.5f, [this] {
    if (engine::SceneObject* canvas = canvasGo.Get()) canvas->SetActive(false);
  })
      .SetId(std::string(kHideCanvasId))
      .SetTarget(&object());
}

HostageBase* HostageBase::LoadFollowHostage(HostageType hostageType, const engine::Vec3& pos) {
  std::string_view path;
  switch (hostageType) {
    case HostageType::son: path = kSonSlime; break;
    case HostageType::normal: path = kHostageSlime; break;
    case HostageType::buildingWorker: path = kHostageBuildingWorker; break;
    default:
      engine::Log::Error("LoadFollowHostage: hostageType {} is out of range", static_cast<int>(hostageType));
      return nullptr;
  }
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(path);
  if (!go) return nullptr;
  go->transform().SetPosition(pos);
  HostageBase* hostage = go->GetComponent<HostageBase>();
  if (!hostage) {
    engine::Log::Error("{} has no HostageBase", path);
    return nullptr;
  }
  // Placed after creation: the follow step starts from here.
  hostage->currentPos = pos;
  // Follow reads the transform again, which already holds `pos`, and adds the hostage to the
  // player's followers. The son kind is registered as a weapon slime only after that.
  hostage->Follow();
  if (hostageType == HostageType::son) ISonSlimeContainer::Instance().AddWeaponSlime(hostage);
  return hostage;
}

void HostageBase::Follow() {
  // Keeps a second call from adding the same hostage to the followers twice.
  if (IsFollow) return;
  currentPos = transform().position();
  IsFollow = true;
  if (PlayerContainer* pc = PlayerContainer::Instance()) pc->AddFollower(this);
  if (engine::Animator* a = animator.Get()) a->SetBool(GameConstant::AniHashMoving, true);
  if (IEnemyContainer* container = GetComponentInParent<IEnemyContainer>(true)) container->RemoveHostageSlime(this);
}

void HostageBase::MoveTo(const engine::Vec3& targetPos) {
  if (!NormalFollow) return;
  const float d = glm::length(targetPos - currentPos);
  engine::Animator* a = animator.Get();
  // Within 0.2 units it counts as arrived and stands still, which keeps it from creeping and
  // jittering around its target.
  if (d < 0.2f) {
    if (a) a->SetBool(GameConstant::AniHashMoving, false);
    return;
  }
  engine::Vec3 face = targetPos - currentPos;
  // Height is ignored so the body stays upright; a target straight above or below leaves no
  // direction, and the rotation is then kept.
  face.y = 0;
  if (engine::math::SqrMagnitude(face) > 0) transform().SetRotation(engine::math::LookRotation(face));
  // The distance factor is capped at 1, so far targets close at a steady rate and near ones ease
  // in. With a 0.02 s step, d = 3 gives t = 0.04 and a move of 0.12 units, while d = 0.5 gives t =
  // 0.02 and 0.01 units.
  const float t = engine::math::Clamp01(std::min(d, 1.f) * world().time().fixedDeltaTime() * 2);
  currentPos = engine::math::Lerp(currentPos, targetPos, t);
  transform().SetPosition(currentPos);
  if (a) a->SetBool(GameConstant::AniHashMoving, true);
}

void HostageBase::MoveWithPatrol(const std::vector<engine::Vec3>& path, float delayTime) {
  std::vector<engine::Vec3> points;
  points.reserve(path.size());
  float length = 0;
  engine::Vec3 prev = transform().position();
  for (const engine::Vec3& p : path) {
    // The leg from the current position to the first node counts too. From (0,0,0) through (3,0,0)
    // and (3,0,4) the length is 3 + 4 = 7, which at 5 units per second takes 1.4 s.
    length += glm::length(p - prev);
    prev = p;
    points.push_back(p);
  }
  mIsMoving = true;
  engine::SceneObject* self = &object();
  // With no nodes there is nothing to walk, but the hostage is still removed after the delay.
  if (points.empty()) {
    world().Destroy(self, delayTime);
    return;
  }
  engine::Tween::Path(&transform(), std::move(points), length / kPatrolSpeed)
      .SetEase(engine::Ease::Linear)
      .SetDelay(delayTime)
      .SetTarget(self)
      .OnUpdate([this] {
        // Face along the path as it walks.
        const engine::Vec3 step = transform().position() - currentPos;
        // Steps shorter than about 0.0001 units have no reliable direction, so the last rotation
        // is kept.
        if (glm::dot(step, step) > 1e-8f) transform().SetRotation(engine::math::LookRotation(step));
        // Stored after the turn, because the next update measures its step from here.
        currentPos = transform().position();
      })
      .OnComplete([this, self] {
        mIsMoving = false;
        self->world().Destroy(self);
      });
}

}  // namespace game
