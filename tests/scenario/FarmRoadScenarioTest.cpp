// The farm on the main road, headless and played by touches: after stage 1 the hub sends a
// rescued slime to the farm, the lesson's two starters walk in beside it, the player merges
// by dragging, slides a finger over the droppings and goes home; the lesson is done, the
// pocket is empty, the coins are paid once and the rocket to stage 2 may launch. The farm's
// touches are also written out as an input script for the window.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColliderPointer.h"
#include "engine/ui/Text.h"
#include "engine/core/SceneObject.h"
#include "game/base/HostageSlime.h"
#include "game/base/TriggerUI.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeSweep.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/base/farm/SlimeNest.h"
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
#include "tests/support/base/HubWalker.h"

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

bool Arrived(TestWorld& run, const std::string& scene) { return Active(run) == scene && !game::LoadingScene::Loading(); }

// The scene path of an object, for the widget driver.
std::string PathOf(const engine::SceneObject* o) {
  std::string path;
  for (const engine::Transform* t = &o->transform(); t; t = t->parent()) path = t->object().name() + (path.empty() ? "" : "/" + path);
  return path;
}

engine::Vec3 At(TestWorld& run, const char* path) {
  engine::SceneObject* o = run->Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? o->transform().position() : engine::Vec3(0);
}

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

// The farm's stretch of the main road: from the hub through the farm gate (the rescued slime
// goes into the pocket), the farm building opened for free and entered, the lesson's touch,
// drag and collect hints in turn, and home again.
TEST(FarmRoad, FromTheHubThroughTheFarmGateTheLessonTeachesMergingAndCollectingAndLeadsHome) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  engine::PrefsStore& store = game.store();
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    store.SetInt(k, 1);
  store.SetInt("StageLevel", 2);
  store.SetString(game::PlayerContainer::kHostageLevelKey, "1,");  // the slime rescued in stage 1
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));

  ASSERT_NE(game::PlayerContainer::Instance(), nullptr);
  auto rescued = [] {
    int n = 0;
    for (const auto& f : game::PlayerContainer::Instance()->m_followItems) n += dynamic_cast<game::HostageSlime*>(f.Get()) != nullptr;
    return n;
  };
  ASSERT_EQ(rescued(), 1) << "the rescued slime follows";
  ASSERT_TRUE(walk.To(At(*run, "FarmGate/Ring"), 0.4f, 30));
  ASSERT_TRUE(run->StepUntil([&] { return rescued() == 0; }, 60 * 5));
  EXPECT_EQ(game::DataManager::LoadData<game::MergeGameData>("MergeInPocket").slimeLevelList, std::vector<int>{1})
      << "the gate sends the follower to the farm";

  testing_support::UiDriver ui(*run);
  game::TriggerUI* popup = game::TriggerUI::Find(run->world());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(walk.To(At(*run, "MainBase/Buildings/Merge/Locked/Ring"), 0.4f, 30));
  ASSERT_TRUE(run->StepUntil([&] { return popup->isShow; }, 60 * 5));
  run->StepSeconds(0.6);
  // The popup's buttons: pressed on the widgets when the hub has them, else through their
  // handlers.
  auto press = [&](const engine::Ref<engine::Button>& b, void (game::TriggerUI::*handler)()) {
    if (b) ui.Click(PathOf(&b->object()));
    else (popup->*handler)();
  };
  press(popup->buyBtn, &game::TriggerUI::OnBuyClick);
  run->StepSeconds(0.6);
  ASSERT_EQ(game::GameData::Instance().GetGameStatus(game::GameType::Merge), game::GameStatus::Unlocked);
  press(popup->trainBtn, &game::TriggerUI::OnTrainClick);
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "MergeScene"); }, 60 * 20));

  FarmHand hand{*run};
  ASSERT_TRUE(run->StepUntil([&] { return hand.Settled(); }, 60 * 20));
  ASSERT_EQ(hand.Slimes().size(), 3u);
  game::MergeGuide* guide = game::MergeControl::Find()->mergeGuide.Get();
  ASSERT_TRUE(guide && guide->IsGuide);
  EXPECT_TRUE(guide->touchGuideGo->activeSelf());
  // Picked up: the drag hint.
  game::MergeSlime* first = hand.Slimes()[0];
  const engine::Vec2 at = hand.Screen(first->transform().position() + engine::Vec3(0, 0.3f, 0));
  hand.Touch(engine::InputCommand::Down(0, at));
  EXPECT_TRUE(guide->dragGuideGo->activeSelf());
  EXPECT_FALSE(guide->touchGuideGo->activeSelf());
  // Put down on an empty corner: the touch hint again.
  const engine::Vec2 corner = hand.Screen(engine::Vec3(-3.5f, 0, 3.5f));
  for (int i = 1; i <= 4; ++i) hand.Touch(engine::InputCommand::Move(0, at + (corner - at) * (i / 4.f)));
  hand.Touch(engine::InputCommand::Up(0, corner));
  EXPECT_TRUE(guide->touchGuideGo->activeSelf()) << "put down: touch again";
  ASSERT_EQ(hand.Slimes().size(), 3u);
  run->StepSeconds(0.5);
  ASSERT_TRUE(hand.MergeTwo(1));
  EXPECT_TRUE(guide->collectGuideGo->activeSelf());
  run->StepSeconds(0.5);
  hand.SweepDroppings();
  EXPECT_FALSE(guide->IsGuide);
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishCollectPoop));
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishLearnMerge));

  run->StepSeconds(1.5);
  if (ui.Exists("NewSkinPanel/Canvas/Bg/getBtn") && (*run)->Find("NewSkinPanel/Canvas/Bg/getBtn")->activeInHierarchy())
    ui.Click("NewSkinPanel/Canvas/Bg/getBtn");
  run->StepSeconds(1);
  ui.Click("MergeUI/Canvas/HomeBtn");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  EXPECT_TRUE(game::PortalStage::CanLaunch()) << "the lesson done, the rocket may launch";
}

