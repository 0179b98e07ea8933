#pragma once
// The enemy registry of one level part. Every enemy placed or spawned below it registers on
// creation; the container activates them when the player enters the part, counts kills
// towards the part's quota and clears the part when it is reached, runs the stage finish
// after a boss falls, cycles the help faces of the part's captive slimes, and answers the
// target queries of the player's bodies, weapons and bullets.
//
//   if (EnemyContainer* c = EnemyContainer::Instance()) c->KillAll();
//   IEnemy* e = container->GetNearestTarget(pos, 10, nullptr);
//
// The container activated last is the current one (Instance, none before the first and
// once it is gone). Its lists hold handles: entries of destroyed enemies are skipped and
// dropped, and an enemy destroyed without dying (a sibling's death took the shared root)
// leaves without counting a kill. Queries allocate nothing and answer the container's own
// lists, rebuilt on the next call.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/framework/core/MulticastCallback.h"

#include <array>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class EnemyBase;
class HostageBase;
class IEnemySpawn;
class ILevelPart;

class EnemyContainer : public engine::Component, public IEnemyContainer {
 public:
  using SwallowTarget = game::SwallowTarget;

  static constexpr int kDefaultKillCount = 50;
  static constexpr int kSurviveKillCount = 99999;
  static constexpr int kRaceBattleKillCount = 1;
  static constexpr int kRayHits = 10;

  // The container activated last; nullptr before any and once it is gone.
  static EnemyContainer* Instance();

  std::vector<engine::Ref<EnemyBase>> aliveEnemyList;   // registration order
  std::vector<engine::Ref<EnemyBase>> targetEnemyList;  // those that CanBeTarget
  engine::Ref<EnemyBase> mBossEnemy;                    // the last registered boss
  engine::Ref<IEnemySpawn> _enemySpawn;                 // the support spawner below it, if any
  engine::Ref<ILevelPart> levelPart;                    // the owning part
  ED_Void OnContainerActive;                            // each registered enemy's OnActive
  int needKillEnemyCount = kDefaultKillCount;           // editor; the part type may override it
  float SupportCoolDown = 1.5f;  // seconds of scaled time between support enemies
  float tempCoolDown = 0;
  bool isGameScene = false;                             // in "GameSceneReal" (gate stages)
  std::vector<engine::Ref<HostageBase>> unsavedHostageSlimeList;
  uint32_t obstacleLayerMask = 0;  // "Wall"
  std::array<engine::RaycastHit, kRayHits> hits{};
  std::vector<EnemyBase*> _inRangeEnemyList;  // fallback of GetNearestTargetWithAngle, per call
  std::vector<SwallowTarget> _allInRangeTarget;
  std::vector<engine::Ref<EnemyBase>> enemyTargetsInRange;  // read by the screen-edge arrows
  engine::Ref<HostageBase> lastHostage;

  bool IsActive() const override { return isActive_; }
  bool IsClear() const override { return isClear_; }
  int KillEnemyCount() const override { return killEnemyCount_; }
  RoleType deadRoleType() const override { return deadRoleType_; }
  void SetDeadRoleType(RoleType type) override { deadRoleType_ = type; }
  // The kill quota.
  int GetTotalEnemyCount() const { return needKillEnemyCount; }

  void Awake() override;
  // The support-enemy step of gate stages.
  void Update() override;
  void OnDestroy() override;

  // --- registry ------------------------------------------------------------------------
  void AddEnemy(EnemyBase* enemy);
  // Counts a kill when the enemy is a counted target, always sends "EVENT_KILL_ENEMY",
  // unregisters it, and at the quota clears the part (once per container).
  void RemoveEnemy(EnemyBase* enemy);
  void RemoveEnemy(IEnemy* enemy) override;
  // Out of the lists and the part's activation, with no kill and no notice: an enemy a
  // spawner made beyond its count, which never wakes.
  void ForgetEnemy(EnemyBase* enemy);
  // The level part, 0.02 s after it woke: current container, enemies wake, help faces.
  void Active();
  // From the part's clear: the rest die; the container is then inactive and clear.
  void Disable();
  // Every remaining enemy not taken over dies by an empty hit (no effect, no slow motion).
  // Does nothing once clear or while a clearing of this container runs.
  void ClearAllEnemy();
  // A boss fell: the rest die, then the stage finish.
  void KillAll();
  // Time scale 0.2, the part's clear after 0.5 s, time scale 1 after 1 s of real time, then
  // what the mode does (the main stage's walls go; elsewhere the stage is won). Once per
  // container.
  void StageFinish();
  // Developer: counts the quota as reached and clears the part.
  void ClearCurrentLevelPart();
  IEnemy* AddRebornEnemy(const engine::SceneObject& enemyTemplate, const engine::Vec3& position) override;
  void AddHostageSlime(HostageBase* hostage) override;
  void RemoveHostageSlime(HostageBase* hostage) override;

