#pragma once
// A headless arena for body weapons: holders whose targeting a test scripts, dummy targets
// that record the hits they take, and builders that put a weapon on a holder with its
// property curves, animator and relays, all woken in the order a prefab would wake them.
//
//   WeaponRig rig;
//   auto h = rig.Holder(Side::Enemy, {0, 0, 0}, {{PropType::AttackDamage, 7}});
//   auto* gun = rig.AddWeapon<game::RangeWeapon>(h, [](game::RangeWeapon& w) { w.dmgRatio = 0.5f; });
//   rig.Wake(h);
//   rig.Playing();
//   rig.world.StepSeconds(0.2);
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/props/PropType.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
class PropHolder;
class MeleeAttackAnimationEvent;
class ThrowAttackAnimationEvent;
}  // namespace game

namespace testing_support {

// What the scripted holders share: fire permission, target, and a record of what the weapon
// told them.
struct HolderScript {
  bool canFire = true;
  bool canFireLeft = true, canFireRight = true, canFireOnly = true;
  std::vector<game::ISearchTarget::TargetType> attackEvents;
  std::vector<game::HitBoxData> hits;  // what reached the holder
};

// An enemy-side holder (no PlayerBase among its parents).
class ScriptedEnemy : public game::ActorBase {
 public:
  HolderScript script;
  SearchStyle TheSearchStyle() const override { return SearchStyle::ScanArea; }
  bool CanFire() override { return script.canFire; }
  bool CanFireToTarget(TargetType side) override;
  void AttackEvent(TargetType side) override { script.attackEvents.push_back(side); }
  void TakeDamage(const game::HitBoxData& hit) override { script.hits.push_back(hit); }
  void SearchTarget() override {}
};

// A player-side holder: a real player body whose permission to fire the test scripts.
class ScriptedBody : public game::PlayerBase {
 public:
  HolderScript script;
  bool scriptFire = true;  // false: the body's own CanFire rule
  bool CanFire() override { return scriptFire ? script.canFire : game::PlayerBase::CanFire(); }
  bool CanFireToTarget(TargetType side) override;
  void AttackEvent(TargetType side) override {
    script.attackEvents.push_back(side);
    game::PlayerBase::AttackEvent(side);
  }
  void SearchTarget() override {}
};

// A target that records every hit (it never dies).
class DummyTarget : public game::ActorBase {
 public:
  std::vector<game::HitBoxData> hits;
  SearchStyle TheSearchStyle() const override { return SearchStyle::ScanArea; }
  void TakeDamage(const game::HitBoxData& hit) override { hits.push_back(hit); }
  int TotalDamage() const;
};

enum class Side { Player, Enemy };

struct RigHolder {
  engine::SceneObject* object = nullptr;
  game::ActorBase* actor = nullptr;
  HolderScript* script = nullptr;
  game::PropHolder* props = nullptr;
  engine::Animator* animator = nullptr;
  game::MeleeAttackAnimationEvent* meleeRelay = nullptr;
  game::ThrowAttackAnimationEvent* throwRelay = nullptr;
  engine::SceneObject* weaponObject = nullptr;  // the last weapon's object
  engine::Transform* muzzle = nullptr;          // the last weapon's muzzle
  void Aim(engine::Transform* target);          // target and HaveTarget together
};

// A property curve: `value` at level 1, `perLevel` more at each level after.
struct PropValue {
  game::PropType type;
  float value;
  float perLevel = 0;
};

class WeaponRig {
 public:
  WeaponRig();
  ~WeaponRig();

  GameHarness harness;
  std::unique_ptr<TestWorld> run;
  TestWorld& world() { return *run; }
  engine::World& engine() { return run->world(); }

  void Playing();
  void SetState(int gameState);

  // A holder at `position` facing +z, asleep until Wake. `controller` "" gives no animator;
  // `relays` adds the melee relay (and the throw relay with `throwRelay`).
  RigHolder Holder(Side side, engine::Vec3 position, std::vector<PropValue> props = {},
                   std::string controller = "Animators/Weapon/Shooting", bool meleeRelay = true, bool throwRelay = false);
  // A weapon of kind W on a child "Weapon" of the holder, with a muzzle child "Muzzle" 1 ahead
  // at height 1. `setup` runs before anything wakes.
  template <class W>
  W* AddWeapon(RigHolder& h, const std::function<void(W&)>& setup = {}, bool withMuzzle = true) {
    engine::SceneObject* go = engine().CreateObject("Weapon", &h.object->transform());
    h.weaponObject = go;
    if (withMuzzle) {
      engine::SceneObject* m = engine().CreateObject("Muzzle", &go->transform());
      m->transform().SetLocalPosition({0, 1, 1});
      h.muzzle = &m->transform();
    }
    W* w = go->AddComponent<W>();
    Prepare(*w, h);
    if (setup) setup(*w);
    return w;
  }
  // A trigger hit box (a sphere of `radius`) on the holder's last weapon object.
  engine::Collider* AddHitBox(RigHolder& h, float radius);
  void Wake(RigHolder& h);

  // A dummy at `position` on the "Enemy" or "Player" layer with `colliders` spheres of 0.5.
  DummyTarget* Target(Side layerSide, engine::Vec3 position, int colliders = 1);

  // Fields every projectile weapon of the rig shares (the rig's no-op bullet).
  static constexpr const char* kBullet = "Prefabs/Test/RigBullet";

 private:
  // Points a projectile weapon at the rig's muzzle and bullet.
  void Prepare(engine::Component& weapon, RigHolder& h);
};

}  // namespace testing_support
