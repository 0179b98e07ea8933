#pragma once
// The ScareHouse boss: a haunted house that burrows. Its Moving state sinks into the ground,
// follows the player underground for a while (untouchable, the camera shaking) and surfaces
// again. It attacks with a jump, a suck run by its behaviour tree, or a summon that hurls up
// to four enemies into the air one per second, and it keeps a list of its living summons.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Sequence.h"
#include "game/enemies/bosses/BossBase.h"

#include <string>
#include <vector>

namespace engine {
class ImpulseSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class BehaviorTreeRunner;

class BossScareHouse : public BossBase {
 public:
  enum class AttackType : int { None = 0, Jump = 1, Throw = 2, Suck = 3 };

  static constexpr std::string_view AniJump = "Jump";
  static constexpr std::string_view AniThrow = "Throw";
  static constexpr std::string_view AniThrowFinish = "ThrowFinish";
  static constexpr std::string_view AniDrillIn = "DrillIn";
  static constexpr std::string_view AniDrillUp = "DrillUp";

  std::vector<engine::Ref<EnemyBase>> summonEnemyList;  // living summons
  AttackType _attackType = AttackType::None;
  float jumpTime = 0.5f;
  engine::Ref<engine::ParticleSystem> suckWindEffect;  // driven by the suck tree
  float throwStartTime = 0.5f, throwTime = 3, throwEndTime = 4;  // seconds into the attack
  bool isStartThrowing = false, isThrowingFinish = false;
  std::vector<OneWaveEnemy> summonEnemys;
  engine::Ref<BehaviorTreeRunner> behaviorTree;
  std::string suckActionBehavior;  // the suck tree's resource path
  bool isSucking = false;
  float lastSummonTime = -999;  // real seconds since start-up
  float summonCoolTime = 20;
  int maxSummonNumber = 4;
  engine::PrefabRef effectDrillIn, effectDrillUp;
  engine::Ref<engine::ParticleSystem> followIndicator;
  float startFollowTime = 2, followTime = 3, hideTime = 8;  // seconds into the burrow
  float followSpeed = 5;                                     // m/s
  engine::Ref<engine::ImpulseSource> source;
  engine::Vec3 followOffset{0};
  bool isFollowing = false, isStopFollowing = false;

  void Awake() override;
  void OnDestroy() override;

  void OnKillEnemy(EnemyBase* enemy);
  bool CanSummon() const;
  void SummonEnemyOnce();
  void SuckAction();
  void SuckActionEndCallback(BehaviorTreeRunner* behaviour);

  void OnEnterIdle(int /*prev*/) override {}
  void OnUpdateIdle(float dt, float timeInState) override;
  void OnEnterMoving(int prev) override;
  void OnUpdateMoving(float dt, float timeInState) override;
  void OnExitMoving(int next) override;
  void OnEnterAttack(int prev) override;
  void OnUpdateAttack(float dt, float timeInState) override;

  static void Fields(engine::FieldList<BossScareHouse>& f);

 private:
  engine::Co CoSpawnEnemy(EnemyData data, engine::Vec3 pos, float delayTime);
  void StartThrow();
  float configuredThrowTime_ = 3, configuredThrowEndTime_ = 4;
};

}  // namespace game
