// The Crazy mode in the hub, headless, from its shipped widgets: the widget's looks and when
// the start panel opens by itself, the battle mode and reward the panel offers, its buttons
// (throttles, advertisements, the start, giving up), the city's repair countdown and its
// advertisement, the hit-point pips, the day's windows and the ruin. The schedule reads the
// trusted clock only; the device's clock is set elsewhere throughout.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/crazy/CrazyFailCheck.h"
#include "game/stages/modes/crazy/CrazyStageMainPanel.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/modes/crazy/CrazyTime.h"
#include "game/stages/modes/crazy/DefenceBtn.h"
#include "game/stages/modes/crazy/DefenceInfo.h"
#include "game/stages/modes/crazy/RebuildPanel.h"
#include "tests/support/UiFixture.h"

namespace {

using game::CrazyBattleMode;
using game::GameData;
using game::GameStatus;
using game::GameType;
using game::PrefsKeys;

constexpr const char* kHub = "UI/Prefabs/Crazy/CrazyHub";

// Loads the Crazy widgets and the ruin into a small scene and drives them by object path. A
// typical test sets the trusted clock, calls Bought, writes hit points or results, and then calls
// Enter, because the widgets take their look and decide about the panel from the stored state as
// the scene comes up. Look, On and TextOf search the object tree again on each call, so they
// follow the scene that was entered last.
class CrazyHub : public ui_test::UiFixture {
 protected:
  // The shipped windows: 12:00-13:00, 18:00-19:00, 21:00-22:00.
  void SetUp() override {
    UiFixture::SetUp();
    game::CrazyStageManager::Instance();
  }
  void TearDown() override {
    UiFixture::TearDown();
    // Some tests replace the config text with their own windows. Dropping the parsed instance
    // keeps those windows out of the next test.
    game::GameConfig::ResetInstance();
  }

  GameData& data() { return GameData::Instance(); }
  engine::PrefsStore& store() { return harness.store(); }

  // The trusted clock at 1 May 2024 h:m:s; the device's clock is put three hours off.
  void TrustedAt(int h, int m, int s = 0, int day = 1) {
    // The two clocks disagree on purpose, so a widget that read the device would show another
    // window. Trusted 12:30 gives a device time of 15:30, which lies in no shipped window.
    SetTrustedNow(At(2024, 5, day, h, m, s));
    // The hour wraps but the day does not: trusted 23:00 puts the device at 2:00 of the same date,
    // 21 hours behind instead of three ahead.
    harness.device().SetLocalNow(2024, 5, day, (h + 3) % 24, m, s);
  }
  // The mode bought long ago (a week before), so no window counts as before the purchase.
  void Bought() {
    // Writes the saved status directly instead of calling UnlockGame, so nothing is treated as a
    // purchase made during this visit. The refresh stamp takes the current trusted time, therefore
    // the clock must be set before this call.
    store().SetInt("Status_CrazyStage", static_cast<int>(GameStatus::Unlocked));
    StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, At(2024, 4, 24, 9, 0));
    StoreTime(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME, DateTimeNow());
  }
  int64_t DateTimeNow() { return game::DateUtils::GetDateTimeNowCheckCheat(); }
  void StoreTime(std::string_view key, int64_t ticks) { store().SetString(key, engine::DateTime::FormatStamp(ticks)); }

  // The hub's Crazy widgets and the ruin, as the hub scene holds them.
  void Enter() {
    // Calling this again builds a new hub and ruin and points hub_ and ruin_ at them. Pointers
    // taken earlier from widget() or panel() belong to the old scene and must be fetched again.
    LoadScene("Hub", [this](engine::World& w, engine::SceneObject&) {
      hub_ = w.Instantiate(kHub);
      ruin_ = w.Instantiate("Prefabs/Hub/CityRuin");
    });
    tw->Step();
  }

