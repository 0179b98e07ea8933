#pragma once
// The base of the four bosses: an enemy whose patrol-and-chase machine is replaced by a boss
// machine (Start, Idle, Moving, Attack, Dead) that the kinds fill in. A boss never searches:
// it measures itself against the body the player controls, sorts that distance into Near,
// Middle and Far, walks faster as its health falls through three phases, and is pushed back
// by the hits it survives.
//
//   switch (GetDistanceType()) { case DistanceType::Near: ... }
//   SetNextState();   // an Idle, Moving or Attack state is done
//
// It waits in Start until its container wakes it, then enters Idle; it acts only while the
// game is Playing. Every change but the death is a forced switch: choosing the current state
// again runs its exit and entry, and its clock restarts.
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/OneWaveEnemy.h"

#include <span>
#include <string_view>

namespace game {

class BossBase : public EnemyBase {
 public:
  enum class BossBaseState : int { Start = 0, Idle = 1, Moving = 2, Attack = 3, Dead = 4 };
  enum class BossPhase : int { Phase1 = 0, Phase2 = 1, Phase3 = 2 };
  enum class DistanceType : int { Near = 0, Middle = 1, Far = 2 };

  static constexpr std::string_view AniMoving = "Moving";
  static constexpr std::string_view AniMoveSpeed = "MoveSpeed";
  static constexpr std::string_view AniMoveX = "MoveX";
  static constexpr std::string_view AniMoveY = "MoveY";
  static constexpr std::string_view kTankAppearEffect = "Effect/Prefabs/tank_appear_loop";
  static constexpr std::string_view kSpawnHitEffect = "Effect/Prefabs/Enemy_Spawn_Hit_once";

  // --- fields, in the order of the design -----------------------------------------------
  engine::Ref<engine::Animator> mAnimator;  // editor
  engine::Vec2 NearRange{0, 4};             // [x, y) in metres
  engine::Vec2 MiddleRange{4, 10};
  engine::Vec2 FarRange{10, 20};            // only for random distances
  float LowHpRatio = 0.3f;                  // of the maximum health: Phase3 below it
  float MiddleHpRatio = 0.6f;               // Phase2 below it
  float normalSpeed = 3, middleSpeed = 4, fastSpeed = 5;  // m/s per phase
  BossPhase _bossPhase = BossPhase::Phase1;
  float moveSpeed = 3;  // handed to the agent whenever a walk starts
  engine::Ref<engine::NavMeshAgent> NavMesh;
  float minWalkSpeed = 0.1f;  // "MoveSpeed" while the agent stands
  float rotateSpeed = 180;    // turning runs at twice this, degrees per second
  float leftHitBackTime = 0;  // seconds of push still to run
  engine::Vec3 thisHitbackForce{0};
  float hitbackTime = 0.1f;
  // The walk in distance bands of the walking bosses.
  engine::Vec3 _targetPos{0};
  float distance = 0;
  float maxWalkTime = 10;  // seconds
  DistanceType currentDistanceType = DistanceType::Near;

  // How a boss reads the controlled body on its walk: the Near target on entry and on
  // updates in 3D or on the ground, and where it faces while strafing in the other bands.
  struct WalkStyle {
    bool enterFlat = false;
    bool updateFlat = false;
    bool faceFlat = false;
  };

  bool IsBossKind() const override { return true; }
  BossBaseState BossState() const { return static_cast<BossBaseState>(StateMachine.CurrentState()); }
  BossPhase Phase() const { return _bossPhase; }

  // --- lifecycle ------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnActive() override;
  void Hit(const HitBoxData& hit) override;
  void InitFsm() override;
  void StartFsm() override {}
  void OnEnterDead(int prev) override;

