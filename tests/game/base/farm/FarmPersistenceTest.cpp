// What the farm keeps: after each step of a visit the stored record is what lives on the
// farm, a restart finds the same farm, and a process stopped right after any one commit of
// a visit leaves every slime, dropping and payout there exactly once.
#include "engine/core/Random.h"
#include "tests/game/base/farm/FarmFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace farm_test {
namespace {

using R = game::GameConstant::ResType;

// Draws that never let a slime's own timer drop (0..99 at the top is above every weight).
class NoTimerDrops : public engine::Random {
 public:
  int Range(int, int maxExclusive) override { return maxExclusive - 1; }
  float Value() override { return 0.5f; }
};

class FarmPersistenceTest : public FarmTest {
 protected:
  game::MergeSlime* OfLevel(int level, int skip = 0) {
    for (game::MergeSlime* s : Slimes())
      if (s->mergeLevel == level && skip-- == 0) return s;
    return nullptr;
  }
  // A first visit: the starters walk in and merge, the dropping is collected, a slime is
  // bought, and the farm is left.
  void PlayVisit() {
    Open([](engine::World& w) { w.SetRandom(std::make_unique<NoTimerDrops>()); });
    UntilSettled();
    ExpectRecordMatchesFarm();
    // By hand, as the lesson asks: only then may its dropping be collected.
    DragTo(OfLevel(1), OfLevel(1, 1)->transform().position());
    run->Step();
    ASSERT_EQ(Levels(), std::vector<int>{2});
    ExpectRecordMatchesFarm();
    for (game::SlimeShit* s : Droppings()) s->Collect();
    run->Step();
    ExpectRecordMatchesFarm();
    farm().currentBuySlimeLevel = 1;
    run->StepSeconds(0.2);
    farm().BuyNewSlime();
    run->StepSeconds(3);
    ExpectRecordMatchesFarm();
    Leave();
  }
};

TEST_F(FarmPersistenceTest, ARestartFindsTheSameFarm) {
  game::GameData::Instance().SetResourceByType(R::Diamond, 50);
  PlayVisit();
  Open();
  run->StepSeconds(0.2);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Droppings().empty());
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Coin), 10);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Diamond), 0);
  ExpectRecordMatchesFarm();
}

// What a store file holds of the farm.
struct Kept {
  std::vector<int> farm, droppings, pocket;
  int coins = 0, diamonds = 0;
};

Kept Read(const std::string& path) {
  auto store = engine::PrefsStore::OpenFile(path);
  Kept k;
  game::MergeGameData farm, pocket;
  if (farm.FromJson(store->GetString("MergeGameData"), game::JsonFlavour::Dict)) {
    k.farm = farm.slimeLevelList;
    k.droppings = farm.shitLevelList;
  }
  if (pocket.FromJson(store->GetString("MergeInPocket"), game::JsonFlavour::Plain)) k.pocket = pocket.slimeLevelList;
  k.coins = store->GetInt("RES_TYPECoin");
  k.diamonds = store->GetInt("RES_TYPEDiamond");
  return k;
}

TEST_F(FarmPersistenceTest, AProcessStoppedAfterAnyCommitOfAVisitKeepsEverythingExactlyOnce) {
  const std::string file = game.dataDir().File("prefs.sqlite");
  // Runs the visit in a child on a fresh file store, stopping it right after commit `stopAt`
  // (0: never); answers how many commits the child made.
  auto visit = [&](int stopAt) {
    std::filesystem::remove(file);
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    pid_t pid = fork();
    if (pid == 0) {
      game.UseFileStore();
      game.store().SetInt("RES_TYPEDiamond", 50);
      static int commits;
      commits = 0;
      game.store().SetCommitHook([stopAt] {
        if (++commits == stopAt) _exit(100);
      });
      game::GameData::ResetInstance();
      PlayVisit();
      _exit(commits > 99 ? 99 : commits);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const int total = visit(0);
  ASSERT_GT(total, 3);
  ASSERT_LT(total, 99);
  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE("stopped after commit " + std::to_string(n));
    ASSERT_EQ(visit(n), 100);
    const Kept k = Read(file);
    // Slimes: the two starters once given (as two 1s or one 2) and the one bought for 50
    // diamonds.
    int mass = 0, merged = 0;
    for (int l : k.farm) {
      mass += 1 << (l - 1);
      merged += l == 2;
    }
    for (int l : k.pocket) mass += 1 << (l - 1);
    const bool startersGiven = !k.farm.empty() || !k.pocket.empty();
    EXPECT_EQ(mass, (startersGiven ? 2 : 0) + (50 - k.diamonds) / 50)
        << ::testing::PrintToString(k.farm) << " + " << ::testing::PrintToString(k.pocket);
    EXPECT_TRUE(k.diamonds == 0 || k.diamonds == 50);
    // Payout: the merge's dropping is either lying there or paid, never both or neither.
    int lying = 0;
    for (int l : k.droppings) lying += l == 2 ? 10 : 1000;
    EXPECT_EQ(k.coins + lying, 10 * merged);
  }
  const Kept end = Read(file);
  EXPECT_EQ(Sorted(end.farm), (std::vector<int>{1, 2}));
  EXPECT_EQ(end.coins, 10);
}

}  // namespace
}  // namespace farm_test
