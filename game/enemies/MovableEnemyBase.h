#pragma once
// The family of enemies that walk the navigation mesh ("Enemy" area) with an agent: they
// patrol by their patrol style, notice the player by range or by their vision cone, chase the
// body the player steers, give up after running too far, are knocked back by hits and shake
// the screen. Kinds fill in the chase (HavingTarget) and their attack.
//
//   Patrol --sight, range or a hit--> HavingTarget --lost > 1 s, stopped--> LoseTarget
//   LoseTarget --home or back on the path--> Patrol
//
// Each frame: the enemy step (state machine, in Prepare and Playing), then in every game
// state the knock-back, the agent held while attacking (unless it may move while attacking)
// and while taken over, and the chase distance. Senses work only while the enemy is active
// and the hero lives; with no steered body (a body change) nothing is seen or chased.
//
// A random walker draws at most kWalkDraws walk points a time; when none lies on its mesh
// area it stands, logs once, and tries again after the usual pause. The pause runs on real
// time, belongs to the enemy and ends when it leaves Patrol.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace game {

class PatrolPath;

class MovableEnemyBase : public EnemyBase {
 public:
  static constexpr int kWalkDraws = 10;
  static constexpr float kWalkPauseMin = 0.5f, kWalkPauseMax = 3;  // real seconds
  static constexpr float kLoseTargetSeconds = 1;

  // --- fields, in the order of the design ---------------------------------------------
  engine::Ref<engine::Animator> mAnimator;
  float rotateSpeed = 20;  // a turn of at most 2 × rotateSpeed degrees per second
  engine::Ref<engine::Transform> mAimTargetGo;  // optional aim point the kinds move onto the target
  int currentPatrolPointIndex = 0;
  float minWalkSpeed = 0.1f;  // "MoveSpeed" shown while the agent stands
  engine::Ref<engine::NavMeshAgent> NavMesh;
  engine::Vec3 nextTarget{0};  // current patrol node or walk point
  engine::Vec3 startPos{0};    // position on creation: home of Stay and RotateOnly enemies
  float leftHitBackTime = 0;
  engine::Vec3 thisHitbackForce{0};
  float hitbackTime = 0.1f;    // seconds one knock-back takes
  engine::Vec3 lastFramePos{0};

  // --- lifecycle ----------------------------------------------------------------------
  void Awake() override;
  void Update() override;

  // --- navigation ---------------------------------------------------------------------
  // Agent on, chase speed × [0.8, 1.2], angular speed 360, stopping at attack range.
  void SetNavMeshChasing();
  // Agent on, patrol speed, angular speed 360, stopping at PathReachingRadius.
  void SetNavMeshPatrol();
  void SetNavMeshStop();
  // "MoveSpeed" from the agent's velocity (minWalkSpeed while it stands), "Moving".
  void SetAniMoveSpeed();
  // Not while a path is computed; then arrived (within the stopping distance) or pathless.
  bool IsNavAgentStop() const;
  bool AgentOn() const;
  bool AgentOnMesh() const;
  // Heads the agent for `point` when it is on the mesh.
  void HeadFor(const engine::Vec3& point);

  // --- senses and chase ---------------------------------------------------------------
  // Takes the steered body as target (trigger 0; the cone turns to warning).
  void StartChasing();
  void EndChasing();
  void SearchTarget() override;
  bool UpdateTarget() override;
  // Gives up a chase that ran further than ChasingDistance.
  void UpdateChasing();
  // Whether the steered body is in sight now: within SearchRange (strictly), or in the cone.
  bool SeesBody(const engine::Transform& body) const;

  // --- hits ---------------------------------------------------------------------------
  void Hit(const HitBoxData& hit) override;
  virtual void HitBack(const engine::Vec3& hitForce);
  virtual void ScreenShake(const engine::Vec3& hitForce, float power);
  virtual void UpdateHitBack();

  // --- moves for animation events -------------------------------------------------------
  void Jump();
  void JumpUp();
  void JumpDown();

  // --- turning --------------------------------------------------------------------------
  // From `from` towards `to` by at most maxDegrees (the angle 2 acos |dot|; a dot above
  // 0.999999 counts as there).
  static engine::Quat TurnTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees);
  // Turns the enemy (its local rotation) to look at `point` by at most maxDegrees; flat keeps
  // it upright (it looks at the point's x and z at its own height).
  void TurnToFace(const engine::Vec3& point, float maxDegrees, bool flat);
  // The aim point at `point`, when the kind has one.
  void PlaceAimPoint(const engine::Vec3& point);
  // The aim point back at its local position `saved`.
  void ResetAimPoint(const engine::Vec3& saved);

  // --- state callbacks ------------------------------------------------------------------
  void OnEnterPatrol(int prev) override;
  void OnExitPatrol(int next) override;
  void OnUpdatePatrol(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;
  void OnUpdateLoseTarget(float dt, float timeInState) override;
  void OnEnterControlled(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    EnemyBase::Fields(f);
    f.Field("mAnimator", &MovableEnemyBase::mAnimator)
        .Field("rotateSpeed", &MovableEnemyBase::rotateSpeed)
        .Field("mAimTargetGo", &MovableEnemyBase::mAimTargetGo)
        .Field("minWalkSpeed", &MovableEnemyBase::minWalkSpeed)
        .Field("hitbackTime", &MovableEnemyBase::hitbackTime);
  }

 protected:
  PlayerContainer* Players() const;
  // The steered body, or nullptr (none during a body change).
  engine::Transform* Body() const;
  // The hero is there and alive.
  bool HeroAlive() const;
  void SetAnimBool(std::string_view name, bool v) const;
  void SetAnimFloat(std::string_view name, float v) const;
  void SetAnimTrigger(std::string_view name) const;
  // The patrol node nearest to the enemy becomes nextTarget.
  void TakeNearestNode();

  // --- chase-to-strike, the chase most kinds share --------------------------------------
  // Chase speed, the agent heads for targetPos; "HaveTarget" on when `animHaveTarget`.
  void BeginChase(bool animHaveTarget);
  // 0 while the enemy has a target, else it grows by dt.
  void CountLoseTime(float& loseTargetTime, float dt) const;
  // Lost: stopped with more than a second without target (and `mayGiveUp`): trigger 1, true.
  // Otherwise, with a target and standing at attack range, a turn towards targetPos by at
  // most maxDegrees (flat keeps it upright).
  bool GiveUpOrFace(float loseTargetTime, float maxDegrees, bool flat, bool mayGiveUp = true);
  // Back to the patrol: a path walker patrols again at once, the others walk to startPos.
  void WalkBack();
  // The chase-to-strike frame: the walk shown, the agent after the target while it is held,
  // then GiveUpOrFace (looking straight at the target).
  void ChaseToStrike(float dt, float& loseTargetTime);
  // The chase-to-strike loss, after the movable step: "HaveTarget" off, WalkBack, the walk
  // shown.
  void StrikeLoseTarget();
  PatrolPath* Path() const;

 private:
  // Draws a walk point into nextTarget; false after kWalkDraws misses (logged once).
  bool DrawWalkPoint();
  void StartWalkPause();
  void UpdateRandomWalk();

  float walkPauseLeft_ = 0;  // real seconds; > 0 while paused
  bool walkPointFound_ = false;
  bool walkMissLogged_ = false;
};

}  // namespace game
