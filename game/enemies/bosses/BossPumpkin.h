#pragma once
// The Pumpkin boss: walks to a random distance from the player on the line between them and
// attacks in a fixed rhythm of normal attacks followed by one super attack, each shown by
// its particle effect. The rhythm runs on across Attack states.
#include "game/enemies/bosses/BossBase.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BossPumpkin : public BossBase {
 public:
  enum class AttackType : int { None = 0, NormalAttack = 1, SuperAttack = 2 };

  static constexpr std::string_view AniNormalAttack = "NormalAttack";
  static constexpr std::string_view AniSuperAttack = "SuperAttack";

  engine::Ref<engine::ParticleSystem> normalAttackEffect, superAttackEffect;
  AttackType _attackType = AttackType::None;
  int MaxNormalAttackCount = 3;
  int normalAttackNumber = 0;

  void OnEnterIdle(int prev) override;
  void OnUpdateIdle(float dt, float timeInState) override;
  void OnEnterMoving(int prev) override;
  void OnUpdateMoving(float dt, float timeInState) override;
  void OnExitMoving(int next) override;
  void OnEnterAttack(int prev) override;
  void OnUpdateAttack(float dt, float timeInState) override;

  static void Fields(engine::FieldList<BossPumpkin>& f);
};

}  // namespace game