  // By path from "CrazyHub" or "CrazyFailCheck", hidden objects too.
  engine::SceneObject* Obj(std::string_view path) {
    // The first segment picks one of the two roots, and the later ones descend through direct
    // children by name. "CrazyHub/CrazyTime/Wait" starts at hub_, then looks for "CrazyTime" and
    // last for "Wait". An unknown root or a missing child gives null.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    engine::SceneObject* o = first == "CrazyHub" ? hub_.Get() : first == "CrazyFailCheck" ? ruin_.Get() : nullptr;
    // A path without a slash skips the loop and returns the root itself. Otherwise "at" stands on
    // the slash before the segment being looked up, and the loop ends when no further slash
    // follows or a child was not found.
    for (size_t at = slash; o && at != std::string_view::npos;) {
      const size_t next = path.find('/', at + 1);
      const std::string_view part = path.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
      engine::SceneObject* child = nullptr;
      for (engine::Transform* c : o->transform().children())
        if (c->object().name() == part) child = &c->object();
      o = child;
      at = next;
    }
    return o;
  }
  engine::Ref<engine::SceneObject> hub_, ruin_;
  // A missing object fails the test as well as returning false, so a mistyped path cannot satisfy
  // an EXPECT_FALSE. A hidden parent makes the object count as off.
  bool On(std::string_view path) {
    engine::SceneObject* o = Obj(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // Works on hidden objects too. The looks test relies on this when it reads the text under Wait
  // while the widget shows Ready.
  std::string TextOf(std::string_view path) {
    engine::SceneObject* o = Obj(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text : "";
  }
  // Neither this nor panel() checks for null, so Enter must have run first.
  game::CrazyTime* widget() { return Obj("CrazyHub/CrazyTime")->GetComponent<game::CrazyTime>(); }
  game::CrazyStageMainPanel* panel() { return Obj("CrazyHub/CrazyStageMainPanel")->GetComponent<game::CrazyStageMainPanel>(); }
  bool PanelOpen() { return On("CrazyHub/CrazyStageMainPanel"); }
  // "wait", "ready", "rebuild" or "hidden".
  std::string Look() {
    // The widget itself is tested first, since its children also count as off when it is inactive.
    if (!On("CrazyHub/CrazyTime")) return "hidden";
    // Looks that are on together are joined, as in "wait+ready", so a test expecting a single look
    // fails if two overlap. With the widget on but no look showing, the result is empty.
    std::string look;
    for (auto [path, name] : {std::pair{"CrazyHub/CrazyTime/Wait", "wait"}, {"CrazyHub/CrazyTime/Ready", "ready"},
                              {"CrazyHub/CrazyTime/Rebuild", "rebuild"}})
      if (On(path)) look += look.empty() ? name : std::string("+") + name;
    return look;
  }
  // Plays the advertisement callbacks in their order: shown, then completed or failed, then
  // hidden. The tag has to be the one the pressed button asked for, and the short step afterwards
  // lets the game react.
  void Watch(const char* tag, bool complete) {
    backend().SendCallback("callback_didShowAdWithTag", tag);
    backend().SendCallback(complete ? "callback_didCompleteAdWithTag" : "callback_didFailToCompleteAdWithTag", tag);
    backend().SendCallback("callback_didHideAdWithTag", tag);
    tw->StepSeconds(0.1);
  }
};

// --- the widget's looks and the panel opening by itself -----------------------------------

TEST_F(CrazyHub, HiddenUntilBoughtAndABuyingInTheHubOpensNothingByItself) {
  // 12:30 lies inside the first window, so the saved status alone accounts for the hidden widget
  // and the closed panel.
  for (int status : {static_cast<int>(GameStatus::Hide), static_cast<int>(GameStatus::Locked)}) {
    SCOPED_TRACE(status);
    store().SetInt("Status_CrazyStage", status);
    TrustedAt(12, 30);
    Enter();
    EXPECT_EQ(Look(), "hidden");
    EXPECT_FALSE(On("CrazyHub/DefenceBtn"));
    EXPECT_FALSE(PanelOpen());
  }
  // Bought now, inside an unplayed window: the ready look and three pips, but the panel waits
  // for a press.
  data().UnlockGame(GameType::CrazyStage);
  // The scene is not entered again: the widget that is already standing has to pick up the
  // purchase within one step.
  tw->Step();
  EXPECT_EQ(Look(), "ready");
  EXPECT_TRUE(widget()->isUnlockingNow);
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(On("CrazyHub/DefenceBtn/Hp3"));
  EXPECT_TRUE(data().CheckShowOutsidePanel(0)) << "the next visit still opens it";
}

// One visit to the hub: the stored state and the time going in, and the look, text and panel
// expected from them.
struct LookCase {
  const char* name;
  int hp;
  int h, m, s;
  std::vector<int> played;  // windows with a result today
  const char* look;
  const char* timeText;  // "" when the widget leaves the text as it was
  bool opens;
};
// Makes the test framework print the case name instead of the raw bytes of the struct.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
class CrazyLooks : public CrazyHub, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CrazyLooks, ShowsTheNextWindowAndOpensThePanelForAnUnplayedOne) {
  const LookCase& c = GetParam();
  TrustedAt(c.h, c.m, c.s);
  Bought();
  data().SetCityHp(c.hp);
  // Recorded as wins. The results are filed before Enter so that the widget finds them when it
  // chooses its look.
  for (int n : c.played) data().FinishCurrentTimeRange(n, true);
  Enter();
  EXPECT_EQ(Look(), c.look);
  if (*c.timeText) {
    EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Wait/TimeRange"), c.timeText);
  }
  EXPECT_EQ(PanelOpen(), c.opens);
  // A panel that opens by itself offers the outside defence while hit points remain and the city
  // defence at zero.
  if (c.opens) {
    EXPECT_EQ(panel()->crazyBattleMode, c.hp > 0 ? CrazyBattleMode::OutsideDefense : CrazyBattleMode::CityDefense);
  }
  EXPECT_EQ(On("CrazyHub/DefenceBtn"), c.hp > 0);
  // The pips fill from the first: with 2 hit points Hp1 and Hp2 are on and Hp3 is off. With 0 the
  // whole button is hidden, which turns off the pips below it.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(On("CrazyHub/DefenceBtn/Hp" + std::to_string(i)), c.hp >= i) << i;
}

// Both ends of a window belong to it: 12:00:00 and 13:00:00 are open, 13:00:01 is not. The text
// names the window after the open one, so at 12:00:00 it already reads 18:00~19:00. During the
// last window it is left alone while that window is unplayed, and wraps to 12:00~13:00 once it is
// played. With no hit points the panel opens even at 15:00, outside the windows.
INSTANTIATE_TEST_SUITE_P(
    Crazy, CrazyLooks,
    ::testing::Values(LookCase{"Hp3Ahead", 3, 11, 59, 59, {}, "wait", "12:00~13:00", false},
                      LookCase{"Hp2OpenAtItsStart", 2, 12, 0, 0, {}, "ready", "18:00~19:00", true},
                      LookCase{"Hp1OpenAtItsEnd", 1, 13, 0, 0, {}, "ready", "18:00~19:00", true},
                      LookCase{"Hp3JustAfter", 3, 13, 0, 1, {}, "wait", "18:00~19:00", false},
                      LookCase{"Hp2OpenPlayed", 2, 18, 30, 0, {1}, "wait", "21:00~22:00", false},
                      LookCase{"Hp1LastOpenUnplayed", 1, 21, 30, 0, {}, "ready", "", true},
                      LookCase{"Hp1LastOpenPlayed", 1, 21, 30, 0, {2}, "wait", "12:00~13:00", false},
                      LookCase{"Hp3AllPastTomorrowsFirst", 3, 23, 0, 0, {0, 1, 2}, "wait", "12:00~13:00", false},
                      LookCase{"NoHitPointsCityDefence", 0, 15, 0, 0, {}, "hidden", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrazyHub, ThePanelOpensByItselfOncePerWindowAndDay) {
  TrustedAt(12, 10);
  Bought();
  Enter();
  ASSERT_TRUE(PanelOpen());
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/CrazyStageMainPanel/Wait");
  EXPECT_FALSE(PanelOpen());
  Enter();  // back in the hub the same window
  EXPECT_FALSE(PanelOpen());
  // Closing the panel records no result, so the window still counts as unplayed. What has been
  // used up is its automatic opening.
  EXPECT_EQ(Look(), "ready");
  TrustedAt(18, 10);  // the next window
  Enter();
  EXPECT_TRUE(PanelOpen());
  // This is window 0 again, but on another date, so its opening on the first day does not hold it
  // back.
  TrustedAt(12, 10, 0, 2);  // the next day's first
  Enter();
  EXPECT_TRUE(PanelOpen());
}

// A device clock set an hour forward reads 12:10 while the trusted clock is at 11:10.
TEST_F(CrazyHub, ADeviceClockSetForwardIntoAWindowOpensNothing) {
  // TrustedAt is not used here because the device must stand exactly inside a window while the
  // trusted time stands before it.
  SetTrustedNow(At(2024, 5, 1, 11, 10));
  harness.device().SetLocalNow(2024, 5, 1, 12, 10);
  Bought();
  Enter();
  EXPECT_EQ(Look(), "wait");
  EXPECT_FALSE(PanelOpen());
  // Opened by hand, the panel follows the trusted clock as well. No window is open at 11:10 and
  // the city has hit points, so it offers the simulation.
  panel()->Show();
  EXPECT_EQ(panel()->crazyBattleMode, CrazyBattleMode::Simulate);
}

// --- the start panel --------------------------------------------------------------------

TEST_F(CrazyHub, ThePanelOffersTheModeTheCityCallsForWithItsLevelsReward) {
  // Overlapping windows: 0 and 2 are open at 12:30.
  tw->world().resources().AddText("Config/GameConfig",
                                  R"({"buildRepairTime": 43200, "timeRangeList": [{"startTime": "12:00", "endTime": "13:00"},)"
                                  R"( {"startTime": "12:15", "endTime": "12:20"}, {"startTime": "12:10", "endTime": "14:00"}]})");
  // The cached resource and the parsed config both have to go, so that the next read takes the
  // text added above.
  tw->world().resources().ClearCache();
  game::GameConfig::ResetInstance();
  TrustedAt(9, 0);
  Bought();
  // The two levels differ so that a mix-up would show in the rewards: the outside defence and the
  // simulation share level 4, the city defence has its own level 7.
  store().SetInt(game::CrazyStageManager::kStageLevelKey, 4);
  store().SetInt(game::CrazyStageManager::kCityStageLevelKey, 7);
  game::CrazyStageManager* m = game::CrazyStageManager::Instance();
  // The manager outlives a scene and keeps its levels. Setting them to -1 makes it take the stored
  // 4 and 7 instead of numbers from earlier use.
  m->currentStageLevel = m->currentCityDefenseStageLevel = -1;
  Enter();
  struct Case {
    const char* name;
    int hp, h, m;
    CrazyBattleMode mode;
    int window;
    const char* layout;
    const game::CrazyStageTemplate* city;
    int diamond, card;
  };
  auto out = [](int level) { return game::CrazyStageOutTemplate::Tem(level); };
  auto sim = [](int level) { return game::CrazyStageSimulateTemplate::Tem(level); };
  // The case table below dereferences these rows while it is being built, so a missing row has to
  // end the test here.
  ASSERT_TRUE(out(4) && sim(4) && game::CrazyStageTemplate::Tem(7));
  // Having no hit points outranks the windows: at 12:30 two are open, yet the city defence is
  // offered with no window number. With hit points left, windows 0 and 2 are open and the later
  // index wins, as window 1 closed at 12:20. At 15:00 all three are over, which leaves the
  // simulation.
  const Case cases[] = {
      {"NoHitPoints", 0, 12, 30, CrazyBattleMode::CityDefense, -1, "FinalReadyLayout", nullptr, game::CrazyStageTemplate::Tem(7)->diamond,
       game::CrazyStageTemplate::Tem(7)->card},
      {"TwoOpenTheLastWins", 2, 12, 30, CrazyBattleMode::OutsideDefense, 2, "ReadyLayout", nullptr, out(4)->diamond, out(4)->card},
      {"NoneOpen", 3, 15, 0, CrazyBattleMode::Simulate, -1, "WaitLayout", nullptr, sim(4)->diamond, sim(4)->card},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data().SetCityHp(c.hp);
    TrustedAt(c.h, c.m);
    // The panel is not closed between cases, so each Show has to replace the mode, window, layout
    // and reward left by the one before.
    panel()->Show();
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(panel()->crazyBattleMode, c.mode);
    EXPECT_EQ(panel()->timeRangeNo, c.window);
    for (const char* layout : {"ReadyLayout", "WaitLayout", "FinalReadyLayout"})
      EXPECT_EQ(On(std::string("CrazyHub/CrazyStageMainPanel/") + layout), std::string(layout) == c.layout) << layout;
    const std::string at = std::string("CrazyHub/CrazyStageMainPanel/") + c.layout + "/";
    EXPECT_EQ(TextOf(at + "diamondNumber"), std::to_string(c.diamond));
    EXPECT_EQ(TextOf(at + "cardNumber"), std::to_string(c.card));
    EXPECT_TRUE(On("CrazyHub/CrazyStageMainPanel/PlayLayout/Play"));
    EXPECT_EQ(On("CrazyHub/CrazyStageMainPanel/FinalReadyLayout/RewardPlayLayout/RewardPlay"), c.mode == CrazyBattleMode::CityDefense);
  }
  // Window 2 played: window 0 is the last open one without a result.
  data().SetCityHp(3);
  TrustedAt(12, 30);
  data().FinishCurrentTimeRange(2, true);
  panel()->Show();
  EXPECT_EQ(panel()->timeRangeNo, 0);
}

TEST_F(CrazyHub, ALevelWithoutItsRowOffersNothingToPlay) {
  TrustedAt(15, 0);
  Bought();
  store().SetInt(game::CrazyStageManager::kStageLevelKey, 100000);
  game::CrazyStageManager::Instance()->currentStageLevel = -1;
  // Forgets which messages were already logged once, so an earlier test cannot swallow the error
  // expected below.
  engine::Log::ClearOnce();
  Enter();
  panel()->Show();
  EXPECT_EQ(TextOf("CrazyHub/CrazyStageMainPanel/WaitLayout/diamondNumber"), "0");
  EXPECT_EQ(TextOf("CrazyHub/CrazyStageMainPanel/WaitLayout/cardNumber"), "0");
  EXPECT_FALSE(On("CrazyHub/CrazyStageMainPanel/PlayLayout"));
  // The hidden layout gives nothing to click, so the handler is called directly to show that it
  // refuses the start by itself.
  panel()->OnPlayClick();
  tw->Step();
  EXPECT_FALSE(game::LoadingScene::Loading());
  EXPECT_TRUE(tw->log().ContainsError("no row for the coming level"));
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/CrazyStageMainPanel/Wait");
  EXPECT_FALSE(PanelOpen());
}

TEST_F(CrazyHub, PlayStartsTheChosenRunOnceThroughTheCrazyLoadingScreen) {
  TrustedAt(18, 40);
  Bought();
  Enter();
  ASSERT_TRUE(PanelOpen());
  std::vector<std::string> loaded;
  // Records the scenes loaded from here on, which leaves out the hub that Enter has just loaded.
  world().scenes().sceneLoaded.push_back([&](engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.name()); });
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/CrazyStageMainPanel/PlayLayout/Play");
  // The second press follows with no step between. It must not start another load, which the count
  // of one loading scene confirms.
  ui->Click("CrazyHub/CrazyStageMainPanel/PlayLayout/Play");
  game::CrazyStageManager* m = game::CrazyStageManager::Instance();
  EXPECT_EQ(data().CurrentGameType, GameType::CrazyStage);
  EXPECT_EQ(m->CrazyBattleMode, CrazyBattleMode::OutsideDefense);
  // 18:40 lies in window 1, 18:00-19:00. The number is kept together with the trusted date.
  EXPECT_EQ(m->TimeRangeNo, 1);
  EXPECT_EQ(m->TimeRangeDate, "2024-05-01");
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);
  EXPECT_EQ(game::LoadingScene::NextScene(), "CrazyStageOut");
  tw->StepSeconds(0.2);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "LoadingCrazyScene"), 1);
}

