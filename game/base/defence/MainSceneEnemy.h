#pragma once
// One attacker of the city: a body that walks over the navigation mesh to a point of the city
// (or chases a moving point), takes the towers' hits, shows its bar and level, and dies as a
// ragdoll. It never attacks: on arrival it only plays its attack. Its object is a child of
// the template's root, which holds the bar and is what the spawners destroy; its collider
// lies on the attackers' layer.
//
//   enemy->SetHp(187, 1); enemy->SetLevel(1); enemy->SetTarget(point);
//   enemy->TakeDamage(hit, GradesType::TowerA, 1);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/HitBoxData.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GradesType.h"
#include "game/framework/core/MulticastCallback.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class FeedbackPlayer;
class HudUIMainEnemy;
class HurtEffect;

class MainSceneEnemy : public engine::Component {
 public:
  static constexpr std::string_view kCorpsePrefix = "Prefabs/AllItem/DeadEnemy/Dead_";
  static constexpr float kStopDistance = 0.4f;
  static constexpr float kMinStopDistance = 2;
  static constexpr float kAngularSpeed = 360;    // degrees per second
  static constexpr float kParentLinger = 3;      // seconds the root outlives a death
  static constexpr float kFollowRepath = 1;      // seconds between chase re-paths

  struct EnemyData {
    RoleType roleType = RoleType::Zombie;
    engine::Ref<engine::Animator> an_main;
    static void Fields(engine::FieldList<EnemyData>& f);
  };
  struct HitEffectData {
    GradesType gradesType = GradesType::Bullet;
    engine::Ref<FeedbackPlayer> mMF_Player;
    static void Fields(engine::FieldList<HitEffectData>& f);
  };

  engine::Ref<engine::NavMeshAgent> NavMesh;
  engine::Vec3 _targetPos{0};
  bool b_Boss = false;
  bool b_Follow = false;
  engine::Ref<engine::Transform> tran_HitPoint;
  engine::Ref<engine::Transform> tran_ToPoint;
  std::vector<EnemyData> lis_EnemyData;
  RoleType roleType = RoleType::Zombie;
  engine::Ref<engine::Animator> mAnimator;
  int Hp = 1;
  int MaxHp = 1;
  float minWalkSpeed = 0.1f;
  float moveSpeed = 1;
  bool b_Aim = false;
  bool b_CanMove = false;
  MulticastCallback<MainSceneEnemy*> ED_OnEnemyKill;
  MulticastCallback<float> ED_OnEnemyHit;
  engine::Ref<HurtEffect> hurtEffect;
  engine::Ref<HudUIMainEnemy> hudUIMainEnemy;
  std::vector<HitEffectData> hitEffectDatas;
  float f_detection = 0;
  int i_TipsHight = 5;
  engine::Ref<FeedbackPlayer> hitFeedback;
  bool b_die = false;

  void SetTarget(const engine::Vec3& point);
  // MaxHp = hp (at least 1), Hp = hp × fraction truncated.
  void SetHp(int hp, float fraction);
  void SetLevel(int level);
  // One tower hit: push, walk on, feedback, the floating number, health, death or hit, then
  // the hit callback with the share left. Hits on a dead attacker do nothing.
  void TakeDamage(const HitBoxData& hit, GradesType gradesType, float killBack);
  void SetNavMeshMove(float stopDistance);
  void SetNavMeshStop();
  void SetAniMoveSpeed();
  // Where towers aim and measure (its own position without an aim point).
  engine::Vec3 HitPoint() const;

  virtual void Hit(const HitBoxData& hit);
  virtual void Dead(const HitBoxData& hit, float killBack);

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Fields(engine::FieldList<MainSceneEnemy>& f);

 private:
  // False while the destination could not be asked for (made before the mesh was built).
  bool destinationSet_ = false;
};

}  // namespace game
