// The stage's progress marks, the rescued-slime and resource counters.
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/ResFlyTip.h"
#include "game/ui/hud/hub/ResUI.h"
#include "game/ui/hud/stage/CollectSlimeUI.h"
#include "game/ui/hud/stage/StageProgress.h"
#include "game/ui/hud/stage/StageTempResUI.h"
#include "tests/game/ui/hud/HudFixture.h"

namespace ui_test {
namespace {

using R = game::GameConstant::ResType;

// Stage widgets are built by hand on the fixture's canvas, then checked through their texts and
// the on/off state of their child objects. The progress tests keep six marks and condense them
// into one string with States(), so a single comparison covers the whole bar, including marks that
// should not have changed. The counter tests change GameData or the ad counts and expect the
// widget's text to follow, and the last one flies a tip to the slime counter. HudFixture::SetUp()
// and LoadScene() come before any widget is made.
class StageProgressTest : public HudFixture {
 protected:
  game::StageProgress* bar = nullptr;
  // The same marks as in the bar's list, kept here so States() can also report those the bar has
  // hidden.
  std::vector<game::PartProgress*> marks;
  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("MainStage");
    engine::SceneObject* o = world().CreateObject("StageProgress", canvas());
    o->AddComponent<engine::RectTransform>();
    bar = o->AddComponent<game::StageProgress>();
    bar->LevelName = TextAt(&o->transform(), "LevelName");
    for (int i = 0; i < 6; ++i) {
      engine::SceneObject* m = world().CreateObject("Mark" + std::to_string(i), &o->transform());
      auto* p = m->AddComponent<game::PartProgress>();
      p->clearGo = world().CreateObject("Clear", &m->transform());
      p->bossGo = world().CreateObject("Boss", &m->transform());
      if (i != 5) p->currentGo = world().CreateObject("Current", &m->transform());  // the last has none
      bar->partProgressList.push_back(p);
      marks.push_back(p);
    }
  }
  // Each mark as "-" (hidden) or three letters: clear, boss, current (upper case = on).
  std::string States() {
    // "Cbn" means cleared, no boss sign, not current. Each entry ends with a space, so the
    // expected strings do too.
    std::string s;
    for (game::PartProgress* p : marks) {
      if (!p->object().activeSelf()) {
        s += "- ";
        continue;
      }
      s += p->clearGo->activeSelf() ? 'C' : 'c';
      s += p->bossGo->activeSelf() ? 'B' : 'b';
      // A mark may have no current sign; the null test comes first and yields '.', so the object
      // is not touched.
      s += !p->currentGo ? '.' : p->currentGo->activeSelf() ? 'N' : 'n';
      s += ' ';
    }
    return s;
  }
};

TEST_F(StageProgressTest, MarksFollowTheStageAndIgnoreIndexesOutsideTheShownOnes) {
  EXPECT_EQ(game::StageProgress::Instance(), bar);
  // Changes the marks beforehand, so the plain "cbn" below has to come from InitByStage() and
  // cannot be left over from setup.
  for (game::PartProgress* p : marks) p->SetProgress(true, true);

  bar->InitByStage();  // a gate stage
  EXPECT_EQ(States(), "cbn cbn cbn cbn - - ");

  // The title comes from this stage, and later rows change its progress and hasStage to steer
  // ActiveLevelPart().
  FakeStage* stage = Stage();
  // Null entries are enough because the length of the list decides how many marks show: three
  // parts, three marks.
  std::vector<game::ILevelPart*> parts(3, nullptr);
  bar->InitByStage(parts);
  EXPECT_EQ(States(), "cbn cbn cbn - - - ");
  EXPECT_EQ(bar->LevelName->text, "Stage 7");

  struct Step {
    const char* what;
    std::function<void()> call;
    const char* states;
    // Whether the call is expected to write to the log; an index outside the shown marks is
    // reported and changes nothing.
    bool logged;
  } steps[] = {
      {"part 0 active", [&] { bar->ActiveLevelPartByNo(0); }, "cbN cbn cbn - - - ", false},
      {"part 0 cleared", [&] { bar->LevelClear(0); }, "Cbn cbn cbn - - - ", false},
      {"part 1 active", [&] { bar->ActiveLevelPartByNo(1); }, "Cbn cbN cbn - - - ", false},
      {"mark 3 is placed but not shown", [&] { bar->ActiveLevelPartByNo(3); }, "Cbn cbN cbn - - - ", true},
      {"negative index", [&] { bar->LevelClear(-2); }, "Cbn cbN cbn - - - ", true},
      {"saved progress -1: nothing reached yet", [&] { stage->progress = -1; bar->ActiveLevelPart(); }, "Cbn cbN cbn - - - ", false},
      {"saved progress 2", [&] { stage->progress = 2; bar->ActiveLevelPart(); }, "Cbn cbN cbN - - - ", false},
      {"saved progress beyond", [&] { stage->progress = 9; bar->ActiveLevelPart(); }, "Cbn cbN cbN - - - ", true},
      {"no current stage", [&] { stage->progress = 0; stage->hasStage = false; bar->ActiveLevelPart(); }, "Cbn cbN cbN - - - ", false},
  };
  // The rows build on each other. Activating a part does not switch off an earlier current sign,
  // LevelClear() does, so marks 1 and 2 are both "cbN" after saved progress 2.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Emptied before each call, so the log check concerns that row alone. A saved progress of -1
    // stays silent while LevelClear(-2) is reported.
    tw->log().Clear();
    s.call();
    EXPECT_EQ(States(), s.states);
    EXPECT_EQ(tw->log().lines().empty(), !s.logged);
  }