// A farm at top level 4 played by touches: the egg lesson's egg goes into nest 1, the
// trusted clock passes its moment, a tap lets the slime out; from top level 5 the sweeper
// collects and equal slimes merge by themselves.
TEST(FarmRoad, TheFirstEggHatchesInNestOneAndFromTopLevelFiveTheFarmWorksAlone) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearnMerge, 1);
  game.store().SetInt("MergeTopLevel", 4);
  game::MergeGameData farm;
  farm.DataKey = "MergeGameData";
  farm.slimeLevelList = {4};
  farm.SaveDataWithDict();
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("MergeScene");
  run->StepSeconds(1.5);
  FarmHand hand{*run};
  game::MergeControl* control = game::MergeControl::Find();
  ASSERT_TRUE(control->mergeGuide->IsGuide) << "the egg lesson";
  auto* nest = (*run)->Find("MergeControl/EggRoot/nest1")->GetComponent<game::SlimeNest>();
  game::SlimeEgg* egg = control->eggRootGo->GetComponentInChildren<game::SlimeEgg>();
  ASSERT_TRUE(egg && egg->CanDrag);
  EXPECT_EQ(egg->eggLevel, 4);
  const engine::Vec2 from = hand.Screen(egg->transform().position() + engine::Vec3(0, 0.45f, 0));
  const engine::Vec2 to = hand.Screen(nest->transform().position());
  hand.Touch(engine::InputCommand::Down(0, from));
  for (int i = 1; i <= 6; ++i) hand.Touch(engine::InputCommand::Move(0, from + (to - from) * (i / 6.f)));
  hand.Touch(engine::InputCommand::Up(0, to));
  ASSERT_EQ(nest->hatchingEgg.Get(), egg);
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishGetEgg));
  EXPECT_EQ(egg->hatchingTimeTmp->text, "0:10:00");

  game.device().AdvanceSeconds(600);
  run->StepSeconds(1.1);
  ASSERT_TRUE(egg->IsHatched);
  EXPECT_TRUE(control->mergeGuide->collectEggGuideGo->activeSelf());
  const size_t before = hand.Slimes().size();
  const engine::Vec2 tap = hand.Screen(egg->transform().position() + engine::Vec3(0, 0.45f, 0));
  hand.Touch(engine::InputCommand::Down(0, tap));
  hand.Touch(engine::InputCommand::Up(0, tap));
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishCollectEgg));
  ASSERT_EQ(hand.Slimes().size(), before + 1);
  game::MergeSlime* born = hand.Slimes().back();
  const engine::Vec3 start = born->transform().position();
  run->StepSeconds(2);
  EXPECT_GT(glm::distance(born->transform().position(), start), 1.f) << "walks out of the nest";
  ASSERT_TRUE(run->StepUntil([&] { return hand.Settled(); }, 60 * 20));

  // Top level 5: the next visit sweeps and merges alone.
  run.reset();
  game.store().SetInt("MergeTopLevel", 5);
  farm = game::DataManager::LoadDataWithDict<game::MergeGameData>("MergeGameData");
  farm.DataKey = "MergeGameData";
  farm.slimeLevelList = {2, 2, 3, 3};
  farm.shitLevelList = {1, 2};
  farm.SaveDataWithDict();
  game.store().DeleteKey("LastMakeShitTime");  // only these two lie there
  run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("MergeScene");
  FarmHand alone{*run};
  ASSERT_TRUE(run->StepUntil([&] { return game::MergeControl::Find()->slimeShitList.size() >= 2; }, 60));
  const std::vector<engine::Ref<game::SlimeShit>> restored = game::MergeControl::Find()->slimeShitList;
  ASSERT_TRUE(run->StepUntil([&] {
    std::vector<int> levels;
    for (game::MergeSlime* s : alone.Slimes()) levels.push_back(s->mergeLevel);
    return std::count(levels.begin(), levels.end(), 2) == 0 && std::count(levels.begin(), levels.end(), 3) <= 1;
  }, 60 * 30)) << "pairs merge by themselves";
  // Nobody touches the farm: what is collected is the sweeper's work.
  ASSERT_TRUE(run->StepUntil([&] { return game::MergeControl::Find()->collectCount >= static_cast<int>(restored.size()); }, 60 * 60))
      << "the sweeper collects the droppings";
  EXPECT_GT(game::GameData::Instance().GetResourceByType(game::ResType::Coin), 0);
}

}  // namespace
