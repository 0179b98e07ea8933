/*
 * Sets up a hero and bosses on top of an enemy stage. The constructor puts the hero in the world
 * and registers its transform as the controlled player, so PutHero moves the very transform the
 * player container holds. AddBoss hands each new boss to Equip before the caller's own configure
 * runs, so a test can still change what Equip set.
 */
#include "tests/support/combat/BossStage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/props/PropHolder.h"

namespace testing_support {

namespace {
game::PropBase Flat(game::PropType type, float value) {
  game::PropBase p;
  p.propType = type;
  p.baseValue = value;
  p.maxLevel = 999;
  p.IsNormalSumFormula = true;
  p.OnEnable();
  return p;
}
}  // namespace

BossStage::BossStage(EnemyStage::Options options) : stage(options) {
  engine::World& w = stage.engineWorld();
  hero = w.CreateObject("Hero");
  hero->SetLayer(engine::Layers::kPlayer);
  hero->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
  stage.playerContainer->SetControlledPlayerTrans(&hero->transform());
}

void BossStage::PutHero(const engine::Vec3& p) { hero->transform().SetPosition(p); }

double BossStage::RealNow() { return stage.engineWorld().time().realtimeSinceStartup(); }

// The two props are appended to the holder's existing list, so entries already there stay. A boss
// without a PropHolder skips them but still gets its agent and animator.
void BossStage::Equip(game::BossBase& boss, game::RoleType role) {
  engine::SceneObject& go = boss.object();
  if (auto* holder = go.GetComponent<game::PropHolder>()) {
    holder->PropList.push_back(Flat(game::PropType::RammingDamage, 20));
    holder->PropList.push_back(Flat(game::PropType::KnockBack, 2));
  }
  go.AddComponent<engine::NavMeshAgent>();
  auto* animator = go.AddComponent<engine::Animator>();
  animator->controller = "Animators/Boss/" + game::EnumName(role);
  boss.mAnimator = animator;
}

// Only `hp` varies: 5 gives a "baseValue" of 5. Register the path before anything loads it.
void BossStage::AddSummonTemplate(const std::string& path, int hp) {
  const std::string text = R"({"name": "Summon", "components": [{"type": "EnemyRoot"}], "children": [
    {"name": "Body", "layer": "Enemy", "components": [
      {"type": "PropHolder", "PropList": [{"propType": "Hp", "baseValue": )" +
                           std::to_string(hp) + R"(, "addValue": 0, "maxLevel": 99, "IsNormalSumFormula": true}]},
      {"type": "BoxCollider", "size": [1, 2, 1]},
      {"type": "EnemyBase", "roleType": "Soldier"}]}]})";
  stage.engineWorld().resources().AddText(path, text);
}

}  // namespace testing_support
