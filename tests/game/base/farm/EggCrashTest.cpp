// The eggs' actions played in a child process on a file store that stops right after each of
// its commits in turn, then the farm opened again on that file: after every stop the farm
// shows one of the states the player saw between two actions (never half an action), in
// order, and every one of those states is reached by some stop.
#include "game/ui/screens/skin/EggChangePanel.h"
#include "tests/game/base/farm/FarmFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace farm_test {
namespace {

using R = game::GameConstant::ResType;

// Egg draws always take the top row's last entry (level 19, 5100 s to hatch), and no slime's
// own timer ever drops; positions still scatter.
class TopDraws : public engine::Random {
 public:
  int Range(int, int maxExclusive) override { return maxExclusive - 1; }
};

constexpr double kLater = 100;  // seconds between putting the first egg into the nest and the rest

class EggCrashTest : public FarmTest {
 protected:
  std::string file() const { return game.dataDir().File("prefs.sqlite"); }

  // What the player can tell of the farm's eggs: each nest's egg (level, hatch moment to the
  // second, hatched), the nests bought, the slimes, the cards, and whether the free speed-up
  // is offered.
  std::string Seen() {
    std::ostringstream s;
    s << "nests " << game::GameData::Instance().GetMergeNestCount() << ":";
    for (int n = 1; n <= 8; ++n)
      if (game::SlimeNest* nest = Nest(n); nest && nest->hatchingEgg) {
        const game::SlimeEgg* e = nest->hatchingEgg.Get();
        s << " [" << n << " L" << e->eggLevel << " @" << e->bornTime / engine::DateTime::kTicksPerSecond
          << (e->IsHatched ? " hatched" : "") << "]";
      }
    s << "; slimes " << ::testing::PrintToString(Levels());
    s << "; cards " << game::GameData::Instance().GetResourceByType(R::Card);
    const std::vector<game::SlimeEgg*> eggs = Eggs();
    s << "; free " << (!eggs.empty() && eggs[0]->IsFreeSpeedUpDue() ? "due" : "taken");
    return s.str();
  }

  void OpenFarm() {
    Open([](engine::World& w) { w.SetRandom(std::make_unique<TopDraws>()); });
    run->StepSeconds(1.2);  // the laid eggs grown in
    UntilSettled();
  }
  void ClickShown(const engine::Ref<engine::Button>& left, const engine::Ref<engine::Button>& right) {
    Click(Shown(left) ? left : right);
  }
  game::SlimeEgg* PopUp(game::SlimeEgg* e) {
    if (!e->isOpenPop) {
      Press(e);
      run->StepSeconds(0.6);
    }
    return e;
  }

  // The visit: two eggs laid, one into nest 1, the other swapped in for it, a free speed-up,
  // nest 2 bought, a card speed-up, an advertisement's speed-up that hatches it, the tap, and
  // the slime's walk out. `seen` gets the state after each action.
  void PlayEggs(std::vector<std::string>* seen) {
    auto after = [&] {
      if (seen) seen->push_back(Seen());
    };
    OpenFarm();
    after();  // laid
    std::vector<game::SlimeEgg*> ground = GroundEggs();
    ASSERT_EQ(ground.size(), 2u);
    game::SlimeEgg* first = ground[0];
    game::SlimeEgg* second = ground[1];
    DragEggTo(first, Nest(1));
    ASSERT_TRUE(first->IsHatching);
    after();

    game.device().AdvanceSeconds(kLater);
    run->StepSeconds(1.1);
    DragEggTo(second, Nest(1));
    ASSERT_TRUE(farm().eggChangePanel->object().activeSelf());
    Click(farm().eggChangePanel->yesBtn);
    run->Step();
    ASSERT_EQ(Nest(1)->hatchingEgg.Get(), second);
    after();

    PopUp(second);
    ClickShown(second->freeSpeedUpBtn, second->freeSpeedUpRightBtn);
    run->StepSeconds(0.4);
    after();

    Press(Vec3(0, 0, 0));  // the egg's pop-up closed by a press on the farm
    run->StepSeconds(0.6);
    Press(Nest(2)->transform().position() + Vec3(0, 0.3f, 0));
    run->StepSeconds(0.6);
    engine::SceneObject* buy = world().Find("MergeControl/EggRoot/nest2/BuyPop/Panel/BuyBtn");
    ASSERT_NE(buy, nullptr);
    Click(*buy);
    run->StepSeconds(0.6);
    ASSERT_EQ(game::GameData::Instance().GetMergeNestCount(), 2);
    after();

    PopUp(second);
    ClickShown(second->cardSpeedUpBtn, second->cardSpeedUpRightBtn);
    run->StepSeconds(0.4);
    after();

    game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
    PopUp(second);
    ClickShown(second->speedUpBtn, second->speedUpRightBtn);
    for (const char* c : {"callback_didShowAdWithTag", "callback_didCompleteAdWithTag", "callback_didHideAdWithTag"})
      game.backend()->SendCallback(c, "EggSpeedUp");
    run->StepSeconds(0.4);
    ASSERT_TRUE(second->IsHatched);
    after();

    Press(second);
    run->Step();
    ASSERT_EQ(Levels(), std::vector<int>{19});
    after();
    UntilSettled();  // walked out
    after();
  }