  // More battle parts than marks: the placed ones show, the rest is reported.
  tw->log().Clear();
  bar->InitByStage(std::vector<game::ILevelPart*>(8, nullptr));
  // The earlier clear and current signs are gone as well: a new InitByStage() resets the marks it
  // shows.
  EXPECT_EQ(States(), "cbn cbn cbn cbn cbn cb. ");
  EXPECT_TRUE(tw->log().ContainsError("8 battle parts but only 6 marks"));
  bar->LevelClear(5);  // the mark without a current sign
  EXPECT_EQ(States(), "cbn cbn cbn cbn cbn Cb. ");
}

TEST_F(StageProgressTest, TheCachedBarIsFoundAgainOnceGone) {
  world().Destroy(&bar->object());
  // No step is needed: the cached instance already counts as gone right after the destroy call.
  EXPECT_EQ(game::StageProgress::Instance(), nullptr);
  engine::SceneObject* o = world().CreateObject("Another", canvas());
  auto* other = o->AddComponent<game::StageProgress>();
  // The new bar is not registered by hand; Instance() has to find it by looking again.
  EXPECT_EQ(game::StageProgress::Instance(), other);
  // Without a registered stage the title stays.
  other->LevelName = TextAt(&o->transform(), "LevelName");
  other->LevelName->text = "-";
  // This bar has no marks in its list and no stage to name, so the "-" written above has to
  // survive the call.
  other->InitByStage(std::vector<game::ILevelPart*>(2, nullptr));
  EXPECT_EQ(other->LevelName->text, "-");
}

class CountersTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("MainStage");
  }
  // Works for any counter type with resType and mNumberText; the object goes under the canvas like
  // a real widget.
  template <class T>
  T* Counter(R type) {
    // Created inactive so that the type and the text are assigned before the counter wakes.
    // Activated earlier, it would start without them.
    engine::SceneObject* o = world().CreateObjectInactive("Counter", canvas());
    o->AddComponent<engine::RectTransform>();
    auto* c = o->AddComponent<T>();
    c->resType = type;
    c->mNumberText = TextAt(&o->transform(), "Number");
    o->SetActive(true);
    return c;
  }
};

