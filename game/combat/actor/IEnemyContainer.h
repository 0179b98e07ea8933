#pragma once
// What the player side asks of the current level part's enemy container (EnemyContainer
// implements it and registers through SeamSlot<IEnemyContainer> when it becomes the current
// one). Instance() is none before any part is active and in scenes without parts; callers
// then skip the step.
#include "game/data/types/GameConstant.h"
#include "game/framework/core/SeamSlot.h"

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class HostageBase;
class IEnemy;

// A swallow candidate.
struct SwallowTarget {
  IEnemy* EnemyBase = nullptr;
  float RangeSqr = 0;  // squared distance
  float Angle = 0;     // unsigned degrees between the forward and the direction to it
};

class IEnemyContainer {
 public:
  virtual ~IEnemyContainer() = default;

  static IEnemyContainer* Instance() { return SeamSlot<IEnemyContainer>::Get(); }

  virtual bool IsActive() const { return false; }
  virtual bool IsClear() const { return false; }
  virtual int KillEnemyCount() const { return 0; }
  // Role type of the body the player died in; RoleType::None while no death is recorded.
  virtual RoleType deadRoleType() const { return RoleType::None; }
  virtual void SetDeadRoleType(RoleType /*type*/) {}

  // Takes the enemy out of the container (a kill when it counts) and sends
  // "EVENT_KILL_ENEMY".
  virtual void RemoveEnemy(IEnemy* /*enemy*/) {}
  // Rebuilds the list of active, alive enemies within `range` of playerTrans.
  virtual void RefreshTargetEnemy(const engine::Transform& /*playerTrans*/, float /*range*/) {}
  // Nearest eligible enemy on the ground plane within range and in sight; nullptr if none.
  virtual IEnemy* GetNearestTarget(const engine::Vec3& /*position*/, float /*range*/, const IEnemy* /*excludeEnemy*/) {
    return nullptr;
  }
  virtual engine::Transform* GetNearestTargetWithAngle(const engine::Transform& /*myTrans*/, float /*range*/,
                                                       float /*maxAngle*/) {
    return nullptr;
  }
  virtual IEnemy* GetNearestTargetWithRace(const engine::Transform& /*myTrans*/, float /*range*/) { return nullptr; }
  // The swallow candidates, nearest first; the container's own list, rebuilt on every call.
  virtual const std::vector<SwallowTarget>& GetAllTargetInRange(const engine::Transform& /*myTrans*/, float /*range*/,
                                                                float /*maxAngle*/) {
    static const std::vector<SwallowTarget> none;
    return none;
  }
  // A copy of `enemyTemplate` at `position`, set up as a spawned level-1 enemy and active.
  virtual IEnemy* AddRebornEnemy(const engine::SceneObject& /*enemyTemplate*/, const engine::Vec3& /*position*/) {
    return nullptr;
  }

  // Rescued characters waiting in the container's level part (their help faces rotate).
  virtual void AddHostageSlime(HostageBase* /*hostage*/) {}
  virtual void RemoveHostageSlime(HostageBase* /*hostage*/) {}

  // 0 <= |a - b| <= range.
  static bool AttackRangeCheck(const engine::Vec3& a, const engine::Vec3& b, float range) {
    const float d = glm::length(a - b);
    return d >= 0 && d <= range;
  }
};

}  // namespace game
