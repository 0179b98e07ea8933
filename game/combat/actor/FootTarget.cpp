/*
 * Decides each frame whether the foot stays planted or slides from oldPos to targetPos. Awake
 * stores the references first, then OnEnable plants the foot and starts a sequence that rebuilds
 * the rig. canUpdate holds Update back until that sequence ends, and OnDisable clears it so that
 * the next enable goes through the same steps.
 */
#include "game/combat/actor/FootTarget.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>

namespace game {

static const bool kFootTargetReg = engine::RegisterComponent<FootTarget>("FootTarget");

void FootTarget::Fields(engine::FieldList<FootTarget>& f) {
  f.Field("centerTarget", &FootTarget::centerTarget)
      .Field("maxRadius", &FootTarget::maxRadius)
      .Field("nextDistance", &FootTarget::nextDistance)
      .Field("stepHeight", &FootTarget::stepHeight)
      .Field("stepLength", &FootTarget::stepLength)
      .Field("oneStepTime", &FootTarget::oneStepTime);
}

void FootTarget::Awake() {
  const engine::Vec3 local = transform().localPosition();
  // The local height is dropped, so OnDisable puts the target back at local height 0.
  savePos = {local.x, 0, local.z};
  rig = GetComponentInParent<engine::Rig>(true);
  _rigBuilder = GetComponentInParent<engine::RigBuilder>(true);
  if (engine::RigBuilder* b = _rigBuilder.Get()) _animator = b->GetComponent<engine::Animator>();
  canUpdate = false;
}

engine::Vec3 FootTarget::Beside() const {
  const engine::Transform* c = centerTarget.Get();
  const engine::Vec3 center = c ? c->position() : transform().position();
  return center + transform().up() * maxRadius;
}

float FootTarget::Jitter() { return world().random().Range(-kJitter, kJitter); }

void FootTarget::OnEnable() {
  oldPos = Beside();
  oldPos.y = 0;
  realPos = targetPos = oldPos;
  transform().SetPosition(realPos);
  realNextDistance = nextDistance + Jitter();
  isMoving = false;
  StartSequence(CoOnShow());
}

engine::Co FootTarget::CoOnShow() {
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::EndOfFrame();
  if (engine::RigBuilder* b = _rigBuilder.Get()) b->Build();
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::EndOfFrame();
  // The weight goes up only after the rebuild and the waits that follow it; OnDisable sets it back
  // to 0.
  if (engine::Rig* r = rig.Get()) r->weight = 1;
  canUpdate = true;
}

void FootTarget::OnDisable() {
  if (engine::Rig* r = rig.Get()) r->weight = 0;
  transform().SetLocalPosition(savePos);
  canUpdate = false;
}

void FootTarget::Update() {
  if (!canUpdate) return;
  const engine::Transform* c = centerTarget.Get();
  const engine::Vec3 forward = c ? c->forward() : transform().forward();
  engine::Vec3 ideal = Beside() + forward * (stepLength * 2);
  ideal.y = 0;
  // With the defaults and a level forward, a foot that landed 2 ahead is 2 short of the ideal
  // point, so the body must get about 2 past where that step began before the next one.
  if (!isMoving && glm::length(ideal - oldPos) > realNextDistance) {
    isMoving = true;
    targetPos = Beside() + forward * stepLength;
    tempTime = 0;
    realNextDistance = nextDistance + Jitter();
  }
  if (isMoving) {
    tempTime += world().time().deltaTime();
    // A step time of 0 gives 1, which ends the step in the same frame and avoids the division.
    const float u = oneStepTime > 0 ? tempTime / oneStepTime : 1;
    const float k = std::clamp(u, 0.f, 1.f);
    // Both ends stay fixed during a step, even if the body turns. At 0.05 s of 0.2 s, u is 0.25: a
    // quarter of the way, about 0.35 high with a stepHeight of 0.5.
    realPos.x = oldPos.x + (targetPos.x - oldPos.x) * k;
    realPos.z = oldPos.z + (targetPos.z - oldPos.z) * k;
    realPos.y = std::sin(u * std::numbers::pi_v<float>) * stepHeight;
    if (u >= 1) {
      isMoving = false;
      oldPos = targetPos;
    }
  }
  // Written while resting too, so a moving parent can't drag the planted foot along.
  transform().SetPosition(realPos);
}

void FootTarget::Hide() {
  if (engine::Animator* a = _animator.Get()) a->Play("Hide");
}

}  // namespace game
