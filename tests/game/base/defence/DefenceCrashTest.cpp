// The defence played in a child process on a file store that stops right after each of its
// commits in turn: batch, kill count and chest always agree, and the coins the batch earned
// are credited or counted as lying, exactly once.
#include "tests/game/base/defence/DefenceWorld.h"

#include "game/data/save/GameData.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace defence_test {
namespace {

using game::EnemyMainBase;

class DefenceCrashTest : public DefenceWorldTest {
 protected:
  // Batch 1 killed as it comes, its boss, the chest opened and every piece picked up.
  void Play() {
    OpenDefence();
    while (!Boss()) {
      run->Step();
      for (game::MainSceneEnemy* e : Alive())
        if (!e->b_Boss) Kill(e);
      if ((*run)->time().frameCount() > 60 * 60) return;
    }
    Kill(Boss());
    for (game::MainSceneChestTrigger* c : Chests()) c->Triggered();
    run->StepSeconds(2.5);
    for (game::LootRes* r : Lying()) r->LootItem();
    run->Step();
  }
  // Coins thrown for the first k kills of batch 1.
  static int KillCoins(int k) {
    float add = 0;
    int coins = 0;
    for (int i = 0; i < k; ++i) {
      add += EnemyMainBase::CoinPerKill(1);
      const int whole = static_cast<int>(std::floor(add));
      add -= static_cast<float>(whole);
      coins += whole;
    }
    return coins;
  }
};

TEST_F(DefenceCrashTest, StoppedAfterAnyCommitTheBatchAndTheCoinsAgree) {
  const std::string file = game.dataDir().File("prefs.sqlite");
  auto play = [&](int stopAt) {
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(file + ext);
    pid_t pid = fork();
    if (pid == 0) {
      game.UseFileStore();
      static int commits;
      commits = 0;
      game.store().SetCommitHook([stopAt] {
        if (++commits == stopAt) _exit(100);
      });
      game::GameData::ResetInstance();
      Play();
      std::ofstream(file + ".commits") << commits;
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(play(0), 0);
  int total = 0;
  std::ifstream(file + ".commits") >> total;
  ASSERT_GT(total, 5);
  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE("stopped after commit " + std::to_string(n));
    ASSERT_EQ(play(n), 100);
    auto store = engine::PrefsStore::OpenFile(file);
    const int batch = store->GetInt(EnemyMainBase::kBatch, 1);
    const int k = store->GetInt(EnemyMainBase::kKillEnemyCount, 0);
    const int chest = store->GetInt(EnemyMainBase::kCreateCheatLevel, -1);
    const int credited = store->GetInt("RES_TYPECoin", 0);
    const int lying = store->GetInt("MainEnemy_CoinNumber", 0);
    int earned = 0;
    if (batch == 1) {
      EXPECT_EQ(chest, -1);
      EXPECT_LE(k, 8);
      earned = KillCoins(k);
    } else {
      ASSERT_EQ(batch, 2);
      EXPECT_EQ(k, 0);
      EXPECT_TRUE(chest == 1 || chest == -1) << chest;
      earned = KillCoins(8) + (chest == -1 ? EnemyMainBase::ChestCoins(1) : 0);
    }
    EXPECT_EQ(credited + lying, earned) << "credited " << credited << ", lying " << lying;
  }
  auto end = engine::PrefsStore::OpenFile(file);
  EXPECT_EQ(end->GetInt(EnemyMainBase::kBatch, 1), 2);
  EXPECT_EQ(end->GetInt("RES_TYPECoin", 0), KillCoins(8) + EnemyMainBase::ChestCoins(1));
  EXPECT_EQ(end->GetInt("MainEnemy_CoinNumber", 0), 0);
}

}  // namespace
}  // namespace defence_test
