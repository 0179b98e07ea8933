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

namespace game {

static const bool kHostageBaseReg = engine::RegisterComponent<HostageBase>("HostageBase");

void HostageBase::Awake() {
  currentPos = transform().position();
  _collider = GetComponent<engine::Collider>();
  if (engine::Animator* bubble = bubbleAnimator.Get()) {
    if (engine::Transform* parent = bubble->transform().parent()) {
      canvasGo = &parent->object();
      parent->object().SetActive(false);
    }
  }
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
  hostage->Follow();
  if (hostageType == HostageType::son) ISonSlimeContainer::Instance().AddWeaponSlime(hostage);
  return hostage;
}

void HostageBase::Follow() {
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
  if (d < 0.2f) {
    if (a) a->SetBool(GameConstant::AniHashMoving, false);
    return;
  }
  engine::Vec3 face = targetPos - currentPos;
  face.y = 0;
  if (engine::math::SqrMagnitude(face) > 0) transform().SetRotation(engine::math::LookRotation(face));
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
    length += glm::length(p - prev);
    prev = p;
    points.push_back(p);
  }
  mIsMoving = true;
  engine::SceneObject* self = &object();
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
        if (glm::dot(step, step) > 1e-8f) transform().SetRotation(engine::math::LookRotation(step));
        currentPos = transform().position();
      })
      .OnComplete([this, self] {
        mIsMoving = false;
        self->world().Destroy(self);
      });
}

}  // namespace game
