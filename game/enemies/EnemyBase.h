#pragma once
// The base of every enemy body of the stages and side modes: foot soldiers, vehicles,
// machines, static props that can be taken over and (through BossBase) the bosses. It
// registers with the EnemyContainer of its level part, takes its levels from the stage being
// played and its stats from its PropHolder, and runs a small state machine from patrol to
// death. Kinds fill in movement and attack through the virtual state callbacks.
//
//   enemy->TakeDamage(hit);          // a weapon's hit (IHealth)
//   enemy->InitSpawnEnemy(3, true);  // a spawner's enemy of level 3
//   enemy->SpawnEnemyActive();       // wakes it where it stands
//
// An enemy patrols from its first frame, but searches, is hurt and is found by most queries
// only once its container has activated it. It thinks only while the game is in Prepare or
// Playing. From its death on it no longer thinks, searches or fires; its object goes at the
// end of that frame.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/HitBoxData.h"
#include "game/combat/actor/IEnemy.h"
#include "game/enemies/IPatrolPath.h"
#include "game/framework/core/LightFsm.h"

#include <span>
#include <string>

namespace engine {
class ImpulseSource;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class EnemyContainer;
class FeedbackPlayer;
class HurtEffect;
class IScanLine;
class PlayerContainer;
class PropHolder;
class TargetIndicator;

class EnemyBase : public ActorBase, public IEnemy {
 public:
  enum class EnemyState : int {
    Start = 0,          // no callbacks; an offered enemy stays here until taken over
    Patrol = 1,         // idle behaviour by patrol style; searches for the player
    HavingTarget = 2,   // chases and attacks
    LoseTarget = 3,     // gave up the chase
    LeavingTarget = 4,  // backs away from a target that is too close
    Controlled = 5,     // taken over by the player
    CancelControl = 6,  // the player left the body; it dies at once
    Dead = 7,
  };
  enum class PatrolStyle : int { RotateOnly = 0, PatrolWithPath = 1, Stay = 2, RandomWalk = 3 };

  // The triggers of the state machine.
  static constexpr int kTargetFound = 0;
  static constexpr int kTargetLost = 1;
  static constexpr int kTargetTooClose = 2;
  static constexpr int kTakenOver = 3;
  static constexpr int kReleased = 4;  // no sender: the release switches states directly
  static constexpr int kDied = 5;

  static constexpr std::string_view kTargetIndicatorPath = "Prefabs/AllItem/Tip/TargetIndicator";
  static constexpr std::string_view kPlayerBodyPrefix = "Prefabs/AllItem/Player/Player_";

  // --- fields, in the order of the design (editor ones are set by the prefab) -----------
  engine::Ref<EnemyContainer> _enemyContainer;
  engine::Ref<PlayerContainer> _playerContainer;
  HitBoxData lastHit;                 // its direction × hit-back pushes the corpse
  float mCurrentChasingDistance = 0;  // travelled since the current chase began
  engine::Vec3 targetPos{0};          // last known position of the target
  engine::Ref<engine::ImpulseSource> impulseSource;
  engine::Ref<FeedbackPlayer> hitFeedback;
  engine::Vec3 saveScale{1};                          // scaleModelTrans's scale on the first frame
  engine::Ref<engine::Transform> scaleModelTrans;     // editor; punches on hits; own transform when none
  engine::Ref<IScanLine> mScan;                       // the vision cone of a ScanArea enemy
  int searchAngle = 60;                               // degrees
  SearchStyle _searchStyle = SearchStyle::ScanArea;   // editor
  PatrolStyle patrolStyle = PatrolStyle::Stay;        // editor
  engine::Ref<IPatrolPath> patrolPath;                // editor
  float PathReachingRadius = 0.5f;
  engine::Ref<HurtEffect> _hurtEffect;
  float ChasingDistance = 10;  // give-up distance; SearchRange + 2 once the stats are read
  LightFsm StateMachine{static_cast<int>(EnemyState::Start)};
  engine::Ref<engine::SceneObject> instancePlayerGo;  // the hidden player body, built on take-over
  engine::Ref<PropHolder> propHolder;
  engine::Ref<TargetIndicator> targetIndicator;
  // Which of its container's lists hold the enemy, kept by the container as it changes them,
  // so that a widget per enemy (its ground marker) asks in constant time.
  struct ContainerMarks {
    const EnemyContainer* targetList = nullptr;  // in targetEnemyList
    const EnemyContainer* inRange = nullptr;     // in enemyTargetsInRange, as of
    uint64_t inRangeSerial = 0;                  // that refresh
  };
  ContainerMarks containerMarks;

