/*
 * Walks one attacker to its target point, takes its hits and removes it at death. SetTarget stores
 * the point and starts the agent; Update then either re-paths after a followed transform or
 * watches for arrival and switches to the melee animation. TakeDamage pushes the attacker, sends
 * it walking again through SetTarget and lowers Hp, calling Dead at 0. Dead latches b_die, after
 * which Update and further hits do nothing.
 */
#include "game/base/defence/MainSceneEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/SpawnPointCycle.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/ui/hud/world/HudUIMainEnemy.h"

#include <algorithm>
#include <string>

namespace game {

static const bool kMainSceneEnemyReg = engine::RegisterComponent<MainSceneEnemy>("MainSceneEnemy");

void MainSceneEnemy::EnemyData::Fields(engine::FieldList<EnemyData>& f) {
  f.Field("roleType", &EnemyData::roleType).Field("an_main", &EnemyData::an_main);
}

void MainSceneEnemy::HitEffectData::Fields(engine::FieldList<HitEffectData>& f) {
  f.Field("gradesType", &HitEffectData::gradesType).Field("mMF_Player", &HitEffectData::mMF_Player);
}

void MainSceneEnemy::Fields(engine::FieldList<MainSceneEnemy>& f) {
  f.Field("NavMesh", &MainSceneEnemy::NavMesh)
      .Field("b_Boss", &MainSceneEnemy::b_Boss)
      .Field("b_Follow", &MainSceneEnemy::b_Follow)
      .Field("tran_HitPoint", &MainSceneEnemy::tran_HitPoint)
      .Field("tran_ToPoint", &MainSceneEnemy::tran_ToPoint)
      .Field("lis_EnemyData", &MainSceneEnemy::lis_EnemyData)
      .Field("roleType", &MainSceneEnemy::roleType)
      .Field("mAnimator", &MainSceneEnemy::mAnimator)
      .Field("Hp", &MainSceneEnemy::Hp)
      .Field("MaxHp", &MainSceneEnemy::MaxHp)
      .Field("minWalkSpeed", &MainSceneEnemy::minWalkSpeed)
      .Field("moveSpeed", &MainSceneEnemy::moveSpeed)
      .Field("hitEffectDatas", &MainSceneEnemy::hitEffectDatas)
      .Field("i_TipsHight", &MainSceneEnemy::i_TipsHight)
      .Field("hitFeedback", &MainSceneEnemy::hitFeedback);
}

void MainSceneEnemy::Awake() {
  // Searched from the parent, so the bar may sit beside the attacker instead of under it; Dead
  // relies on this to let it outlive the body.
  if (engine::Transform* parent = transform().parent())
    hudUIMainEnemy = parent->object().GetComponentInChildren<HudUIMainEnemy>(true);
  // The bar rides on the aim point and goes when the attacker goes.
  if (HudUIMainEnemy* bar = hudUIMainEnemy.Get(); bar && !bar->followTrans)
    bar->followTrans = tran_HitPoint ? tran_HitPoint.Get() : &transform();
  hurtEffect = GetComponent<HurtEffect>();
  if (!NavMesh) NavMesh = GetComponent<engine::NavMeshAgent>();
}

void MainSceneEnemy::Start() {
  if (b_Follow && tran_ToPoint) SetTarget(tran_ToPoint->position());
}

engine::Vec3 MainSceneEnemy::HitPoint() const {
  return tran_HitPoint ? tran_HitPoint->position() : transform().position();
}

void MainSceneEnemy::SetTarget(const engine::Vec3& point) {
  // The pick comes first because the animator calls below go to mAnimator, and the chosen roleType
  // later decides which ragdoll Dead creates.
  if (!lis_EnemyData.empty()) {
    const EnemyData& d = DefencePick(lis_EnemyData);
    if (d.an_main) mAnimator = d.an_main;
    roleType = d.roleType;
  }
  _targetPos = point;
  b_CanMove = true;
  SetNavMeshMove(kStopDistance);
  if (engine::Animator* a = mAnimator.Get()) a->SetBool("Moving", true);
  engine::NavMeshAgent* agent = NavMesh.Get();
  // Stays false when the agent is missing, disabled or refuses the point; Update then asks again
  // each frame until it is accepted.
  destinationSet_ = agent && agent->enabled() && agent->SetDestination(point);
}

void MainSceneEnemy::SetHp(int hp, float fraction) {
  MaxHp = std::max(hp, 1);
  // The cast drops the fraction: 75 at 0.5 gives 37. Only the lower end is clamped, so a fraction
  // above 1 starts above MaxHp.
  Hp = std::max(static_cast<int>(static_cast<float>(MaxHp) * fraction), 0);
  if (HudUIMainEnemy* bar = hudUIMainEnemy.Get()) {
    bar->object().SetActive(true);
    bar->InitHp(Hp, MaxHp);
  }
}

void MainSceneEnemy::SetLevel(int level) {
  if (HudUIMainEnemy* bar = hudUIMainEnemy.Get()) bar->InitLevel(level);
}

void MainSceneEnemy::SetNavMeshMove(float stopDistance) {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    agent->SetEnabled(true);
    agent->SetIsStopped(false);
    agent->speed = moveSpeed;
    agent->angularSpeed = kAngularSpeed;
    // Update reads this value back as its arrival radius, so the minimum also bounds how close an
    // attacker must come.
    agent->stoppingDistance = std::max(stopDistance, kMinStopDistance);
  }
  if (engine::Animator* a = mAnimator.Get()) a->SetBool("Moving", true);
}