  // --- queries (distances in units, angles in degrees) --------------------------------
  // The nearest targetable enemy in ground-plane distance within range whose line from
  // (pos.x, 0.5, pos.z) crosses no wall; ties keep the earlier one.
  IEnemy* GetNearestTarget(const engine::Vec3& targetPos, float range, const IEnemy* excludeEnemy) override;
  // The nearest targetable enemy within range (straight-line) on the side of maxAngle's sign
  // (0 < a <= maxAngle, or maxAngle <= a <= 0; any side for 0), else the nearest seen within
  // 0.3 × |maxAngle| of straight ahead; its transform, or nullptr.
  engine::Transform* GetNearestTargetWithAngle(const engine::Transform& myTrans, float range, float maxAngle) override;
  // Among targetable enemies within range and more than 10 ahead in z, the one with the
  // smallest sideways offset; ties keep the earlier one.
  IEnemy* GetNearestTargetWithRace(const engine::Transform& myTrans, float range) override;
  // Swallow candidates: every alive, active enemy not taken over, not invincible and no boss
  // (outside Race, of a usable role) within range, nearest first, equal distances in
  // registration order. maxAngle does not filter.
  const std::vector<SwallowTarget>& GetAllTargetInRange(const engine::Transform& myTrans, float range,
                                                        float maxAngle) override;
  // enemyTargetsInRange = every alive, active enemy within range (straight-line, inclusive).
  void RefreshTargetEnemy(const engine::Transform& playerTrans, float range) override;
  // The nearest alive, active enemy that is no boss within range (straight-line).
  EnemyBase* GetNearestEnemy(const engine::Vec3& targetPos, float range);
  // The boss's transform while it is active.
  engine::Transform* GetActiveBoss() const;
  static bool IsEnemyInRange(const EnemyBase& enemy, const engine::Vec3& targetPos, float range);
  static bool IsTargetInRange(const EnemyBase& enemy, const engine::Vec3& targetPos, float range) {
    return IsEnemyInRange(enemy, targetPos, range);
  }
  // min <= |a - b| <= max, both ends included.
  using IEnemyContainer::AttackRangeCheck;
  static bool AttackRangeCheck(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec2& rangeMinMax);
  static bool AttackRangeCheck(const engine::Transform& a, const engine::Transform& b, float range);
  static bool AttackRangeCheck(const engine::Transform& a, const engine::Transform& b, const engine::Vec2& rangeMinMax);

  // An enemy weapons may pick: active, not taken over, not invincible, not offered.
  static bool IsTargetable(const EnemyBase& enemy);
  // Membership of the two lists in constant time (per-enemy widgets ask every frame).
  bool InTargetEnemyList(const EnemyBase& enemy) const;
  bool InEnemyTargetsInRange(const EnemyBase& enemy) const;

  static void Fields(engine::FieldList<EnemyContainer>& f);

 private:
  engine::Co StageFinishSequence();
  engine::Co RefreshHostageSlime();
  void DropDestroyed();
  void QuotaReaction();
  // Whether only bosses and enemies that cannot be targets are left.
  bool OnlyBossesLeft() const;

  bool isActive_ = false;
  bool isClear_ = false;
  int killEnemyCount_ = 0;
  RoleType deadRoleType_ = RoleType::None;
  bool clearing_ = false;
  bool quotaReactionStarted_ = false;
  bool stageFinishStarted_ = false;
  bool finishResetPending_ = false;  // the stage finish still owes time scale 1
  double finishStartedAt_ = 0;       // real time
  uint64_t inRangeSerial_ = 0;       // counts RefreshTargetEnemy calls
  engine::SequenceHandle helpFaces_;
};

}  // namespace game
