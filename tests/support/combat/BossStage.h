#pragma once
// A headless stage for boss tests: the enemy stage with a controlled body ("Hero", on the
// "Player" layer, a box collider) and bosses built as their templates are: the boss on the
// wrapper's child with its PropHolder (Hp, RammingDamage, KnockBack), a collider on
// "Enemy", a navigation agent (no mesh: pushes translate) and its controller
// "Animators/Boss/<role>".
//
//   BossStage s;
//   auto* boss = s.AddBoss<game::BossGorvan>(game::RoleType::Gorvan, {0, 0, 0}, 100);
//   s.PutHero({0, 0, 2});   // Near
//   s.stage.Activate();     // the boss enters Idle
//   s.Seconds(1.0);
#include "game/enemies/bosses/BossBase.h"
#include "tests/support/combat/EnemyStage.h"

#include <functional>
#include <string>

namespace testing_support {

class BossStage {
 public:
  BossStage() : BossStage(EnemyStage::Options{}) {}
  explicit BossStage(EnemyStage::Options options);

  template <class T>
  T* AddBoss(game::RoleType role, const engine::Vec3& position, int hp, std::function<void(T&)> configure = {}) {
    EnemyStage::EnemyOptions o;
    o.role = role;
    o.position = position;
    o.hp = hp;
    o.isBoss = true;
    return stage.AddEnemy<T>(o, [&](T& boss) {
      Equip(boss, role);
      if (configure) configure(boss);
    });
  }
  // An ordinary enemy template of that hp registered in memory under `path`, for summons.
  void AddSummonTemplate(const std::string& path, int hp = 5);
  void PutHero(const engine::Vec3& p);
  void Seconds(double s) { stage.world().StepSeconds(s); }
  void Frames(int n) { stage.world().Step(n); }
  // Real time since start-up as the summon cool-downs read it.
  double RealNow();

  EnemyStage stage;
  engine::SceneObject* hero = nullptr;

 private:
  void Equip(game::BossBase& boss, game::RoleType role);
};

}  // namespace testing_support