TEST_F(CrazyHub, TheAdvertisementStartsTheCityDefenceOnlyWhenItPays) {
  TrustedAt(15, 0);
  Bought();
  data().SetCityHp(0);
  Enter();
  ASSERT_TRUE(PanelOpen());
  const char* button = "CrazyHub/CrazyStageMainPanel/FinalReadyLayout/RewardPlayLayout/RewardPlay";
  // None ready: the tip, nothing starts.
  tw->StepSeconds(0.6);
  ui->Click(button);
  tw->Step();
  EXPECT_FALSE(game::LoadingScene::Loading());
  backend().SetResult("IsIncentivizedAdAvailableForTag", true);
  // Cancelled: nothing starts.
  tw->StepSeconds(0.6);
  ui->Click(button);
  Watch("CrazyStart", false);
  EXPECT_FALSE(game::LoadingScene::Loading());
  // Two presses within the throttle ask for one advertisement, which pays.
  tw->StepSeconds(0.6);
  // The cancelled advertisement was already asked for, so the calls are compared with this count
  // and not with zero.
  const size_t asked = backend().CallsOf("ShowIncentivizedAdForTag").size();
  ui->Click(button);
  ui->Click(button);
  EXPECT_EQ(backend().CallsOf("ShowIncentivizedAdForTag").size(), asked + 1);
  Watch("CrazyStart", true);
  EXPECT_TRUE(game::LoadingScene::Loading());
  EXPECT_EQ(game::LoadingScene::NextScene(), "CrazyStage");
  EXPECT_EQ(game::CrazyStageManager::Instance()->CrazyBattleMode, CrazyBattleMode::CityDefense);
}