void MainSceneEnemy::SetNavMeshStop() {
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled()) agent->SetIsStopped(true);
  if (engine::Animator* a = mAnimator.Get()) a->SetBool("Moving", false);
}

void MainSceneEnemy::SetAniMoveSpeed() {
  engine::NavMeshAgent* agent = NavMesh.Get();
  engine::Animator* a = mAnimator.Get();
  if (!agent || !a) return;
  const float v = glm::length(agent->velocity());
  // The measured velocity only tells moving from standing; the animator is given the agent's set
  // speed, or minWalkSpeed when it barely moves.
  a->SetFloat("MoveSpeed", v > 1e-3f ? agent->speed : minWalkSpeed);
}

void MainSceneEnemy::Update() {
  if (b_die) return;
  if (b_Follow) {
    if (engine::Transform* to = tran_ToPoint.Get()) {
      f_detection += world().time().deltaTime();
      if (f_detection > kFollowRepath) {
        f_detection = 0;
        if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled()) agent->SetDestination(to->position());
      }
    }
    // A follower never reaches the arrival test below, so this method does not switch it to melee.
    return;
  }
  if (!b_CanMove) return;
  engine::NavMeshAgent* agent = NavMesh.Get();
  if (!agent) return;
  if (!destinationSet_) {
    destinationSet_ = agent->SetDestination(_targetPos);
    if (!destinationSet_) return;
  }
  const float stop = agent->stoppingDistance;
  const engine::Vec3 d = transform().position() - _targetPos;
  // While a path is pending, its remaining distance cannot be relied on. The straight distance is
  // tested as well because a partial path can end far from the target; it ignores height and
  // allows one unit more. With a stop distance of 2, an attacker 2.5 away on the ground passes
  // this last test and one 3.5 away does not.
  if (!agent->pathPending() && agent->remainingDistance() <= stop && glm::length(engine::Vec3(d.x, 0, d.z)) <= stop + 1) {
    SetNavMeshStop();
    if (engine::Animator* a = mAnimator.Get()) a->SetBool("MeleeAttack", true);
    // Makes arrival happen once; the next SetTarget, for instance after a hit, arms it again.
    b_CanMove = false;
    return;
  }
  // Compared as a squared length: 1e-10 stands for 0.00001 units between the path's end and the
  // target.
  const engine::Vec3 end = agent->pathEndPosition() - _targetPos;
  if (glm::dot(end, end) >= 1e-10f) SetAniMoveSpeed();
}

