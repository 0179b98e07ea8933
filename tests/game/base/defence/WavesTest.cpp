// The attacker waves: the batch rules, a batch walked in and killed, the boss and its chest,
// what a restart brings back, and the running girls.
#include "tests/game/base/defence/DefenceWorld.h"

#include "game/base/defence/MainSceneSpawnPoint.h"

namespace defence_test {
namespace {

using game::EnemyMainBase;
using game::ResType;

TEST(BatchRules, StrengthLimitsCoinsChestsAndAdvance) {
  struct Case {
    int b;
    int health, boss, limit;
  } cases[] = {{1, 9, 187, 12}, {10, 78, 1560, 30}, {20, 225, 4510, 50}, {200, 15705, 314110, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    EXPECT_EQ(static_cast<int>(EnemyMainBase::Strength(c.b)), c.health);
    EXPECT_EQ(static_cast<int>(20 * EnemyMainBase::Strength(c.b)), c.boss);
    EXPECT_EQ(EnemyMainBase::LimitFor(c.b), c.limit);
  }
  EXPECT_FLOAT_EQ(EnemyMainBase::CoinPerKill(1), 0.455f);
  EXPECT_EQ(EnemyMainBase::ChestCoins(1), 250);
  EXPECT_EQ(EnemyMainBase::ChestDiamonds(1), 55);
  EXPECT_EQ(EnemyMainBase::ChestCoins(10), 700);
  EXPECT_EQ(EnemyMainBase::ChestDiamonds(10), 100);
  // Campaign level 1 holds the city at batch 7; the top is 200.
  EXPECT_EQ(EnemyMainBase::NextBatch(6, 1), 7);
  EXPECT_EQ(EnemyMainBase::NextBatch(7, 1), 7);
  EXPECT_EQ(EnemyMainBase::NextBatch(200, 420), 200);
}

TEST(BatchRules, EntryOfEachBatch) {
  // Five entries: 0, 1, 2 once, then 3 and 4 in turn. Fewer than four: the last repeats.
  const int five[] = {0, 1, 2, 3, 4, 3, 4};
  for (int b = 1; b <= 7; ++b) EXPECT_EQ(EnemyMainBase::BatchIndex(b, 5), five[b - 1]) << b;
  EXPECT_EQ(EnemyMainBase::BatchIndex(200, 8), 3 + (196 % 5));
  EXPECT_EQ(EnemyMainBase::BatchIndex(9, 3), 2);
  EXPECT_EQ(EnemyMainBase::BatchIndex(2, 1), 0);
  EXPECT_EQ(EnemyMainBase::BatchIndex(1, 0), -1);
}

TEST_F(DefenceTest, SpawnPointsInTurn) {
  run = game.NewRun();
  std::vector<engine::Ref<game::MainSceneSpawnPoint>> points;
  for (const char* n : {"A", "B", "C"}) points.emplace_back((*run)->CreateObject(n)->AddComponent<game::MainSceneSpawnPoint>());
  auto take = [&](game::SpawnPointLoopType t, int count) {
    std::vector<engine::Ref<game::MainSceneSpawnPoint>> list = points;
    int index = 0;
    std::string out;
    for (int i = 0; i < count; ++i) out += game::TakeSpawnPoint(list, t, index)->object().name();
    return out;
  };
  EXPECT_EQ(take(game::SpawnPointLoopType::Yoyo, 8), "ABCCBAAB");
  EXPECT_EQ(take(game::SpawnPointLoopType::Loop, 5), "ABCAB");
  EXPECT_EQ(take(static_cast<game::SpawnPointLoopType>(7), 4), "ABCA");
}

TEST_F(DefenceWorldTest, ABatchWalksInDiesAndItsBossDropsTheChest) {
  OpenDefence();
  ASSERT_NE(waves, nullptr);
  EXPECT_EQ(waves->BatchSize(), 8);
  run->StepSeconds(2.9);
  EXPECT_TRUE(Alive().empty());  // the first round comes at 3 s
  ASSERT_TRUE(UntilAlive(8));
  run->StepSeconds(3);
  EXPECT_EQ(waves->_totalSpawnCount, 8);  // never more than the batch
  for (game::MainSceneEnemy* e : Alive()) {
    EXPECT_EQ(e->MaxHp, 9);
    EXPECT_TRUE(e->b_CanMove || !e->NavMesh->isStopped());
  }
  // They walk towards the city.
  const float startX = Alive()[0]->transform().position().x;
  run->StepSeconds(1);
  EXPECT_LT(Alive()[0]->transform().position().x, startX);

  for (game::MainSceneEnemy* e : Alive()) Kill(e);
  EXPECT_EQ(Stored(EnemyMainBase::kKillEnemyCount), 8);
  game::MainSceneEnemy* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->MaxHp, 187);
  EXPECT_EQ(boss->Hp, 187);
  // 8 kills at 0.455: 3 coins, counted as lying.
  EXPECT_EQ(defence->CoinNumber(), 3);
  // The towers' list holds the boss and no dead attacker (a girl's chaser may run too).
  bool bossListed = false;
  for (const auto& r : defence->lis_enemyMainScenes) {
    ASSERT_NE(r.Get(), nullptr);
    EXPECT_FALSE(r->b_die);
    bossListed |= r.Get() == boss;
  }
  EXPECT_TRUE(bossListed);

  const engine::Vec3 at = boss->transform().position();
  Kill(boss);
  EXPECT_EQ(Stored(EnemyMainBase::kBatch), 2);
  EXPECT_EQ(Stored(EnemyMainBase::kKillEnemyCount), 0);
  EXPECT_FLOAT_EQ(game.store().GetFloat(EnemyMainBase::kBatchBossHpP), 1);  // not the 0 of the last hit
  EXPECT_EQ(Stored(EnemyMainBase::kCreateCheatLevel, -1), 1);
  auto chests = Chests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->Coin, 250);
  EXPECT_EQ(chests[0]->Diamond, 55);
  EXPECT_LT(glm::length(chests[0]->transform().position() - at), 1.01f);  // where the last hit pushed it
  EXPECT_EQ(waves->BatchSize(), 10);
}

TEST_F(DefenceWorldTest, ARestartContinuesTheBatchTheBossAndTheChest) {
  // Three killed, then the hub closes: the rest of the batch comes again, no more.
  OpenDefence();
  ASSERT_TRUE(UntilAlive(3));
  for (int i = 0; i < 3; ++i) Kill(Alive()[0]);
  OpenDefence();
  EXPECT_EQ(waves->i_KillEnemyCount, 3);
  ASSERT_TRUE(UntilAlive(5));
  run->StepSeconds(3);
  EXPECT_EQ(waves->_totalSpawnCount, 5);
  EXPECT_EQ(Boss(), nullptr);

  // The boss hit down to 40 % comes back at once at 40 %.
  game.store().SetInt(EnemyMainBase::kKillEnemyCount, 8);
  game.store().SetFloat(EnemyMainBase::kBatchBossHpP, 1);
  OpenDefence();
  game::MainSceneEnemy* boss = Boss();
  ASSERT_NE(boss, nullptr);
  game::HitBoxData hit;
  hit.dmg = 112;
  boss->TakeDamage(hit, game::GradesType::TowerB, 1);
  const float share = game.store().GetFloat(EnemyMainBase::kBatchBossHpP);
  EXPECT_NEAR(share, 75.f / 187.f, 1e-6);
  OpenDefence();
  ASSERT_NE(Boss(), nullptr);
  EXPECT_EQ(Boss()->Hp, static_cast<int>(187.f * share));

  // A stored share the store cannot mean brings the boss back whole.
  for (float bad : {0.f, -1.f, 3.f}) {
    game.store().SetFloat(EnemyMainBase::kBatchBossHpP, bad);
    OpenDefence();
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Boss()->Hp, 187) << bad;
  }