TEST_F(CrazyHub, GivingUpBreaksTheCityAndLosesTheOpenWindow) {
  TrustedAt(18, 20);
  Bought();
  data().SetCityHp(0);
  Enter();
  ASSERT_TRUE(PanelOpen());
  // Giving up at 18:20 also costs the window open at that moment: window 1 gets the result -1, a
  // loss.
  ui->Click("CrazyHub/CrazyStageMainPanel/FinalReadyLayout/GiveUp");
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(data().CheckCityBroken(true));
  EXPECT_EQ(data().GetCityHp(), 0);
  EXPECT_EQ(data().GetFinishTimeRangeState(1), -1);
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME), "05/01/2024 18:20:00");
  EXPECT_EQ(EventCount("GiveUpCityDefense"), 1);
  // The widget changes its look on the next step, not inside the click.
  tw->Step();
  EXPECT_EQ(Look(), "rebuild");
  EXPECT_TRUE(On("CrazyFailCheck/Ruin"));
  EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Rebuild/TimeLeft"), "12:00:00");
}

// --- the repair -------------------------------------------------------------------------

TEST_F(CrazyHub, TheRepairCountsDownHoldsAtZeroAndThenMendsTheCity) {
  TrustedAt(14, 0);
  Bought();
  data().SetCityHp(0);
  data().CityBroken();
  Enter();
  EXPECT_EQ(Look(), "rebuild");
  EXPECT_FALSE(On("CrazyHub/DefenceBtn"));
  EXPECT_TRUE(On("CrazyFailCheck/Ruin"));
  EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Rebuild/TimeLeft"), "12:00:00");
  // The repair takes 12 hours, or 43200 seconds, so one second is left. Stepping frames does not
  // move the trusted clock, and the 1.1 seconds give the widget time for its once-a-second
  // refresh.
  AdvanceTrusted(43199);
  tw->StepSeconds(1.1);
  EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Rebuild/TimeLeft"), "00:00:01");
  // Exactly the repair time: not more, so the city still stands broken, second after second.
  AdvanceTrusted(1);
  tw->StepSeconds(3.1);
  EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Rebuild/TimeLeft"), "00:00:00");
  EXPECT_TRUE(data().CheckCityBroken(true));
  EXPECT_EQ(Look(), "rebuild");
  // Now 43201 seconds have passed, which is more than the repair time, and the next refresh mends
  // the city. The windows at 18:00 and 21:00 went by during the repair without costing hit points.
  AdvanceTrusted(1);
  tw->StepSeconds(1.1);
  EXPECT_FALSE(data().CheckCityBroken(true));
  EXPECT_EQ(data().GetCityHp(), 3) << "the evening's windows passed while it lay broken";
  EXPECT_EQ(Look(), "wait");  // 2:00 the next morning
  EXPECT_FALSE(On("CrazyFailCheck/Ruin"));
  EXPECT_TRUE(On("CrazyHub/DefenceBtn/Hp3"));
}