  // --- the boss's own operations ----------------------------------------------------------
  virtual void PhaseChangeCheck();
  virtual void PhaseChange();
  virtual void OnEnterStart(int /*prev*/) {}
  virtual void OnExitStart(int /*next*/) {}
  virtual void OnEnterMoving(int /*prev*/) {}
  virtual void OnExitMoving(int /*next*/) {}
  virtual void OnUpdateMoving(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterAttack(int /*prev*/) {}
  virtual void OnExitAttack(int /*next*/) {}
  virtual void OnUpdateAttack(float /*dt*/, float /*timeInState*/) {}
  virtual void OnEnterIdle(int /*prev*/) {}
  virtual void OnExitIdle(int /*next*/) {}
  virtual void OnUpdateIdle(float /*dt*/, float /*timeInState*/) {}
  // Chooses and enters the next state: Start -> any of Attack, Idle, Moving; Idle -> Moving;
  // Moving -> Attack; Attack -> Attack at Near, else any of the three; Dead stays.
  virtual void SetNextState();
  // A push of `force` metres spread over hitbackTime; a new one replaces a running one.
  virtual void HitBack(const engine::Vec3& force);
  virtual void ScreenShake(const engine::Vec3& force, float power);
  virtual void UpdateHitBack();

  // Band of the controlled body: Near when NearRange.x <= d < NearRange.y, else Middle
  // likewise, else Far (also with no controlled body). d is the distance in 3D.
  DistanceType GetDistanceType() const;
  // Uniform in [x, y] of that band's range; 0 for anything else.
  float GetRandomDistance(DistanceType band) const;

  // Navigation, animation and turning.
  void SetNavMeshMove(float stopDistance);
  void SetNavMeshStop();
  bool IsNavAgentStop() const;
  void SetAniMoveSpeed();
  // Turns towards the controlled body's ground point by at most 2 × rotateSpeed × dt degrees.
  void RotateToTarget();

  // A summoned enemy: made under the boss's parent's parent at `pos`, at a tenth of its size.
  engine::SceneObject* SpawnEnemy(const EnemyData& data, const engine::Vec3& pos);
  // Its first enemy, prepared as a spawned enemy of data.level; nullptr when it has none.
  EnemyBase* InitSpawnEnemy(engine::SceneObject* enemy, const EnemyData& data);

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    EnemyBase::Fields(f);
    f.Field("mAnimator", &BossBase::mAnimator)
        .Field("NearRange", &BossBase::NearRange)
        .Field("MiddleRange", &BossBase::MiddleRange)
        .Field("FarRange", &BossBase::FarRange)
        .Field("LowHpRatio", &BossBase::LowHpRatio)
        .Field("MiddleHpRatio", &BossBase::MiddleHpRatio)
        .Field("normalSpeed", &BossBase::normalSpeed)
        .Field("middleSpeed", &BossBase::middleSpeed)
        .Field("fastSpeed", &BossBase::fastSpeed)
        .Field("minWalkSpeed", &BossBase::minWalkSpeed)
        .Field("rotateSpeed", &BossBase::rotateSpeed)
        .Field("hitbackTime", &BossBase::hitbackTime)
        .Field("maxWalkTime", &BossBase::maxWalkTime);
  }

 protected:
  // The boss's own scale as the scene made it: the hit punch starts from it. (`saveScale` is its
  // model's, which may be scaled apart from the boss.)
  engine::Vec3 ownScale_{1};

  void EnterBandWalk(const WalkStyle& style);
  void UpdateBandWalk(const WalkStyle& style, float timeInState);
  void ExitBandWalk();
  // The idle wait: Near goes on at once; otherwise the taunt (if any) and a stop.
  void EnterIdleWait(std::string_view taunt);
  void UpdateIdleWait(float timeInState, float idleTime);

  // The controlled body, or nullptr for a frame of body change.
  engine::Transform* ControlledTrans() const;
  // Real seconds since start-up: the summon cool-downs ignore pauses and slow motion.
  float RealNow() const;
  // A uniform point inside the unit ball, from the run's generator.
  engine::Vec3 RandomInsideUnitSphere() const;
  void AniSetBool(std::string_view name, bool v);
  void AniSetFloat(std::string_view name, float v);
  void AniTrigger(std::string_view name);
  // Where the Near walk heads: `from` plus the offset to the boss, at most `distance` long.
  engine::Vec3 KeepDistanceTarget(const engine::Vec3& from, float distance) const;
  void SwitchTo(BossBaseState s) { StateMachine.SwitchToState(static_cast<int>(s), true); }

  // The body launch data of a hurled summon: the boss's ramming damage and knock-back.
  struct ThrowData {
    int damage;
    float knockBack;
  };
  ThrowData SummonThrowData() const;
  // What flies when a summon is hurled: the enemy's own object, which carries its body and
  // collider below the template's root (the root itself when it has no enemy).
  static engine::SceneObject& ThrownBody(engine::SceneObject* made, EnemyBase* enemy);
};

inline constexpr EnumEntry<BossBase::DistanceType> kDistanceTypeNames[] = {
    {BossBase::DistanceType::Near, "Near"},
    {BossBase::DistanceType::Middle, "Middle"},
    {BossBase::DistanceType::Far, "Far"},
};
constexpr std::span<const EnumEntry<BossBase::DistanceType>> EnumEntries(BossBase::DistanceType) { return kDistanceTypeNames; }

}  // namespace game
