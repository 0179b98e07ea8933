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
#include "engine/platform/DateTime.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/base/farm/SlimeNest.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/GameData.h"
#include "game/framework/bridge/ZPApplicationImp.h"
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
    // The phone side, as the boot scene leaves it for every scene after it.
    engine::SceneObject* app = run->world().CreateObject("Application");
    app->AddComponent<game::ZPApplicationImp>();
    run->world().DontDestroyOnLoad(app);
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
  // --- eggs and nests ---------------------------------------------------------------------
  // A farm past the merge lesson at this top level; `gotEgg` also past the egg lesson.
  void TopLevel(int top, bool gotEgg = true) {
    Learnt();
    game.store().SetInt("MergeTopLevel", top);
    if (gotEgg) game.store().SetInt("Process_FinishGetEgg", 1);
  }
  // Eggs in nests as an earlier visit left them (with the slimes given).
  void StoreEggs(std::vector<game::HatchingEggData> eggs, std::vector<int> slimes = {}) {
    game::MergeGameData d;
    d.DataKey = "MergeGameData";
    d.slimeLevelList = std::move(slimes);
    d.hatchingEggDatas = std::move(eggs);
    d.SaveDataWithDict();
  }
  static int64_t Now() { return game::DateUtils::GetDateTimeNowCheckCheat(); }
  static int64_t In(double seconds) { return engine::DateTime::AddSeconds(Now(), seconds); }
  game::SlimeNest* Nest(int n) {
    engine::SceneObject* go = world().Find("MergeControl/EggRoot/nest" + std::to_string(n));
    return go ? go->GetComponent<game::SlimeNest>() : nullptr;
  }
  std::vector<game::SlimeEgg*> Eggs() {
    std::vector<game::SlimeEgg*> out;
    for (game::SlimeEgg* e : world().Find("MergeControl/EggRoot")->GetComponentsInChildren<game::SlimeEgg>(true))
      if (!e->destroyed() && !e->object().destroyed()) out.push_back(e);
    return out;
  }
  std::vector<game::SlimeEgg*> GroundEggs() {
    std::vector<game::SlimeEgg*> out;
    for (game::SlimeEgg* e : Eggs())
      if (e->CanDrag) out.push_back(e);
    return out;
  }
  std::string Countdown(game::SlimeEgg* e) { return e->hatchingTimeTmp ? e->hatchingTimeTmp->text : std::string("?"); }
  bool Shown(const engine::Ref<engine::Button>& b) { return b && b->object().activeInHierarchy(); }
  void Press(const Vec3& at) {
    Touch(engine::InputCommand::Down(0, ScreenOf(at)));
    Touch(engine::InputCommand::Up(0, ScreenOf(at)));
  }
  void Press(game::SlimeEgg* e) { Press(e->transform().position() + Vec3(0, 0.45f, 0)); }
  // Drags the egg in a few moves onto the ground point `to` and lets go there.
  void DragEggTo(game::SlimeEgg* e, const Vec3& to, int moves = 4) {
    const Vec2 from = ScreenOf(e->transform().position() + Vec3(0, 0.45f, 0)), end = ScreenOf(to);
    Touch(engine::InputCommand::Down(0, from));
    for (int i = 1; i <= moves; ++i) Touch(engine::InputCommand::Move(0, from + (end - from) * (float(i) / moves)));
    Touch(engine::InputCommand::Up(0, end));
  }
  void DragEggTo(game::SlimeEgg* e, game::SlimeNest* n) { DragEggTo(e, n->transform().position()); }
  // A press and release at the centre of a widget (on any canvas).
  void Click(const engine::SceneObject& widget) {
    const engine::RectTransform* r = widget.GetComponent<engine::RectTransform>();
    ASSERT_NE(r, nullptr) << widget.name();
    const Vec2 c = r->screenRect().center();
    Touch(engine::InputCommand::Down(0, c));
    Touch(engine::InputCommand::Up(0, c));
  }
  void Click(const engine::Ref<engine::Button>& b) {
    ASSERT_TRUE(b);
    Click(b->object());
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