TEST_F(CrazyHub, TheRebuildAdvertisementMendsTheCityAtOnce) {
  TrustedAt(14, 0);
  Bought();
  data().SetCityHp(0);
  data().CityBroken();
  AdvanceTrusted(3600);
  Enter();
  ui->Click("CrazyHub/CrazyTime/Rebuild");
  ASSERT_TRUE(On("CrazyHub/RebuildPanel"));
  // One hour of the repair is over before the hub is entered: 43200 - 3600 = 39600 seconds, or
  // 11:00:00.
  EXPECT_EQ(TextOf("CrazyHub/RebuildPanel/TimeLeft"), "11:00:00");
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/RebuildPanel/Reward");  // none ready
  EXPECT_TRUE(data().CheckCityBroken(true));
  backend().SetResult("IsIncentivizedAdAvailableForTag", true);
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/RebuildPanel/Reward");
  Watch("Rebuild", false);
  // A cancelled advertisement leaves the city broken and the panel usable, so the button can be
  // pressed again.
  EXPECT_TRUE(data().CheckCityBroken(true));
  tw->StepSeconds(0.6);
  ui->Click("CrazyHub/RebuildPanel/Reward");
  Watch("Rebuild", true);
  EXPECT_FALSE(data().CheckCityBroken(true));
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_FALSE(On("CrazyHub/RebuildPanel"));
  EXPECT_FALSE(On("CrazyFailCheck/Ruin"));
  EXPECT_EQ(Look(), "wait");
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(On("CrazyHub/DefenceBtn/Hp" + std::to_string(i)));
  // The countdown of the mended city is over: no more looks every second.
  tw->StepSeconds(3);
  EXPECT_EQ(Look(), "wait");
}

