// The farm on the main road, headless and played by touches: after stage 1 the hub sends a
// rescued slime to the farm, the lesson's two starters walk in beside it, the player merges
// by dragging, slides a finger over the droppings and goes home; the lesson is done, the
// pocket is empty, the coins are paid once and the rocket to stage 2 may launch. The farm's
// touches are also written out as an input script for the window.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/ColliderPointer.h"
#include "engine/core/SceneObject.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/PortalStage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

struct FarmHand {
  TestWorld& run;
  engine::Vec2 Screen(const engine::Vec3& p) {
    const engine::Vec3 s = engine::Camera::Main(run.world())->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  void Touch(engine::InputCommand c) {
    run->Service<engine::Input>().Queue(c);
    run.Step();
  }
  std::vector<game::MergeSlime*> Slimes() {
    std::vector<game::MergeSlime*> out;
    if (game::MergeControl* f = game::MergeControl::Find())
      for (const auto& r : f->mergeSlimeLists)
        if (game::MergeSlime* s = r.Get(); s && !s->destroyed()) out.push_back(s);
    return out;
  }
  // Drags one slime of `level` onto another of that level; false when there are not two.
  bool MergeTwo(int level) {
    game::MergeSlime *a = nullptr, *b = nullptr;
    for (game::MergeSlime* s : Slimes())
      if (s->mergeLevel == level && s->CanMerge) (a ? b : a) = (a ? (b ? b : s) : s);
    if (!a || !b) return false;
    const engine::Vec2 from = Screen(a->transform().position() + engine::Vec3(0, 0.3f, 0));
    Touch(engine::InputCommand::Down(0, from));
    for (int i = 1; i <= 6; ++i) {
      const engine::Vec2 to = Screen(b->transform().position());
      Touch(engine::InputCommand::Move(0, from + (to - from) * (i / 6.f)));
    }
    Touch(engine::InputCommand::Up(0, Screen(b->transform().position())));
    run.Step();
    return true;
  }
  // A finger slid over every dropping lying on the farm, once no slime stands on one (a
  // merged slime stands on its own dropping until it wanders off).
  void SweepDroppings() {
    std::vector<engine::Vec3> at;
    auto uncovered = [&] {
      at.clear();
      for (const auto& r : game::MergeControl::Find()->slimeShitList)
        if (game::SlimeShit* s = r.Get()) {
          at.push_back(s->transform().position() + engine::Vec3(0, 0.1f, 0));
          if (run->Service<engine::ColliderPointer>().ObjectUnder(Screen(at.back())) != &s->object()) return false;
        }
      return true;
    };
    ASSERT_TRUE(run.StepUntil(uncovered, 60 * 10));
    if (at.empty()) return;
    Touch(engine::InputCommand::Down(0, Screen(at.front())));
    for (const engine::Vec3& p : at) Touch(engine::InputCommand::Move(0, Screen(p)));
    Touch(engine::InputCommand::Up(0, Screen(at.back())));
  }
  bool Settled() {
    game::MergeControl* f = game::MergeControl::Find();
    if (!f || !f->CanMerge || f->needUpdate) return false;
    for (game::MergeSlime* s : Slimes())
      if (!s->CanMerge) return false;
    return true;
  }
  // The whole visit: merge what pairs, collect, and the touches of it.
  void Play() {
    ASSERT_TRUE(run.StepUntil([&] { return Settled(); }, 60 * 20));
    while (MergeTwo(1) || MergeTwo(2) || MergeTwo(3)) {
      ASSERT_TRUE(run.StepUntil([&] { return Settled(); }, 60 * 10));
    }
    run.StepSeconds(0.5);
    SweepDroppings();

    run.StepSeconds(1.5);  // the pieces fly to the display slime
  }
};

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }

TEST(FarmRoad, AfterStageOneTheFarmLessonMergesCollectsPaysOnceAndOpensTheRocket) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  engine::PrefsStore& store = game.store();
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    store.SetInt(k, 1);
  store.SetInt("StageLevel", 2);
  // The hub sent the rescued slime it brought home from stage 1.
  game::MergeGameData pocket;
  pocket.DataKey = "MergeInPocket";
  pocket.slimeLevelList = {1};
  pocket.SaveData();
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Active(*run) == "Mainbase" && !game::LoadingScene::Loading(); }, 60 * 20));
  const int coins = game::GameData::Instance().GetResourceByType(game::ResType::Coin);

  // What the farm building's train button does.
  game::LoadingScene::GotoScene("MergeScene", "LoadingScene");
  ASSERT_TRUE(run->StepUntil([&] { return Active(*run) == "MergeScene" && !game::LoadingScene::Loading(); }, 60 * 20));
  FarmHand hand{*run};
  hand.Play();
  // 1 + 1 + 1 (the rescued one and the starters): one merge to 2; its dropping is 10 coins.
  std::vector<int> levels;
  for (game::MergeSlime* s : hand.Slimes()) levels.push_back(s->mergeLevel);
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<int>{1, 2}));
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishLearnMerge));
  EXPECT_TRUE(game::GameData::Instance().GetMergeInPocketData().slimeLevelList.empty());
  const int paid = game::GameData::Instance().GetResourceByType(game::ResType::Coin) - coins;
  EXPECT_GE(paid, 10);

  // The new level's popup came up after the merge: taken, then home.
  testing_support::UiDriver ui(*run);
  ASSERT_NE((*run)->Find("NewSkinPanel/Canvas/Bg/getBtn"), nullptr);
  ui.Click("NewSkinPanel/Canvas/Bg/getBtn");
  run->StepSeconds(1);
  ui.Click("MergeUI/Canvas/HomeBtn");
  ASSERT_TRUE(run->StepUntil([&] { return Active(*run) == "Mainbase" && !game::LoadingScene::Loading(); }, 60 * 20));
  run->StepSeconds(2);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin) - coins, paid) << "paid once";
  EXPECT_TRUE(game::DataManager::LoadData<game::MergeGameData>("MergeInPocket").slimeLevelList.empty());
  EXPECT_TRUE(game::PortalStage::CanLaunch());
  EXPECT_TRUE(store.HasKey("LastMakeShitTime"));
}

// A first visit to the farm opened on its own, as `gooler --scene MergeScene --input FILE`
// replays it in the window (GOOLER_FARM_SCRIPT names the file to write).
TEST(FarmRoad, AFirstVisitPlayedByTouchesMakesAReplayableScript) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  testing_support::InputRecorder touches(run->world());
  run->LoadScene("MergeScene");
  FarmHand hand{*run};
  hand.Play();
  std::vector<int> levels;
  for (game::MergeSlime* s : hand.Slimes()) levels.push_back(s->mergeLevel);
  EXPECT_EQ(levels, std::vector<int>{2});
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin), 10);
  if (const char* out = std::getenv("GOOLER_FARM_SCRIPT")) touches.Save(out);
  EXPECT_GT(touches.size(), 6u);
}

}  // namespace