  // The boss killed, the chest left closed: it lies at the drop point next time.
  Kill(Boss());
  OpenDefence();
  auto chests = Chests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->Coin, 250);
  EXPECT_LT(glm::length(chests[0]->transform().position() - drop->transform().position()), 0.01f);
}

TEST_F(DefenceWorldTest, TwoClosedChestsEachPayOnce) {
  OpenDefence();
  game.store().SetInt(EnemyMainBase::kKillEnemyCount, 8);
  OpenDefence();
  Kill(Boss());  // chest of batch 1
  game.store().SetInt(EnemyMainBase::kKillEnemyCount, 10);
  OpenDefence();  // the first chest comes back at the drop point
  ASSERT_EQ(Chests().size(), 1u);
  game::MainSceneChestTrigger* older = Chests()[0];
  Kill(Boss());  // chest of batch 2: the older one is counted now
  EXPECT_EQ(Stored(EnemyMainBase::kCreateCheatLevel, -1), 2);
  EXPECT_EQ(defence->CoinNumber(), 250);
  EXPECT_EQ(defence->DiamondNumber(), 55);
  ASSERT_EQ(Chests().size(), 2u);

  // The older one opened first: it pours what was counted and leaves the newer one stored.
  older->Triggered();
  older->ChestOpened();
  run->StepSeconds(1.5);
  EXPECT_EQ(Stored(EnemyMainBase::kCreateCheatLevel, -1), 2);
  EXPECT_EQ(defence->CoinNumber(), 250);
  EXPECT_EQ(Sum(ResType::Coin), 250);
  game::MainSceneChestTrigger* newer = Chests()[0];
  newer->Triggered();
  newer->ChestOpened();
  run->StepSeconds(1.5);
  EXPECT_EQ(Stored(EnemyMainBase::kCreateCheatLevel, -1), -1);
  EXPECT_EQ(defence->CoinNumber(), 250 + 300);
  EXPECT_EQ(Sum(ResType::Coin), 550);
  EXPECT_EQ(Sum(ResType::Diamond), 55 + 60);
}

TEST_F(DefenceWorldTest, GirlsRunOnlyWhileATowerHoldsRoundsAndDropOneCard) {
  OpenDefence();
  run->StepSeconds(15);
  EXPECT_TRUE(waves->mainSceneGrils.empty());
  EXPECT_EQ(waves->i_GirlCount, 0);

  game.store().SetInt("TowerAmmoTowerA", 5);  // the tower's live count is its stored one
  OpenDefence(1, [](engine::SceneObject& root) { WithTower(root, 5); });
  ASSERT_TRUE(waves->AnyTowerHoldsAmmo());
  ASSERT_TRUE(run->StepUntil([&] { return !waves->mainSceneGrils.empty(); }, 60 * 10));
  game::MainSceneGril* girl = waves->mainSceneGrils[0].Get();
  ASSERT_TRUE(run->StepUntil([&] { return waves->i_GirlCount >= 1; }, 60 * 60));
  EXPECT_EQ(Stored(EnemyMainBase::kCreateGirlCount), waves->i_GirlCount);
  EXPECT_NE(Stored(EnemyMainBase::kMainSceneDay, -1), -1);  // the count belongs to today
  (void)girl;
  EXPECT_GE(defence->CardNumber(), 1);
  EXPECT_EQ(Sum(ResType::Card), defence->CardNumber());
}

}  // namespace
}  // namespace defence_test