TEST_F(CrazyHub, TheRebuildPanelsWaitButtonClosesIt) {
  TrustedAt(14, 0);
  Bought();
  data().SetCityHp(0);
  data().CityBroken();
  Enter();
  ui->Click("CrazyHub/CrazyTime/Rebuild");
  ui->Click("CrazyHub/RebuildPanel/Wait");
  EXPECT_FALSE(On("CrazyHub/RebuildPanel"));
  // Waiting neither mends the city nor ends the repair.
  EXPECT_TRUE(data().CheckCityBroken(true));
}

// --- the day's windows ------------------------------------------------------------------

TEST_F(CrazyHub, TheDaysWindowsShowOneMarkEach) {
  struct Case {
    const char* name;
    int h, m;
    int result;         // today's result of window 1 (18:00-19:00)
    int unlockH;        // the mode bought today at this hour (-1: a week ago)
    const char* mark;   // the one mark of window 1's item
  } cases[] = {
      {"Ahead", 17, 0, 0, -1, "Wait"},       {"OpenNone", 18, 30, 0, -1, "Playing"}, {"OpenWon", 18, 30, 1, -1, "Win"},
      {"OpenLost", 18, 30, -1, -1, "Fail"}, {"PastWon", 20, 0, 1, -1, "Win"},      {"PastLost", 20, 0, -1, -1, "Fail"},
      {"PastMissed", 20, 0, 0, -1, "Miss"}, {"PastMissedBoughtInIt", 20, 0, 0, 18, "Miss"},
      {"PastBeforeTheMode", 20, 0, 0, 19, "Win"},
  };
  // The hub is entered once, before any of the cases. The marks follow the clock and the stored
  // results because the list is opened afresh for each case.
  TrustedAt(10, 0);
  Bought();
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is the date "2024-05-01" followed directly by the window number 1. Deleting it
    // removes the result left by the previous case.
    store().DeleteKey("2024-05-011");
    // A result of 0 writes nothing, which is how an unplayed window is stored.
    if (c.result) data().FinishCurrentTimeRange(1, c.result > 0);
    // The purchase falls on the half hour. Bought at 18:30, inside the window, a window without a
    // result is a miss; bought at 19:30, after its end, the window is marked as won.
    StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, c.unlockH < 0 ? At(2024, 4, 24, 9, 0) : At(2024, 5, 1, c.unlockH, 30));
    TrustedAt(c.h, c.m);
    ui->Click("CrazyHub/DefenceBtn");
    ASSERT_TRUE(On("CrazyHub/DefenceInfo"));
    EXPECT_EQ(TextOf("CrazyHub/DefenceInfo/Items/Item1/time"), "18:00~19:00");
    for (const char* mark : {"Wait", "Playing", "Win", "Fail", "Miss"})
      EXPECT_EQ(On(std::string("CrazyHub/DefenceInfo/Items/Item1/") + mark), std::string(mark) == c.mark) << mark;
    ui->Click("CrazyHub/DefenceInfo/Close");
    EXPECT_FALSE(On("CrazyHub/DefenceInfo"));
  }
}

