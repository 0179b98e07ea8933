#include "game/combat/weapons/AimLookAt.h"

#include "engine/core/SceneObject.h"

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
  if (!OnlyRotate) transform().SetPosition(target->position());
  const engine::Vec3 d = target->position() - root->position();
  if (DisableWhenMinDistance && engine::math::Magnitude(d) <= minDistance) return;
  transform().SetRotation(engine::math::LookRotation(d, engine::math::Up()) * engine::math::Euler(addRotate));
}

}  // namespace game