  // --- plain properties --------------------------------------------------------------
  bool IsActive() const override { return isActive_; }
  void SetIsActive(bool v) { isActive_ = v; }
  bool IsControlled() const override { return isControlled_; }
  void SetIsControlled(bool v) { isControlled_ = v; }
  bool IsInvincible() const override { return isInvincible_; }
  void SetIsInvincible(bool v) { isInvincible_ = v; }
  bool IsBoss() const override { return isBoss_; }
  void SetIsBoss(bool v) { isBoss_ = v; }
  bool IsAdEnemy() const override { return isAdEnemy_; }
  void SetIsAdEnemy(bool v) { isAdEnemy_ = v; }
  // From the entry into Dead on.
  bool IsDead() const override { return isDead_; }
  bool IsCancelControl() const { return isCancelControl_; }
  bool IsCrazyStageBoss() const { return isCrazyStageBoss_; }
  bool IsSpawnEnemy() const { return isSpawnEnemy_; }
  bool IsDefauleSearchRange() const { return isDefauleSearchRange_; }
  engine::SceneObject* InstancePlayerGo() const override { return instancePlayerGo.Get(); }
  const engine::Vec3& StartPos() const { return startPos_; }
  float MoveSpeed() const { return moveSpeed_; }
  float ChaseSpeed() const { return chaseSpeed_; }
  float SearchRange() const { return searchRange_; }
  float AttackRange() const { return attackRange_; }
  EnemyState CurrentState() const { return static_cast<EnemyState>(StateMachine.CurrentState()); }

  // A BossBase kind (which counts as a boss whatever its flag) / a StaticEnemyBase kind.
  virtual bool IsBossKind() const { return false; }
  virtual bool IsStaticKind() const { return false; }

  // --- lifecycle ---------------------------------------------------------------------
  // The creation step: container, levels, stats, state machine, effects (kinds extend it).
  void Awake() override;
  // The first frame: start pose and scale, then StartFsm.
  void Start() override;
  // Runs the state machine on scaled time while the game is in Prepare or Playing.
  void Update() override;
  void OnDestroy() override;

  // --- operations ----------------------------------------------------------------------
  // Activation by the container (or SpawnEnemyActive): starts patrolling, becomes
  // searchable and vulnerable; a boss shows its bar. Nothing for an offered enemy.
  virtual void OnActive();
  // Screen shake with that velocity, at most once every 0.2 s of real time over all enemies.
  virtual void Impulse(const engine::Vec3& hitForce);
  // The response of a surviving enemy: flash, hit effect at the point, a punch of its scale.
  virtual void Hit(const HitBoxData& hit);
  // Whether weapons may pick it (static kinds: no); only these count as kills.
  virtual bool CanBeTarget() const { return !IsStaticKind(); }
  virtual void InitFsm();
  // Forced into Patrol (exit and enter run again when already there); not for an offered enemy.
  virtual void StartFsm();

  // The death: shake, leave the container, the Dead state (corpse, drops, destruction, boss
  // end), and for a typed hit the detached hit effect and the kill's slow motion.
  void Dead(const HitBoxData& hit);
  // The four levels from `level` and the stage row of the mode being played.
  void SetLevel();
  // A spawner's enemy: `spawnLevel` (unclamped), levels, then the stats again.
  void InitSpawnEnemy(int spawnLevel, bool isDefauleSearchRange);
  void SpawnEnemyActive() override { OnActive(); }
  void CrazyStageBoss() { isCrazyStageBoss_ = true; }
  // A walk point: a random offset of 2 to 15 in the ground plane from StartPos, moved to the
  // nearest point of the navigation mesh within 50 on `areaMask`; false when there is none.
  bool GetRandomNewWayPoint(engine::Vec3& point, uint32_t areaMask) const;
  // Developer: the stats again and the level on the bar.
  void TestUpdateProperty();

  // Take-over (the player side drives these, in this order).
  void PrepareControl(PlayerBase* player) override;
  void Control() override;
  void CancelControl() override;

  // --- actor operations ----------------------------------------------------------------
  void TakeDamage(const HitBoxData& hit) override;
  bool CanFire() override;
  bool CanFireToTarget(TargetType side) override;
  void AttackEvent(TargetType side) override;
  void InitProperty() override;
  void UpdateProperty() override;
  SearchStyle TheSearchStyle() const override { return _searchStyle; }
  bool UpdateTarget() override { return false; }

