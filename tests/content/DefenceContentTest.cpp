// The shipped city defence: enough batch entries of a real size, the points it needs, every
// attacker template built as the towers and the ragdoll expect, the rings and the chest bound
// to their handlers, and the hub's navigation mesh joining every point the defence walks.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/core/Resources.h"
#include "game/base/BaseTriggerNew.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/MainSceneGril.h"
#include "game/base/defence/MainSceneSpawnPoint.h"
#include "game/base/defence/RunGirlMainBase.h"
#include "game/data/types/EnumNames.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "game/ui/hud/world/HudUIMainEnemy.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool HasMessage(const std::vector<engine::UiCall>& calls, const std::string& message) {
  for (const engine::UiCall& c : calls)
    if (c.message == message) return true;
  return false;
}

TEST(DefenceContent, TheHubsDefenceIsCompleteAndWalkable) {
  testing_support::GameHarness game;
  game.store().SetInt("StageLevel", 1);
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->Step();
  EXPECT_EQ(run->log().Errors(), 0);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  ASSERT_NE(defence->tran_InitPos.Get(), nullptr);
  ASSERT_NE(defence->go_Camera.Get(), nullptr);
  game::EnemyMainBase* waves = defence->enemyMainBase.Get();
  ASSERT_NE(waves, nullptr);

  ASSERT_GE(waves->batchDatas.size(), 4u);
  std::set<std::string> templates;
  for (const auto& b : waves->batchDatas) {
    EXPECT_GE(b.i_BatchEnemyCount, 1);
    EXPECT_FALSE(b.enemys.empty());
    for (const auto& e : b.enemys) templates.insert(e.path);
    EXPECT_FALSE(b.boss.path.empty());
    templates.insert(b.boss.path);
  }
  // Points: one of each kind open at level 1, so the first batch has somewhere to go.
  EXPECT_GE(waves->_spawnPoints.size(), 1u);
  EXPECT_GE(waves->_targetPoints.size(), 1u);
  EXPECT_GE(waves->_bossTargetPoints.size(), 1u);
  ASSERT_NE(waves->BossSpawnPoint.Get(), nullptr);
  ASSERT_NE(waves->tran_WinTarget.Get(), nullptr);
  int atOne = 0;
  for (auto* p : waves->TargetPoints->object().GetComponentsInChildren<game::MainSceneSpawnPoint>(true)) atOne += p->i_UnlockLevel == 1;
  EXPECT_GE(atOne, 1);

  // The mesh joins every spawn point to every target, the boss's road and the girls' goal.
  const engine::Vec3 goal = waves->tran_WinTarget->position();
  for (const auto& s : waves->_spawnPoints) {
    for (const auto& t : waves->_targetPoints)
      EXPECT_TRUE(engine::NavMesh::HasCompletePath(s->transform().position(), t->transform().position())) << s->object().name();
    EXPECT_TRUE(engine::NavMesh::HasCompletePath(s->transform().position(), goal));
  }
  for (const auto& t : waves->_bossTargetPoints)
    EXPECT_TRUE(engine::NavMesh::HasCompletePath(waves->BossSpawnPoint->transform().position(), t->transform().position()));
  auto* runner = defence->GetComponentInChildren<game::RunGirlMainBase>(true);
  ASSERT_NE(runner, nullptr);
  ASSERT_EQ(runner->_spawnPoints.size(), 2u);
  for (const auto& s : runner->_spawnPoints) EXPECT_TRUE(engine::NavMesh::HasCompletePath(s->transform().position(), goal));

  // The zones call the controller.
  std::set<std::string> bound;
  for (auto* ring : defence->object().GetComponentsInChildren<game::BaseTriggerNew>(true))
    for (const engine::UiCall& c : ring->Triggered) bound.insert(c.message);
  for (const char* m : {"OnTriggeredCombatArea", "OnTriggeredKillSlider", "OnTriggeredClean", "OnTriggeredUpgrade"})
    EXPECT_TRUE(bound.count(m)) << m;

  // Every attacker template: on layer 22 with a bar, an aim point, its animator's parameters
  // and a corpse for its role.
  templates.insert("Prefabs/MainBase/Girl/RunGirlPair");
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    engine::SceneObject* root = (*run)->Instantiate(path, engine::Vec3(40, 0, 40), engine::math::Identity());
    ASSERT_NE(root, nullptr);
    game::MainSceneEnemy* e = root->GetComponentInChildren<game::MainSceneEnemy>(true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->object().layer(), 22);
    ASSERT_NE(e->object().GetComponent<engine::Collider>(), nullptr);
    EXPECT_FALSE(e->object().GetComponent<engine::Collider>()->isTrigger());
    EXPECT_NE(e->NavMesh.Get(), nullptr);
    EXPECT_NE(e->tran_HitPoint.Get(), nullptr);
    ASSERT_NE(e->transform().parent(), nullptr);
    EXPECT_NE(e->transform().parent()->object().GetComponentInChildren<game::HudUIMainEnemy>(true), nullptr);
    ASSERT_FALSE(e->lis_EnemyData.empty());
    EXPECT_LE(e->lis_EnemyData.size(), 3u);
    for (const auto& d : e->lis_EnemyData) {
      ASSERT_NE(d.an_main.Get(), nullptr);
      for (const char* p : {"Moving", "MoveSpeed", "MeleeAttack"}) EXPECT_TRUE(d.an_main->HasParameter(p)) << p;
    }
    EXPECT_TRUE((*run)->resources().Exists("Prefabs/AllItem/DeadEnemy/Dead_" + game::EnumName(e->roleType)));
    EXPECT_EQ(e->hitEffectDatas.size(), 4u);
    (*run)->Destroy(root);
  }

  // The girl and the pair: the girl's parent does not hold her chaser.
  for (const char* path : {"Prefabs/MainBase/Girl/MainSceneGril", "Prefabs/MainBase/Girl/RunGirlPair"}) {
    SCOPED_TRACE(path);
    engine::SceneObject* root = (*run)->Instantiate(path, engine::Vec3(40, 0, 40), engine::math::Identity());
    ASSERT_NE(root, nullptr);
    game::MainSceneGril* g = root->GetComponentInChildren<game::MainSceneGril>(true);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->transform().parent(), nullptr);
    EXPECT_EQ(g->transform().parent()->object().GetComponentInChildren<game::MainSceneEnemy>(true), nullptr);
    ASSERT_NE(g->mAnimator.Get(), nullptr);
    for (const char* p : {"f_speed", "t_win"}) EXPECT_TRUE(g->mAnimator->HasParameter(p)) << p;
    (*run)->Destroy(root);
  }

  // The chest: its opening ends in the event that pours it, its zone calls Triggered.
  engine::SceneObject* chest = (*run)->Instantiate("Prefabs/MainBase/MainSceneChestTrigger");
  ASSERT_NE(chest, nullptr);
  auto* trigger = chest->GetComponent<game::BaseTriggerNew>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(HasMessage(trigger->Triggered, "Triggered"));
  auto* anim = chest->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->HasState("Open"));
  EXPECT_TRUE(anim->HasState("Hide"));
  EXPECT_TRUE((*run)->resources().Exists("Effect/Prefabs/Enemy_Spawn_Hit_once"));
  EXPECT_EQ(run->log().Errors(), 0);
}

}  // namespace