void MainSceneEnemy::TakeDamage(const HitBoxData& hit, GradesType gradesType, float killBack) {
  if (b_die) return;
  // The direction is not normalised, so its length sets how far the hit pushes; height is dropped.
  const engine::Vec3 push(hit.direction.x, 0, hit.direction.z);
  // The push slides along the mesh edges: an attacker at a wall stays on the mesh.
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled() && agent->isOnNavMesh()) agent->Move(push);
  else transform().SetPosition(transform().position() + push);
  SetTarget(_targetPos);
  for (const HitEffectData& e : hitEffectDatas)
    if (e.gradesType == gradesType)
      if (FeedbackPlayer* p = e.mMF_Player.Get()) p->PlayFeedbacks(transform().position());
  // Damage numbers show only while b_CombatArea is set. They must be made before Hp is lowered,
  // since they are capped at what was left: 50 damage on 30 Hp shows -30.
  MainEnemyContainer* defence = MainEnemyContainer::Instance();
  if (defence && defence->b_CombatArea) {
    FeedbackPlayer* text = hitFeedback.Get();
    // Without a hitFeedback the first player found in the hit effects shows the number, whatever
    // its grade.
    if (!text)
      for (const HitEffectData& e : hitEffectDatas)
        if ((text = e.mMF_Player.Get())) break;
    if (text)
      text->PlayFloatingText("-" + std::to_string(std::min(Hp, hit.dmg)),
                             transform().position() + engine::Vec3(0, static_cast<float>(i_TipsHight), 0), {0, 1, 0}, 1, 1);
  }
  Hp = std::max(0, Hp - hit.dmg);
  if (HudUIMainEnemy* bar = hudUIMainEnemy.Get()) bar->UpdateHealth(Hp, MaxHp);
  if (Hp <= 0) {
    Hit(hit);
    Dead(hit, killBack);
    if (HudUIMainEnemy* bar = hudUIMainEnemy.Get()) bar->Hide(true);
  } else {
    Hit(hit);
  }
  // Raised for the killing hit too, with 0 and after ED_OnEnemyKill. The casts keep the share
  // fractional: 30 of 120 gives 0.25, where integer division would give 0.
  ED_OnEnemyHit.Invoke(static_cast<float>(Hp) / static_cast<float>(std::max(MaxHp, 1)));
}

void MainSceneEnemy::Hit(const HitBoxData& hit) {
  // Damage over time still costs Hp in TakeDamage but plays no hit feedback or hurt effect.
  if (hit.damageType == DamageType::Dot) return;
  if (FeedbackPlayer* p = hitFeedback.Get()) {
    p->transform().SetPosition(hit.hitPoint);
    if (hit.isSmallWeapon) p->SetSoundVolumeRange(0.1f, 0.2f);
    else p->SetSoundVolumeRange(0.8f, 1.0f);
    p->PlayFeedbacks(hit.hitPoint);
  }
  if (HurtEffect* h = hurtEffect.Get()) h->Hurt();
}

void MainSceneEnemy::Dead(const HitBoxData& hit, float killBack) {
  if (b_die) return;
  // Set before the listeners run, so a kill handler that deals damage again cannot bring about a
  // second death.
  b_die = true;
  // An inactive attacker leaves no ragdoll, yet its kill is still reported and its objects are
  // destroyed.
  if (object().activeInHierarchy()) {
    DefenceDrawScope draws;
    DeadRagdoll::CreateDeadEnemy(roleType, transform(), hit.hitBackDistance * hit.direction * killBack);
  }
  ED_OnEnemyKill.Invoke(this);
  engine::World& w = world();
  // The parent goes later than the body, which leaves a bar placed beside the body time to hide;
  // TakeDamage calls Hide only after this method returns.
  if (engine::Transform* parent = transform().parent()) w.Destroy(&parent->object(), kParentLinger);
  w.Destroy(&object());
}

}  // namespace game
