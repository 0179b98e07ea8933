/*
 * Points its object along the line from root to target each frame, with an extra turn cached
 * between changes of addRotate. Update() does nothing until both references are set.
 */
#include "game/combat/weapons/AimLookAt.h"

#include "engine/core/SceneObject.h"

#include <cstring>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<AimLookAt>("AimLookAt");
}

void AimLookAt::Fields(engine::FieldList<AimLookAt>& f) {
  f.Field("rootTrans", &AimLookAt::rootTrans)
      .Field("targetTrans", &AimLookAt::targetTrans)
      .Field("OnlyRotate", &AimLookAt::OnlyRotate)
      .Field("minDistance", &AimLookAt::minDistance)
      .Field("DisableWhenMinDistance", &AimLookAt::DisableWhenMinDistance)
      .Field("addRotate", &AimLookAt::addRotate);
}

void AimLookAt::Awake() {
  if (auto* t = targetTrans.Get()) saveRotation = t->rotation();
}

void AimLookAt::Update() {
  engine::Transform* target = targetTrans.Get();
  engine::Transform* root = rootTrans.Get();
  if (!target || !root) return;
  // Comes before the distance check, so the object still follows the target while its rotation is
  // held.
  if (!OnlyRotate) transform().SetPosition(target->position());
  const engine::Vec3 d = target->position() - root->position();
  if (DisableWhenMinDistance && engine::math::Magnitude(d) <= minDistance) return;
  // The bytes are compared, so any changed component triggers a new conversion; turnKnown_ forces
  // the first one.
  if (!turnKnown_ || std::memcmp(&turnOf_, &addRotate, sizeof addRotate) != 0) {
    turnOf_ = addRotate;
    turn_ = engine::math::Euler(addRotate);
    turnKnown_ = true;
  }
  transform().SetRotation(engine::math::LookRotation(d, engine::math::Up()) * turn_);
}

}  // namespace game
