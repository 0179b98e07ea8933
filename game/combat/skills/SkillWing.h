#pragma once
// The drone: it trails the player (each physics step it closes in on the container's drone
// point, faster the farther behind it is), turns toward its enemy and fires volleys of
// bullets at the nearest enemy in range. A volley aims once, at where the enemy stood when it
// began; the cooldown is set when a volley starts and again when it ends.
#include "game/combat/skills/SkillBase.h"

#include "engine/core/Math.h"

namespace game {

class IEnemy;

class SkillWing : public SkillBase {
 public:
  engine::Ref<engine::SceneObject> mMuzzleGo;
  engine::PrefabRef mBulletGo;
  float coolDown = 0.5f;
  int dmg = 10;
  float bulletDelay = 0.05f;
  int bulletNumber = 1;
  float bulletSpeed = 100;
  float searchRange = 10;
  float leftCoolDownTime = 0;
  engine::Vec3 currentPos{0};
  engine::Ref<IEnemy> enemyTarget;
  engine::Quat targetRotation{1, 0, 0, 0};
  bool isRotating = false;
  float rotationSpeed = 360;  // degrees per second

  void InitSkill() override;
  void SkillUpdate() override;
  bool CanUseSkill() override;
  void UseSkill() override;

  void LockEnemy();
  void RotateTowardsEnemy();
  void Fire() { UseSkill(); }
  engine::Co CoCreateBullet();

  void FixedUpdate() override;

  static void Fields(engine::FieldList<SkillWing>& f);

 private:
  void CreateOneBullet(const engine::Vec3& aimPoint);
};

}  // namespace game