  // --- state callbacks (previous state / next state / frame time, time in state) -----
  virtual void OnEnterPatrol(int /*prev*/) {}
  virtual void OnExitPatrol(int /*next*/) {}
  virtual void OnUpdatePatrol(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterHavingTarget(int /*prev*/) {}
  virtual void OnExitHavingTarget(int /*next*/) {}
  virtual void OnUpdateHavingTarget(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterLoseTarget(int /*prev*/) {}
  virtual void OnExitLoseTarget(int /*next*/) {}
  virtual void OnUpdateLoseTarget(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterControlled(int prev);
  virtual void OnExitControlled(int /*next*/) {}
  virtual void OnUpdateControlled(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterCancelControl(int prev);
  virtual void OnExitCancelControl(int /*next*/) {}
  virtual void OnUpdateCancelControl(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterDead(int prev);
  virtual void OnExitDead(int /*next*/) {}
  virtual void OnUpdateDead(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterLeavingTarget(int /*prev*/) {}
  virtual void OnExitLeavingTarget(int /*next*/) {}
  virtual void OnUpdateLeavingTarget(float /*dt*/, float /*timeInState*/) {}

  // Kinds call it first from their own Fields.
  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    f.Field("roleType", &EnemyBase::roleType)
        .Field("CanMoveAttack", &EnemyBase::CanMoveAttack)
        .Field("level", &EnemyBase::level)
        .Field("scaleModelTrans", &EnemyBase::scaleModelTrans)
        .Field("IsBoss", &EnemyBase::isBoss_)
        .Field("searchAngle", &EnemyBase::searchAngle)
        .Field("_searchStyle", &EnemyBase::_searchStyle)
        .Field("patrolStyle", &EnemyBase::patrolStyle)
        .Field("patrolPath", &EnemyBase::patrolPath)
        .Field("PathReachingRadius", &EnemyBase::PathReachingRadius);
  }

 protected:
  void SetMoveSpeed(float v) { moveSpeed_ = v; }
  void SetChaseSpeed(float v) { chaseSpeed_ = v; }
  void SetSearchRange(float v) { searchRange_ = v; }
  void SetAttackRange(float v) { attackRange_ = v; }
  void SetStartPos(const engine::Vec3& p) { startPos_ = p; }

 private:
  void FindHudUI(bool includeInactive);
  void PrepareTargetIndicator();
  void PrepareScanLine();
  void PrepareHitFeedback();
  void RegisterWithContainer();
  void ShowFloatingDamage(int dmg);
  void PlayKillFeedback();
  void DestroyRoot();
  bool CrazyMode() const;

  bool isActive_ = false;
  bool isControlled_ = false;
  bool isInvincible_ = false;
  bool isBoss_ = false;  // editor; forced on for boss kinds
  bool isAdEnemy_ = false;
  bool isDead_ = false;
  bool isCancelControl_ = false;
  bool isCrazyStageBoss_ = false;
  bool isSpawnEnemy_ = false;
  bool isDefauleSearchRange_ = false;
  bool registered_ = false;
  engine::Vec3 startPos_{0};
  float moveSpeed_ = 0;
  float chaseSpeed_ = 0;
  float searchRange_ = 0;
  float attackRange_ = 0;
};

inline constexpr EnumEntry<EnemyBase::EnemyState> kEnemyStateNames[] = {
    {EnemyBase::EnemyState::Start, "Start"},
    {EnemyBase::EnemyState::Patrol, "Patrol"},
    {EnemyBase::EnemyState::HavingTarget, "HavingTarget"},
    {EnemyBase::EnemyState::LoseTarget, "LoseTarget"},
    {EnemyBase::EnemyState::LeavingTarget, "LeavingTarget"},
    {EnemyBase::EnemyState::Controlled, "Controlled"},
    {EnemyBase::EnemyState::CancelControl, "CancelControl"},
    {EnemyBase::EnemyState::Dead, "Dead"},
};
constexpr std::span<const EnumEntry<EnemyBase::EnemyState>> EnumEntries(EnemyBase::EnemyState) { return kEnemyStateNames; }

inline constexpr EnumEntry<EnemyBase::PatrolStyle> kPatrolStyleNames[] = {
    {EnemyBase::PatrolStyle::RotateOnly, "RotateOnly"},
    {EnemyBase::PatrolStyle::PatrolWithPath, "PatrolWithPath"},
    {EnemyBase::PatrolStyle::Stay, "Stay"},
    {EnemyBase::PatrolStyle::RandomWalk, "RandomWalk"},
};
constexpr std::span<const EnumEntry<EnemyBase::PatrolStyle>> EnumEntries(EnemyBase::PatrolStyle) { return kPatrolStyleNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Prefabs write patrol styles by name.
template <>
struct EnumText<game::EnemyBase::PatrolStyle> {
  static bool Parse(std::string_view t, game::EnemyBase::PatrolStyle& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::EnemyBase::PatrolStyle v) { return game::EnumName(v); }
};
}  // namespace engine
