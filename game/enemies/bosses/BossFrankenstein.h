#pragma once
// The Frankenstein boss: taunts while idle, walks in distance bands, and attacks by the
// controlled body's band: a melee swing when Near, a leap onto the player when Middle, and,
// while its summon cool-down allows, picks up an enemy and throws it. The throw follows the
// throw clip's two events (the show, then the release) through the boss's relay.
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"
#include "game/enemies/bosses/BossBase.h"

#include <vector>

namespace game {

class MeleeAttackAnimationEvent;
class MeleeWeaponBase;

class BossFrankenstein : public BossBase {
 public:
  enum class AttackType : int { None = 0, Melee = 1, Jump = 2, Throw = 3 };

  static constexpr std::string_view AniMelee = "Melee";
  static constexpr std::string_view AniJumpUp = "JumpUp";
  static constexpr std::string_view AniJumpDown = "JumpDown";
  static constexpr std::string_view AniThrow = "Throw";
  static constexpr std::string_view AniTaunt = "Taunt";

  engine::Ref<MeleeAttackAnimationEvent> _meleeAttackAnimationEvent;
  std::vector<OneWaveEnemy> summonEnemys;
  std::vector<engine::Ref<MeleeWeaponBase>> meleeWeapons;
  float summonCoolTime = 20;  // real seconds
  int maxSummonNumber = 4;
  engine::Ref<engine::SceneObject> throwPointGo;  // the hand
  engine::Ref<engine::Collider> MyCollider;
  AttackType _attackType = AttackType::None;
  float lastSummonTime = -999;  // real seconds since start-up
  float meleeAttackTime = 2, jumpUpTime = 4, jumpDownTime = 0.5f;
  engine::Ref<engine::SceneObject> JumpDownIndicatorGo;
  engine::Ref<engine::Transform> JumpDownIndicatorInsideTrans;
  engine::Ref<engine::SceneObject> throwEffectGo;
  bool isThrowed = false;
  engine::Ref<EnemyBase> throwEnemy;
  engine::Ref<engine::SceneObject> throwEnemyGo;
  bool isJumpUp = false;

  void Awake() override;

  void ThrowShow();
  void Throw();
  // Counts the configured waves, not the living summons.
  bool CanSummon() const;
  void SummonEnemyOnce();

  void OnEnterIdle(int prev) override;
  void OnUpdateIdle(float dt, float timeInState) override;
  void OnEnterMoving(int prev) override;
  void OnUpdateMoving(float dt, float timeInState) override;
  void OnExitMoving(int next) override;
  void OnEnterAttack(int prev) override;
  void OnUpdateAttack(float dt, float timeInState) override;
  void OnExitAttack(int next) override;

  static void Fields(engine::FieldList<BossFrankenstein>& f);

 private:
  engine::Co CoSpawnEnemy(EnemyData data);
  void StopListening();
  bool listening_ = false;
};

}  // namespace game