TEST_F(CountersTest, ResourceCountersFollowTheirEvents) {
  auto& data = game::GameData::Instance();
  // The coins are added before the counter exists, so "1234" tests its first reading and the later
  // "1240" tests the update.
  data.AddResourceByType(R::Coin, 1234);
  game::ResUI* coins = Counter<game::ResUI>(R::Coin);
  game::ResUI* ads = Counter<game::ResUI>(R::Reward);
  EXPECT_EQ(coins->mNumberText->text, "1234");
  EXPECT_EQ(ads->mNumberText->text, "0");
  data.AddResourceByType(R::Coin, 6);
  EXPECT_EQ(coins->mNumberText->text, "1240");
  // Reward: watched and not yet spent.
  game::AdManager* ad = game::AdManager::Instance();
  // 3 watched minus 1 used leaves the expected 2.
  ad->AddRewardAdCount(3);
  ad->UseRewardAdCount(1);
  // Raised by hand after both ad counts have changed, so the counter reads the final state.
  game::EventManager::TriggerEvent(game::EventNames::EVENT_RESOURCE_UPDATE);
  EXPECT_EQ(ads->mNumberText->text, "2");

  data.SaveTempRes(R::Diamond, 1, 15);
  data.InitTempStageRes(1);
  game::StageTempResUI* diamonds = Counter<game::StageTempResUI>(R::Diamond);
  // The expected number is read back from GameData, so the check is that the text mirrors the
  // store, not how the store arrived at the amount.
  EXPECT_EQ(diamonds->mNumberText->text, std::to_string(data.GetTempResByType(R::Diamond)));
  data.ClearTempStageRes(1);
  EXPECT_EQ(diamonds->mNumberText->text, "0");

  // A destroyed counter stops listening.
  const int listeners = game::EventManager::ListenerCount(game::EventNames::EVENT_RESOURCE_UPDATE);
  // The listener count is taken while this counter is alive, so exactly one fewer afterwards shows
  // that it removed itself and left the others registered.
  world().Destroy(&coins->object());
  tw->Step();
  EXPECT_EQ(game::EventManager::ListenerCount(game::EventNames::EVENT_RESOURCE_UPDATE), listeners - 1);
}

TEST_F(CountersTest, RescuedSlimeCounterIsTheSlimeTipsGoal) {
  engine::SceneObject* o = world().CreateObject("CollectSlimeUI", canvas());
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta({160, 60});
  // This position is the goal the tip is expected to reach further down.
  rt->SetAnchoredPosition({250, 560});
  auto* counter = o->AddComponent<game::CollectSlimeUI>();
  counter->currentNumberText = TextAt(&o->transform(), "Current");
  counter->totalNumberText = TextAt(&o->transform(), "Total");
  EXPECT_EQ(game::CollectSlimeUI::GetSlimeUI(), counter);
  counter->SetTotalSlimeNumber(12);
  counter->SetCurrentSlimeNumber(3);
  EXPECT_EQ(counter->totalNumberText->text, "12");
  EXPECT_EQ(counter->currentNumberText->text, "3");

  game::ResFlyTip* tip = game::ResFlyTip::AddCollectSlime();
  ASSERT_NE(tip, nullptr);
  // Lets the test notice the tip's destruction; the raw pointer could not be asked once the tip is
  // gone.
  engine::Ref<engine::SceneObject> tipGo(&tip->object());
  tw->StepSeconds(1.6);  // the tip's life, then it flies
  ASSERT_TRUE(tipGo);
  tw->StepSeconds(0.4);
  ASSERT_TRUE(tipGo);
  engine::Vec3 p = tipGo->transform().localPosition();
  // About 2.0 s in, the tip has nearly arrived, so 40 units of slack are allowed on each axis. By
  // 2.2 s it has to be gone.
  EXPECT_NEAR(p.x, 250, 40);
  EXPECT_NEAR(p.y, 560, 40);
  tw->StepSeconds(0.2);
  EXPECT_FALSE(tipGo);
}

}  // namespace
}  // namespace ui_test
