#pragma once
// The corpse that takes a dead enemy's place: a template per role type
// ("Prefabs/AllItem/DeadEnemy/Dead_" + role name) of loose limb bodies, and the carried
// weapon as one more body. The bodies stay frozen until the death frees them with a push;
// after `destroyTime` of game time they stop colliding, and 2 s later the corpse is gone.
//
//   DeadRagdoll::CreateDeadEnemy(roleType, &transform(), force);
//
// Developer keys (debug builds): 1 frees the bodies with `testForce`, 2 with a small random
// push, 3 freezes them back where they started.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class HurtEffect;

class DeadRagdoll : public engine::Component {
 public:
  static constexpr std::string_view kTemplatePrefix = "Prefabs/AllItem/DeadEnemy/Dead_";
  // Bodies are moved here by Hide: it touches nothing.
  static constexpr int kHiddenLayer = 15;

  std::vector<engine::Ref<engine::Rigidbody>> bodyRbs;  // the limbs
  engine::Ref<engine::Rigidbody> mWeaponRb;             // may be none
  engine::Vec3 testForce{0};
  // Pose of each body on creation, local to its parent: limbs in list order, then the weapon.
  std::vector<engine::Quat> angleList;
  std::vector<engine::Vec3> posList;
  float destroyTime = 2;  // seconds of game time from the push to Hide
  engine::Ref<HurtEffect> hurtEffect;

  // The role's corpse at targetTrans's position and rotation, freed with `force`; nullptr
  // when the role has no corpse template (logged once per template).
  static engine::SceneObject* CreateDeadEnemy(RoleType roleType, const engine::Transform& targetTrans,
                                              const engine::Vec3& force);

  // Each limb flies along `force` and up by up to twice its strength; the weapon spins off
  // upwards whatever the push. With isRemove the corpse hides and goes later.
  void DeadWithForce(const engine::Vec3& force, bool isRemove);
  // Frees the bodies with a small random push.
  void DeadOnly(bool isRemove);
  // Freezes the bodies back where they were created, on their own layers again.
  void Reset();
  // The bodies stop colliding; the corpse is destroyed 2 s later.
  void Hide();
  void TestForce() { DeadWithForce(testForce, false); }
  // Every rigid body below the corpse becomes a limb.
  void AddAllRigidbody();

  void Awake() override;
#ifndef NDEBUG
  void Update() override;
#endif

  static void Fields(engine::FieldList<DeadRagdoll>& f);

 private:
  void Flash();

  std::vector<int> layerList;  // each body's own layer, same order as posList
};

}  // namespace game
