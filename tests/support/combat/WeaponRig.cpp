/*
 * Builds fighters, weapons and targets in a small world so that a test controls when they wake.
 * Holder makes a sleeping object and returns pointers into it; AddWeapon and AddHitBox hang parts
 * on that object, and Wake then activates it with its parts. The scripted actors answer from a
 * HolderScript the test edits, and record there what reaches them. Target differs in waking its
 * dummy itself.
 */
#include "tests/support/combat/WeaponRig.h"

#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "tests/support/combat/RigBullet.h"

namespace testing_support {

bool ScriptedEnemy::CanFireToTarget(TargetType side) {
  // A side that is neither left nor right falls to canFireOnly; the general canFire flag is not
  // consulted here.
  return side == TargetType::LeftTarget ? script.canFireLeft
         : side == TargetType::RightTarget ? script.canFireRight
                                           : script.canFireOnly;
}

bool ScriptedBody::CanFireToTarget(TargetType side) {
  return side == TargetType::LeftTarget ? script.canFireLeft
         : side == TargetType::RightTarget ? script.canFireRight
                                           : script.canFireOnly;
}

int DummyTarget::TotalDamage() const {
  int sum = 0;
  for (const auto& h : hits) sum += h.dmg;
  return sum;
}

// A null target clears the target and the flag together, so the actor never claims a target it
// lacks.
void RigHolder::Aim(engine::Transform* target) {
  actor->SetTargetTrans(target);
  actor->SetHaveTarget(target != nullptr);
}

// RigBullet is registered before the scene loads, and the EventManager is added before GameManager
// is asked for. RigBullet is cleared here and again in the destructor, so that nothing it keeps
// statically passes from one rig to the next.
WeaponRig::WeaponRig() {
  run = harness.NewRun();
  RigBullet::Register(run->world());
  run->LoadScene("WeaponRig", [](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
  });
  game::GameManager::Instance();
  RigBullet::Clear();
}

WeaponRig::~WeaponRig() { RigBullet::Clear(); }

void WeaponRig::Playing() { SetState(static_cast<int>(game::GameState::Playing)); }

void WeaponRig::SetState(int gameState) {
  game::GameManager::Instance()->ChangeGameState(static_cast<game::GameState>(gameState));
}

RigHolder WeaponRig::Holder(Side side, engine::Vec3 position, std::vector<PropValue> props, std::string controller,
                            bool meleeRelay, bool throwRelay) {
  RigHolder h;
  // Created inactive so that props, animator, relays and weapons are in place before the
  // components wake.
  h.object = engine().CreateObjectInactive(side == Side::Player ? "Body" : "Enemy");
  h.object->SetLayer(side == Side::Player ? engine::Layers::kPlayer : engine::Layers::kEnemy);
  h.object->transform().SetPosition(position);
  if (side == Side::Player) {
    auto* body = h.object->AddComponent<ScriptedBody>();
    h.actor = body;
    // Points into the component, so it lasts only as long as the holder's object.
    h.script = &body->script;
  } else {
    auto* enemy = h.object->AddComponent<ScriptedEnemy>();
    h.actor = enemy;
    h.script = &enemy->script;
  }
  h.props = h.object->AddComponent<game::PropHolder>();
  for (const PropValue& p : props) {
    game::PropBase curve;
    curve.propType = p.type;
    curve.baseValue = p.value;
    curve.addValue = p.perLevel;
    curve.IsNormalSumFormula = true;
    h.props->PropList.push_back(curve);
  }
  if (!controller.empty()) {
    h.animator = h.object->AddComponent<engine::Animator>();
    h.animator->controller = controller;
  }
  if (meleeRelay) h.meleeRelay = h.object->AddComponent<game::MeleeAttackAnimationEvent>();
  if (throwRelay) h.throwRelay = h.object->AddComponent<game::ThrowAttackAnimationEvent>();
  // Triggers need a body on one side.
  auto* rb = h.object->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  auto* col = h.object->AddComponent<engine::SphereCollider>();
  col->SetRadius(0.5f);
  return h;
}

void WeaponRig::Prepare(engine::Component& weapon, RigHolder& h) {
  // Runs before the caller's setup, which can therefore override both fields. A component that is
  // not a WeaponBase is left as it is.
  if (auto* w = dynamic_cast<game::WeaponBase*>(&weapon)) {
    w->mMuzzleGo = h.muzzle;
    w->mBulletGo = engine::PrefabRef{kBullet};
  }
}

engine::Collider* WeaponRig::AddHitBox(RigHolder& h, float radius) {
  // Needs an earlier AddWeapon: weaponObject is null until then.
  auto* box = h.weaponObject->AddComponent<engine::SphereCollider>();
  box->SetRadius(radius);
  box->SetIsTrigger(true);
  return box;
}

void WeaponRig::Wake(RigHolder& h) { h.object->SetActive(true); }

DummyTarget* WeaponRig::Target(Side layerSide, engine::Vec3 position, int colliders) {
  engine::SceneObject* o = engine().CreateObjectInactive("Dummy");
  const int layer = layerSide == Side::Player ? engine::Layers::kPlayer : engine::Layers::kEnemy;
  o->SetLayer(layer);
  o->transform().SetPosition(position);
  auto* dummy = o->AddComponent<DummyTarget>();
  auto* rb = o->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  for (int i = 0; i < colliders; ++i) {
    engine::SceneObject* part = engine().CreateObject("Part" + std::to_string(i), &o->transform());
    part->SetLayer(layer);
    // Centres lie 0.2 apart with a radius of 0.5, so the spheres overlap: three sit at x 0, 0.2
    // and 0.4. One strike can then touch several colliders of the same actor.
    part->transform().SetLocalPosition({0.2f * static_cast<float>(i), 0.5f, 0});
    part->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  }
  o->SetActive(true);
  return dummy;
}

}  // namespace testing_support
