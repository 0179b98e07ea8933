/*
 * Builds a corpse from the role's template, frees its bodies with a push, and later moves them to
 * a layer that touches nothing and destroys the object. Awake must run before the rest: it freezes
 * the bodies and records the poses and layers that Reset puts back. DeadWithForce and DeadOnly are
 * the two ways to free the bodies, and with isRemove both schedule Hide after destroyTime.
 */
#include "game/enemies/DeadRagdoll.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/core/QuindleUtils.h"

#include <cmath>

namespace game {

static const bool kDeadRagdollReg = engine::RegisterComponent<DeadRagdoll>("DeadRagdoll");

void DeadRagdoll::Fields(engine::FieldList<DeadRagdoll>& f) {
  f.Field("bodyRbs", &DeadRagdoll::bodyRbs)
      .Field("mWeaponRb", &DeadRagdoll::mWeaponRb)
      .Field("testForce", &DeadRagdoll::testForce)
      .Field("destroyTime", &DeadRagdoll::destroyTime);
}

engine::SceneObject* DeadRagdoll::CreateDeadEnemy(RoleType roleType, const engine::Transform& targetTrans,
                                                  const engine::Vec3& force) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  std::string path(kTemplatePrefix);
  path += EnumName(roleType);
  const engine::Vec3 pos = targetTrans.position();
  const engine::Quat rot = targetTrans.rotation();
  // A missing template is reported once by the world; the death goes on without a corpse.
  engine::SceneObject* corpse = world->Instantiate(path, pos, rot);
  if (!corpse) return nullptr;
  // A template without this component still gives a corpse, which then gets no push and no timed
  // removal from here.
  if (auto* ragdoll = corpse->GetComponent<DeadRagdoll>()) ragdoll->DeadWithForce(force, true);
  return corpse;
}

void DeadRagdoll::Awake() {
  angleList.clear();
  posList.clear();
  layerList.clear();
  // Fills the three lists together, so one index means the same body in all of them; the layer is
  // kept because Hide overwrites it.
  auto keep = [this](engine::Rigidbody* rb) {
    rb->SetIsKinematic(true);
    posList.push_back(rb->transform().localPosition());
    angleList.push_back(rb->transform().localRotation());
    layerList.push_back(rb->object().layer());
  };
  for (auto& rb : bodyRbs)
    if (rb) keep(rb.Get());
  if (mWeaponRb) keep(mWeaponRb.Get());
  hurtEffect = GetComponent<HurtEffect>();
  if (!hurtEffect) engine::Log::Error("Need Add HurtEffect:{}", object().name());
}

void DeadRagdoll::Flash() {
  if (hurtEffect) hurtEffect->Hurt();
  else engine::Log::Error("Need Add HurtEffect:{}", object().name());
}

void DeadRagdoll::DeadWithForce(const engine::Vec3& force, bool isRemove) {
  engine::Random& random = world().random();
  const float strength = glm::length(force);
  for (auto& rb : bodyRbs) {
    if (!rb) continue;
    rb->SetIsKinematic(false);
    // The extra lift depends on the push: a force of (3, 0, 4) has strength 5 and adds 0 to 10
    // upwards. It is drawn per limb, so the limbs spread apart.
    rb->AddForce(force + engine::Vec3(0, random.Range(0.0f, 2 * strength), 0), engine::ForceMode::Impulse);
  }
  if (mWeaponRb) {
    mWeaponRb->SetIsKinematic(false);
    // Adding the up vector to a point on the unit sphere keeps y between 0 and 2, so the weapon is
    // not thrown downwards.
    const engine::Vec3 spin = engine::Vec3(0, 1, 0) + QuindleUtils::RandomOnSphere(1, false);
    mWeaponRb->AddForce(spin * random.Range(2.0f, 5.0f), engine::ForceMode::VelocityChange);
  }
  if (hurtEffect) hurtEffect->Hurt();
  if (isRemove) {
    // The Ref lets the delayed call notice that the corpse has gone in the meantime.
    engine::Ref<DeadRagdoll> self(this);
    QuindleUtils::DelayAction(
        [self] {
          if (self) self->Hide();
        },
        destroyTime, &object());
  }
}

void DeadRagdoll::DeadOnly(bool isRemove) {
  engine::Random& random = world().random();
  for (auto& rb : bodyRbs) {
    if (!rb) continue;
    rb->SetIsKinematic(false);
    // A point in the unit ball: a direction, at a radius growing with the cube root.
    const engine::Vec3 inBall = QuindleUtils::RandomOnSphere(std::cbrt(random.Value()), false);
    // The sum has a length of at most 2 and y between 0 and 2, and the factor shrinks it, so this
    // push stays small and does not point downwards.
    rb->AddForce((inBall + engine::Vec3(0, 1, 0)) * random.Range(0.0f, 1.0f), engine::ForceMode::Impulse);
  }
  if (mWeaponRb) mWeaponRb->SetIsKinematic(false);
  Flash();
  if (isRemove) {
    engine::Ref<DeadRagdoll> self(this);
    QuindleUtils::DelayAction(
        [self] {
          if (self) self->Hide();
        },
        destroyTime, &object());
  }
}

void DeadRagdoll::Reset() {
  size_t i = 0;
  auto restore = [this, &i](engine::Rigidbody* rb) {
    // Freezing comes first, so physics no longer moves the body while its pose is written back.
    rb->SetIsKinematic(true);
    if (i < posList.size()) {
      rb->transform().SetLocalPosition(posList[i]);
      rb->transform().SetLocalRotation(angleList[i]);
      rb->object().SetLayerRecursively(layerList[i]);
    }
  };
  for (auto& rb : bodyRbs) {
    if (rb) restore(rb.Get());
    ++i;
  }
  if (mWeaponRb) restore(mWeaponRb.Get());
}

void DeadRagdoll::Hide() {
  for (auto& rb : bodyRbs)
    if (rb) rb->object().SetLayerRecursively(kHiddenLayer);
  if (mWeaponRb) mWeaponRb->object().SetLayerRecursively(kHiddenLayer);
  world().Destroy(&object(), 2);
}

void DeadRagdoll::AddAllRigidbody() {
  bodyRbs.clear();
  std::vector<engine::Rigidbody*> all;
  object().GetComponentsInChildren<engine::Rigidbody>(all, true);
  // The list is replaced, but the recorded poses are not; Awake fills those from the list, so this
  // belongs before it.
  for (auto* rb : all) bodyRbs.emplace_back(rb);
}

#ifndef NDEBUG
void DeadRagdoll::Update() {
  const engine::Input* input = world().FindService<engine::Input>();
  if (!input) return;
  if (input->GetKeyDown(engine::Key::Num1)) DeadWithForce(testForce, false);
  if (input->GetKeyDown(engine::Key::Num2)) DeadOnly(false);
  if (input->GetKeyDown(engine::Key::Num3)) Reset();
}
#endif

}  // namespace game
