// A level part played through, headless: sixty enemies wake 0.02 s after the player enters,
// a gun fires at them through their colliders, fifty kills clear the part and the rest fall
// with their loot, the corpses drop onto the ground and vanish, and in the next part the
// boss's death finishes the stage.
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/IHealth.h"
#include "game/data/config/GameConfig.h"
#include "game/enemies/DeadRagdoll.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec3;
using game::EnemyBase;
using testing_support::EnemyStage;
using testing_support::FakeLevelPart;

class Boss : public EnemyBase {
 public:
  bool IsBossKind() const override { return true; }
};

// What a gun does: a ray along the aim, and the hit reaches the health above the collider.
bool Shoot(const Vec3& from, const Vec3& at, int dmg) {
  engine::RaycastHit hit;
  const Vec3 d = glm::normalize(at - from);
  if (!engine::Physics::Raycast(from, d, hit, 100, engine::Layers::Bit(engine::Layers::kEnemy))) return false;
  game::IHealth* health = game::IHealth::Find(*hit.collider);
  if (!health) return false;
  game::HitBoxData h = EnemyStage::Hit(dmg);
  h.hitPoint = hit.point;
  h.direction = d;
  h.hitBackDistance = 0.5f;
  health->TakeDamage(h);
  return true;
}

// Moves the enemy's collider to a child: the health sits on a parent of what is struck.
void ColliderOnAChild(EnemyStage& stage, EnemyBase* e) {
  stage.engineWorld().Destroy(e->object().GetComponent<engine::BoxCollider>());
  engine::SceneObject* box = stage.world().Create("Hitbox", &e->transform());
  box->SetLayer(engine::Layers::kEnemy);
  box->transform().SetLocalPosition({0, 1, 0});
  box->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
}

size_t Corpses(EnemyStage& stage) { return stage.engineWorld().FindObjectsOfType<game::DeadRagdoll>().size(); }

TEST(EnemyPartScenario, FiftyKillsClearThePartAndABossFinishesTheStage) {
  EnemyStage stage({.frameSeconds = 1.0 / 60});
  game::GameConfig& config = game::GameConfig::Instance();
  config.resDropWeight = {{game::LootObject::Coin, 3, 1, 0}};
  config.totalResWeight = -1;
  engine::SceneObject* ground = stage.world().Create("Ground");
  ground->SetLayer(engine::Layers::kGround);
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

  // Sixty enemies in a block 10 to 28 units ahead; the boss waits in the next part.
  std::vector<engine::Ref<EnemyBase>> enemies;  // none once an enemy is gone
  for (int i = 0; i < 60; ++i) {
    EnemyBase* e = stage.AddEnemy({.position = {float(i % 10) * 3 - 13.5f, 0, 10 + float(i / 10) * 3.5f}, .hp = 2});
    ColliderOnAChild(stage, e);
    enemies.emplace_back(e);
  }
  engine::SceneObject* bossPartGo = stage.world().Create("BossPart");
  auto* bossPart = bossPartGo->AddComponent<FakeLevelPart>();
  bossPart->type = game::PartType::BossPart;
  auto* bossContainer = stage.world().Create("EnemyContainer", &bossPartGo->transform())->AddComponent<game::EnemyContainer>();
  Boss* boss = stage.AddEnemy<Boss>({.role = game::RoleType::Gorvan, .position = {0, 0, 60}, .hp = 30, .parent = &bossContainer->transform()});
  EXPECT_TRUE(bossPart->isBossPart);
  stage.world().Step(2);

  // The player crosses the start wall: the part wakes its enemies 0.02 s of real time later.
  engine::Tween::DelayedCall(0.02f, [&] { stage.container->Active(); });
  EXPECT_FALSE(Shoot({0, 1, 0}, {-13.5f, 1, 10}, 2) && enemies[0]->IsDead());
  stage.world().StepSeconds(0.05);
  ASSERT_TRUE(enemies[0]->IsActive());

  const Vec3 gun{0, 1, 0};
  int shotsFired = 0;
  for (int i = 0; i < 50 && stage.container->KillEnemyCount() < 50; ++i) {
    const engine::Ref<EnemyBase>& e = enemies[static_cast<size_t>(i)];
    if (!e) continue;  // a shot at an earlier one ended on it
    const Vec3 target = e->transform().position() + Vec3(0, 1, 0);
    // Two shots a kill; a ray may end on someone standing in front: shoot until it is gone.
    for (int guard = 0; guard < 40 && e; ++guard) {
      ASSERT_TRUE(Shoot(gun, target, 1));
      ++shotsFired;
      stage.world().Step();
    }
    ASSERT_FALSE(e) << i;
  }
  EXPECT_EQ(stage.part->levelClearCount, 1);
  EXPECT_TRUE(stage.container->IsClear());
  EXPECT_EQ(stage.container->KillEnemyCount(), 60);
  stage.world().Step();
  for (const auto& e : enemies) EXPECT_FALSE(e);
  const auto coins = std::count_if(stage.loot->throws.begin(), stage.loot->throws.end(),
                                   [](const auto& t) { return t.loot == game::LootObject::Coin; });
  EXPECT_EQ(coins, 60);

  // The corpses of the clearing lie on the ground, then go.
  const size_t fallen = Corpses(stage);
  EXPECT_GE(fallen, 10u);
  stage.world().StepSeconds(1.5);
  for (auto* c : stage.engineWorld().FindObjectsOfType<game::DeadRagdoll>())
    for (auto& rb : c->bodyRbs) {
      if (rb->object().layer() != engine::Layers::kCorpse) continue;  // hidden: it sinks away
      EXPECT_FALSE(rb->isKinematic());
      EXPECT_GT(rb->position().y, -0.2f);  // held by the ground
    }
  stage.world().StepSeconds(3);
  EXPECT_EQ(Corpses(stage), 0u);

  // The next part, and its boss.
  bossContainer->Active();
  EXPECT_EQ(game::EnemyContainer::Instance(), bossContainer);
  const engine::Ref<Boss> bossAlive(boss);
  const Vec3 bossAt = boss->transform().position() + Vec3(0, 1, 0);
  for (int guard = 0; guard < 100 && bossAlive; ++guard) {
    ASSERT_TRUE(Shoot(gun, bossAt, 3));
    stage.world().Step();
  }
  ASSERT_FALSE(bossAlive);
  EXPECT_EQ(stage.loot->throws.back().loot, game::LootObject::Key);
  EXPECT_EQ(stage.bossBar->disables, 1);
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 0.2f);
  stage.world().StepSeconds(1.1);
  EXPECT_EQ(bossPart->levelClearCount, 1);
  EXPECT_EQ(stage.stageManager->hideAllWallCount, 1);
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 1);
  EXPECT_GE(shotsFired, 100);
}

}  // namespace
