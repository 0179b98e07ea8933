#pragma once
// The Gorvan boss: taunts while idle, walks in distance bands, and attacks by band: a melee
// blow when Near, a stream of shouted words when Middle and no summon is allowed, and a
// summon of up to four enemies that appear behind it and are hurled at the player. In its
// last phase a poison aura stays on until it dies.
#include "engine/core/Sequence.h"
#include "game/enemies/bosses/BossBase.h"

#include <vector>

namespace game {

class BulletContinueBase;
class MeleeWeaponBase;

class BossGorvan : public BossBase {
 public:
  enum class GorvanAttackType : int { None = 0, Melee = 1, Shoot = 2, Summon = 3 };

  static constexpr std::string_view AniSummon = "Summon";
  static constexpr std::string_view AniMelee = "Melee";
  static constexpr std::string_view AniShout = "daxiao";
  static constexpr std::string_view AniTaunt = "Taunt";

  engine::Ref<BulletContinueBase> poisonEffect;
  int poisonDamage = 1;
  std::vector<engine::Ref<EnemyBase>> summonEnemyList;  // living summons
  std::vector<OneWaveEnemy> summonEnemys;
  engine::Ref<MeleeWeaponBase> meleeWeapon;
  engine::Ref<BulletContinueBase> rangeWeapon;  // the shouted words
  engine::Vec2 junkWordDamage{1, 10};          // [x, y) per shout
  engine::Ref<engine::SceneObject> mobilephoneShow;
  float summonCoolTime = 20;  // real seconds
  int maxSummonNumber = 4;
  GorvanAttackType _attackType = GorvanAttackType::None;
  float lastSummonTime = -999;  // real seconds since start-up

  void Awake() override;
  void OnDestroy() override;

  void OnKillEnemy(EnemyBase* enemy);
  bool CanSummon() const;
  void SummonEnemyOnce();
  void PhaseChange() override;

  void OnEnterIdle(int prev) override;
  void OnUpdateIdle(float dt, float timeInState) override;
  void OnEnterMoving(int prev) override;
  void OnUpdateMoving(float dt, float timeInState) override;
  void OnExitMoving(int next) override;
  void OnEnterAttack(int prev) override;
  void OnUpdateAttack(float dt, float timeInState) override;
  void OnExitAttack(int next) override;

  static void Fields(engine::FieldList<BossGorvan>& f);

 private:
  engine::Co CoSpawnEnemy(EnemyData data, engine::Vec3 pos);
  // The shout's damage: uniform in [x, y), x for an empty range.
  int ShoutDamage() const;
};

}  // namespace game
