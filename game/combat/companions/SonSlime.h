#pragma once
// A companion slime: a rescued-slime kind that walks beside the controlled body, at its
// formation point, and carries at most one small weapon. Armed and without a target it
// looks for the nearest enemy in `searchRange`; with one it walks toward it (never farther
// than `maxDistanceWithPlayer` from its point), turns to face it and lets the weapon attack
// while the game is being played. The follower chain carries it until its agent starts,
// 0.5 s of real time after it was made.
//
//   slime->GetSmallWeapon(LootObject::Pistol, dropPosition, 1);  // hops onto the slime
//   slime->DropSmallWeapon(false);                               // thrown away
#include "game/base/HostageBase.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/Math.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class IEnemy;
class SmallWeaponBase;

class SonSlime : public HostageBase {
 public:
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Vec3 followPos{0};  // its formation point, written by the formation every frame
  engine::Vec3 targetPos{0};
  bool haveWeapon = false;
  GameConstant::LootObject LootObject = GameConstant::LootObject::None;
  float normalSpeed = 3;
  float acceleration = 30;
  float maxDistanceWithPlayer = 5;  // the leash around followPos
  float searchRange = 10;
  float attackRange = 5;
  float aimRotateSpeed = 180;  // degrees per second, applied with the fixed step
  engine::Ref<SmallWeaponBase> _smallWeaponBase;
  int WeaponLevel = 0;
  bool FollowRotation = false;  // keeps to a moving formation point and never chases
  engine::Ref<IEnemy> targetEnemy;
  bool HaveTarget = false;
  bool CanAttack = false;
  engine::Vec3 lastTargetPos{0};

  static std::string WeaponPath(GameConstant::LootObject kind, int level);

  // Equips a new weapon of `kind` at `weaponLevel` that hops from `startWorldPos` onto the
  // slime. Without a template the slot keeps kind and level but no weapon object (logged).
  void GetSmallWeapon(GameConstant::LootObject kind, const engine::Vec3& startWorldPos, int weaponLevel);
  void GetDefaultSmallWeapon(GameConstant::LootObject kind, int level);
  int GetWeaponLevel() const { return haveWeapon ? WeaponLevel : 0; }
  // The same kind one level up, from where the old weapon was; nothing at the top level.
  void LevelUpSmallWeapon();
  // Its kind at `toLevel`, hopping from the merged weapon `other` (or, when that one is gone,
  // from `otherHolder`); both old weapons go.
  void LevelUpByMerge(int toLevel, SmallWeaponBase* other, SonSlime* otherHolder = nullptr);
  void DropSmallWeapon(bool quickHide);
  void AttackScale();
  void SetTargetPos(const engine::Vec3& pos) { followPos = pos; }
  void DebugAdd();

  // The companion step.
  void UpdatePos();
  float GetDistanceFromPlayer() const;
  engine::Vec3 GetRealTargetPos() const;
  void SearchEnemy();

  void Awake() override;
  void Update() override { UpdatePos(); }

  static void Fields(engine::FieldList<SonSlime>& f);

 private:
  void Arrive(SmallWeaponBase* weapon);
  void SetWeaponAnimator(SmallWeaponBase* weapon, bool on);
};

}  // namespace game
