#pragma once
// The farm scene from content, on a fresh install: the device's clocks set by hand (trusted
// start-up from "StartupTime" or the device), the screen sized as a phone, touches through
// the main camera, and the farm's record and the live objects read back side by side.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DateUtils.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace farm_test {

using engine::Vec2;
using engine::Vec3;

class FarmTest : public ::testing::Test {
 protected:
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;

  void SetUp() override {
    game.device().SetLocalNow(2026, 3, 7, 12);
    game::MergeResCreateSO::ResetInstance();
  }
  void TearDown() override {
    run.reset();
    game::MergeResCreateSO::ResetInstance();
  }

  // Opens the farm as a new launch of the game would, and runs its first frame; `before`
  // sees the new world before the scene loads (to script its random draws).
  void Open(const std::function<void(engine::World&)>& before = {}) {
    run.reset();
    run = game.NewRun();
    if (before) before(run->world());
    game::DateUtils::InitDate();
    (*run)->Service<engine::Screen>().SetSize(540, 960);
    run->LoadScene("MergeScene");
    run->Step();
  }
  // The farm left: the scene goes, as when the player goes home.
  void Leave() { run.reset(); }

  engine::World& world() { return run->world(); }
  game::MergeControl& farm() { return *game::MergeControl::Find(); }
  std::vector<game::MergeSlime*> Slimes() {
    std::vector<game::MergeSlime*> out;
    for (const auto& r : farm().mergeSlimeLists)
      if (game::MergeSlime* s = r.Get(); s && !s->destroyed()) out.push_back(s);
    return out;
  }
  std::vector<int> Levels() {
    std::vector<int> out;
    for (game::MergeSlime* s : Slimes()) out.push_back(s->mergeLevel);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<game::SlimeShit*> Droppings() {
    std::vector<game::SlimeShit*> out;
    for (const auto& r : farm().slimeShitList)
      if (game::SlimeShit* s = r.Get(); s && !s->destroyed()) out.push_back(s);
    return out;
  }
  // What the store holds now.
  game::MergeGameData Stored() { return game::DataManager::LoadDataWithDict<game::MergeGameData>("MergeGameData"); }
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::vector<int> DroppingLevels() {
    std::vector<int> out;
    for (game::SlimeShit* s : Droppings()) out.push_back(s->Level);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The stored record says what lives on the farm, and no more.
  void ExpectRecordMatchesFarm() {
    const game::MergeGameData stored = Stored();
    EXPECT_EQ(Sorted(stored.slimeLevelList), Levels());
    EXPECT_EQ(Sorted(stored.shitLevelList), DroppingLevels());
  }

  // A farm record and pocket as an earlier visit left them.
  void Store(std::vector<int> slimes, std::vector<int> droppings = {}, std::vector<int> pocket = {}) {
    game::MergeGameData d;
    d.DataKey = "MergeGameData";
    d.slimeLevelList = std::move(slimes);
    d.shitLevelList = std::move(droppings);
    d.SaveDataWithDict();
    game::MergeGameData p;
    p.DataKey = "MergeInPocket";
    p.slimeLevelList = std::move(pocket);
    p.SaveData();
  }
  void Learnt() { game.store().SetInt("Process_FinishLearnMerge", 1); }

  // --- touches through the main camera --------------------------------------------------
  Vec2 ScreenOf(const Vec3& p) {
    const Vec3 s = engine::Camera::Main(world())->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  Vec2 ScreenOf(game::MergeSlime* s) { return ScreenOf(s->transform().position() + Vec3(0, 0.3f, 0)); }
  void Touch(engine::InputCommand c) {
    world().Service<engine::Input>().Queue(c);
    run->Step();
  }
  // Picks the slime up, drags it in a few moves to `to` (on the ground) and lets go there.
  void DragTo(game::MergeSlime* s, const Vec3& to, int moves = 4) {
    const Vec2 from = ScreenOf(s), end = ScreenOf(to);
    Touch(engine::InputCommand::Down(0, from));
    for (int i = 1; i <= moves; ++i) Touch(engine::InputCommand::Move(0, from + (end - from) * (float(i) / moves)));
    Touch(engine::InputCommand::Up(0, end));
  }
  // Lets every slime of the farm finish walking in.
  void UntilSettled() {
    ASSERT_TRUE(run->StepUntil([&] {
      for (game::MergeSlime* s : Slimes())
        if (!s->CanMerge) return false;
      return farm().CanMerge;
    }, 60 * 20));
  }
};

}  // namespace farm_test
