// Spawners in play. The demo part: the player steers the hero into the wave's zone, enemies
// appear after their effects, wake and chase; shots through their colliders kill them until
// the follow-up wave is done; the boss zone's tank falls, the quota clears the part and every
// spawner stops. A gate-stage boss part: with only the boss left a support enemy comes, the
// hero swallows it, and none comes while it steers the body.
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/enemies/spawners/EnemySpawn.h"
#include "game/enemies/spawners/SpawnPoint.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/StickDriver.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::EnemyBase;
using game::EnemyNewSpawner;
using State = game::EnemyBase::EnemyState;

EnemyNewSpawner* SpawnerNamed(engine::World& w, const std::string& name) {
  for (EnemyNewSpawner* s : w.FindObjectsOfType<EnemyNewSpawner>(true))
    if (s->object().name() == name) return s;
  return nullptr;
}

// A shot at every awake enemy, found through its collider as a bullet finds it.
int ShootAwakeEnemies(game::EnemyContainer& c) {
  int shots = 0;
  const auto alive = c.aliveEnemyList;
  for (const auto& ref : alive) {
    EnemyBase* e = ref.Get();
    if (!e || !e->IsActive() || e->IsDead()) continue;
    for (engine::Collider* col : engine::Physics::OverlapSphere(e->transform().position() + Vec3(0, 0.5f, 0), 1.0f,
                                                                engine::Layers::Bit(engine::Layers::kEnemy))) {
      if (auto* hit = col->object().GetComponentInParent<EnemyBase>(); hit == e) {
        game::HitBoxData h;
        h.dmg = 100000;
        h.damageType = game::DamageType::Bullet;
        h.direction = {0, 0, 1};
        e->TakeDamage(h);
        ++shots;
        break;
      }
    }
  }
  return shots;
}

TEST(SpawnerScenario, TheHeroWalksIntoTheWavesAndTheQuotaClearsThePart) {
  testing_support::GameHarness game;
  auto tw = game.NewRun();
  tw->LoadScene("SpawnerDemo");
  engine::World& w = tw->world();
  w.Service<engine::Input>().SetMultiTouchEnabled(true);
  tw->Step();
  auto* stick = game::JoystickControl::Instance();
  auto* players = game::PlayerContainer::Instance();
  auto* container = w.FindObjectOfType<game::EnemyContainer>();
  EnemyNewSpawner* wave = SpawnerNamed(w, "Spawner");
  EnemyNewSpawner* followUp = SpawnerNamed(w, "ByCountWave");
  EnemyNewSpawner* boss = SpawnerNamed(w, "BossSpawner");
  ASSERT_TRUE(stick && players && container && wave && followUp && boss);
  players->IsPlayerDebug = true;  // the hero keeps its health through the fight
  testing_support::StickDriver driver(*tw, *stick);

  driver.Hold({0, 80});
  ASSERT_TRUE(tw->StepUntil([&] { return wave->IsActive; }, 60 * 10));
  driver.LetGo();
  EXPECT_FALSE(wave->object().FindChild("Trigger")->activeSelf());

  // The first enemy: switched off with its effect, awake a second later, then after the hero.
  ASSERT_TRUE(tw->StepUntil([&] { return wave->_totalSpawnCount == 1; }, 60 * 3));
  EnemyBase* first = container->aliveEnemyList.back().Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->object().activeSelf());
  tw->StepSeconds(0.9);
  EXPECT_FALSE(first->IsActive());
  tw->StepSeconds(0.15);
  EXPECT_TRUE(first->IsActive());
  EXPECT_TRUE(tw->StepUntil([&] { return first->CurrentState() == State::HavingTarget; }, 60 * 3));

  // Shoot whatever wakes until the follow-up wave has made its four and lost them.
  int shots = 0;
  ASSERT_TRUE(tw->StepUntil([&] {
    shots += ShootAwakeEnemies(*container);
    return followUp->_totalSpawnCount == 4 && !followUp->IsActive;
  }, 60 * 30));
  EXPECT_FALSE(wave->IsActive);
  EXPECT_GE(wave->_totalSpawnCount, 5);
  EXPECT_FALSE(container->IsClear());

  // On to the boss zone; its tank falls and the quota clears the part.
  driver.Hold({0, 80});
  ASSERT_TRUE(tw->StepUntil([&] { return boss->IsActive; }, 60 * 15));
  driver.LetGo();
  ASSERT_TRUE(tw->StepUntil([&] {
    shots += ShootAwakeEnemies(*container);
    return container->IsClear();
  }, 60 * 10)) << "kills " << container->KillEnemyCount() << " wave " << wave->_totalSpawnCount << " boss "
                << boss->_totalSpawnCount << " alive " << container->aliveEnemyList.size() << " shots " << shots;
  EXPECT_EQ(container->KillEnemyCount(), container->needKillEnemyCount);
  EXPECT_EQ(shots, container->needKillEnemyCount);
  tw->Step();
  for (EnemyNewSpawner* s : {wave, followUp, boss}) EXPECT_FALSE(s->IsActive) << s->object().name();
}

TEST(SpawnerScenario, SupportEnemiesComeToABossPartAndStopWhileTheHeroSteersOne) {
  testing_support::SwallowStage s({.scene = "GameSceneReal", .state = game::GameState::Prepare});
  engine::World& w = s.engineWorld();
  engine::SceneObject* go = w.Instantiate("Prefabs/AllItem/Spawner/EnemySpawn", &s.container->transform());
  ASSERT_NE(go, nullptr);
  go->transform().SetPosition({0, 0, 0});
  auto* spawn = go->GetComponent<game::EnemySpawn>();
  for (auto& p : spawn->spawnPoints) p->radius = 0.5f;
  s.container->_enemySpawn = spawn;
  s.stageControl->hasConfig = true;
  s.stageControl->supportEnemys = {{"Prefabs/AllItem/Enemy/Enemy_Soldier"}};
  s.AddEnemy({.position = {0, 0, 40}, .hp = 100000, .isBoss = true});
  s.Activate();
  s.Step();

  // Only the boss: the first support enemy 1.5 s in, 1 s after its effect.
  auto supports = [&] { return static_cast<int>(s.container->aliveEnemyList.size()) - 1; };
  s.StepSeconds(2.4);
  EXPECT_EQ(supports(), 0);
  s.StepSeconds(0.2);
  ASSERT_EQ(supports(), 1);
  EnemyBase* support = s.container->aliveEnemyList.back().Get();
  EXPECT_EQ(support->CurrentLevel(), 1);
  // While it lives no other comes.
  s.StepSeconds(2);
  EXPECT_EQ(supports(), 1);

  // The hero swallows it and steers the body: no support enemy while it does.
  const Vec3 from = s.hero->transform().position(), to = support->transform().position();
  Vec2 d(to.x - from.x, to.z - from.z);
  s.stick().Hold(d / glm::length(d) * 80.f);
  s.StepSeconds(0.5);
  s.stick().LetGo();
  ASSERT_TRUE(s.world().StepUntil([&] { return s.Slave() != nullptr; }, 60 * 3));
  EXPECT_EQ(supports(), 0);
  s.StepSeconds(4);
  EXPECT_EQ(supports(), 0);
  EXPECT_FALSE(spawn->HasPendingSupport());
}

}  // namespace