TEST_F(CrazyHub, WindowsBeyondTheItemsAreLeftOutOnce) {
  tw->world().resources().AddText("Config/GameConfig",
                                  R"({"timeRangeList": [{"startTime": "1:00", "endTime": "2:00"}, {"startTime": "3:00", "endTime": "4:00"},)"
                                  R"( {"startTime": "5:00", "endTime": "6:00"}, {"startTime": "7:00", "endTime": "8:00"}]})");
  tw->world().resources().ClearCache();
  game::GameConfig::ResetInstance();
  engine::Log::ClearOnce();
  TrustedAt(10, 0);
  Bought();
  Enter();
  // The list is opened twice because the message about the surplus window may appear once at most.
  for (int i = 0; i < 2; ++i) {
    ui->Click("CrazyHub/DefenceBtn");
    ui->Click("CrazyHub/DefenceInfo/Close");
  }
  // The third window fills the last item and the fourth has none. The text can still be read
  // although the list was closed in the loop.
  EXPECT_EQ(TextOf("CrazyHub/DefenceInfo/Items/Item2/time"), "5:00~6:00");
  int logged = 0;
  for (const auto& line : tw->log().lines()) logged += line.text.find("4 windows but 3 items") != std::string::npos;
  EXPECT_EQ(logged, 1);
}

TEST_F(CrazyHub, AnEmptyWindowListShowsNoTimeAndTheWaitingLook) {
  tw->world().resources().AddText("Config/GameConfig", R"({"timeRangeList": []})");
  // Both copies must be dropped before Enter, or the shipped windows would still be in force.
  tw->world().resources().ClearCache();
  game::GameConfig::ResetInstance();
  TrustedAt(10, 0);
  Bought();
  Enter();
  EXPECT_EQ(Look(), "wait");
  EXPECT_EQ(TextOf("CrazyHub/CrazyTime/Wait/TimeRange"), "");
}

}  // namespace