  // Plays the visit in a child that stops right after commit `stopAt` (0: never); answers
  // the child's exit code and, when it ran to the end, how many commits it made.
  int Play(int stopAt, int* commitsMade = nullptr, std::vector<std::string>* seen = nullptr) {
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(file() + ext);
    const std::string out = file() + ".seen";
    pid_t pid = fork();
    if (pid == 0) {
      game.UseFileStore();
      TopLevel(20);
      game.store().SetInt("Process_FinishCollectEgg", 1);
      game.store().SetInt("RES_TYPECard", 46);
      static int commits;
      commits = 0;
      game.store().SetCommitHook([stopAt] {
        if (++commits == stopAt) _exit(100);
      });
      game::GameData::ResetInstance();
      std::vector<std::string> states;
      PlayEggs(&states);
      if (::testing::Test::HasFailure()) _exit(1);
      std::ofstream f(out);
      f << commits << "\n";
      for (const std::string& s : states) f << s << "\n";
      f.close();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (commitsMade || seen) {
      std::ifstream f(out);
      int n = 0;
      f >> n >> std::ws;
      if (commitsMade) *commitsMade = n;
      for (std::string line; std::getline(f, line);)
        if (seen && (seen->empty() || seen->back() != line)) seen->push_back(line);  // an action that writes nothing
    }
    if (WIFSIGNALED(status)) ADD_FAILURE() << "the child died of signal " << WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The farm opened afresh on the stopped child's file, as the next launch finds it.
  std::string Reopened() {
    const std::string out = file() + ".reopened";
    std::filesystem::remove(out);
    pid_t pid = fork();
    if (pid == 0) {
      game.UseFileStore();
      game::GameData::ResetInstance();
      game.device().AdvanceSeconds(kLater);
      OpenFarm();
      std::ofstream(out) << Seen() << "\n";
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream f(out);
    std::string line;
    std::getline(f, line);
    return line;
  }
};

TEST_F(EggCrashTest, StoppedAfterAnyCommitTheReopenedFarmShowsAStateThePlayerSaw) {
  int total = 0;
  std::vector<std::string> states;
  ASSERT_EQ(Play(0, &total, &states), 0);
  ASSERT_GT(total, 7);
  ASSERT_EQ(states.size(), 8u) << ::testing::PrintToString(states);
  std::vector<bool> reached(states.size(), false);
  size_t last = 0;
  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE("stopped after commit " + std::to_string(n));
    ASSERT_EQ(Play(n), 100);
    const std::string shown = Reopened();
    const auto it = std::find(states.begin(), states.end(), shown);
    ASSERT_NE(it, states.end()) << shown;
    const size_t at = static_cast<size_t>(it - states.begin());
    EXPECT_GE(at, last) << "went back to: " << shown;
    last = at;
    reached[at] = true;
  }
  for (size_t i = 0; i < states.size(); ++i) EXPECT_TRUE(reached[i]) << "never kept: " << states[i];
}

}  // namespace
}  // namespace farm_test
