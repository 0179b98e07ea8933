// Settings panel and switches, shop rows over a play day, the home button, the testers'
// button and the small components.
#include "engine/core/QualitySettings.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/dev/CalculateContentSize.h"
#include "game/framework/dev/DebugBtn.h"
#include "game/framework/sound/FeedbackSoundManager.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/core/DeviceQualityUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/dev/TextLanguageAdapter.h"
#include "game/framework/core/TipSink.h"
#include "game/framework/bridge/ZPApplication.h"
#include "game/framework/core/ZPUtils.h"
#include "game/ui/buttons/BtnMusic.h"
#include "game/ui/buttons/BtnNotifi.h"
#include "game/ui/buttons/BtnSound.h"
#include "game/ui/buttons/HomeBtn.h"
#include "game/ui/buttons/IapResBtn.h"
#include "game/ui/buttons/IapShopBtn.h"
#include "game/ui/buttons/SettingPageButtons.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StageGiveUp.h"
#include "tests/support/UiFixture.h"

#include <regex>

namespace ui_test {
namespace {

using R = game::GameConstant::ResType;
// Works the settings panel, shop rows, home button and testers' tools through their own buttons,
// in scenes that each fixture builds on UiFixture. A test sets the stored values, device or
// backend answers first, since the widgets read them when they load, show or refresh; then it
// clicks and steps, and compares the widgets with saved data, sent events and game state. Pauses
// of 0.6 s separate many of the clicks because the buttons ignore a second press within half a
// second.
constexpr const char* kPanel = "Common/CanvasTop/SettingPanel";

class SettingsTest : public UiFixture {
 protected:
  game::SettingPanel* panel = nullptr;
  void Open() {
    LoadScene("Mainbase", [](engine::World& w, engine::SceneObject& canvas) { w.Instantiate("UI/Prefabs/SettingPanel", &canvas.transform()); });
    panel = world().Find(kPanel)->GetComponent<game::SettingPanel>();
    // Gives the new panel a frame to set itself up before a test reads its toggles.
    tw->Step();
  }
};

class StoredSettingsTest : public SettingsTest {
 protected:
  // Written before the game boots, so the settings are already stored when the game first reads
  // them.
  void BeforeBoot() override {
    // The key stores mute, the opposite of what the toggle shows: 1 here means the sound toggle is
    // off.
    engine::Prefs::SetInt("IsSoundEffectMute", 1);
    engine::Prefs::SetInt("is_vibrate_on", 0);
  }
};

TEST_F(StoredSettingsTest, TogglesStartFromTheStoredSettings) {
  Open();
  EXPECT_FALSE(panel->soundToggle->isOn());
  // No music setting was stored, so this also shows that music is on by default.
  EXPECT_TRUE(panel->musicToggle->isOn());
  EXPECT_FALSE(panel->vibrationToggle->isOn());
  EXPECT_FALSE(game::Haptics::Enabled());
  EXPECT_EQ(game::FeedbackSoundManager::EffectVolume(), 0.0f);
  EXPECT_EQ(game::FeedbackSoundManager::MusicVolume(), 1.0f);
  // Switching sound on by hand stores it.
  panel->soundToggle->SetIsOn(true);
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check instead of passing by default.
  EXPECT_EQ(engine::Prefs::GetInt("IsSoundEffectMute", 1), 0);
  panel->vibrationToggle->SetIsOn(true);
  EXPECT_EQ(engine::Prefs::GetInt("is_vibrate_on", 0), 1);
  EXPECT_TRUE(game::Haptics::Enabled());
}

TEST_F(SettingsTest, OpeningPausesAndClosingResumesAndHides) {
  Open();
  gm().GamePause();  // paused before it opened: closing resumes anyway
  ui->Click(std::string(kPanel) + "/SettingBtn");
  EXPECT_TRUE(world().Find(std::string(kPanel) + "/Panel"));
  EXPECT_TRUE(gm().IsGamePause);
  // Sound starts switched on, so one click on the toggle mutes the effects.
  ui->Click(std::string(kPanel) + "/Panel/Box/Sound");
  EXPECT_TRUE(game::Sound2D::IsSoundEffectMute());
  ui->Click(std::string(kPanel) + "/Panel/Box/Close");
  EXPECT_FALSE(gm().IsGamePause);
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  // The game resumes with the click itself, while the panel gets 0.4 s to disappear.
  tw->StepSeconds(0.4);
  // Find passes over inactive objects, while FindChild below still reaches the buttons inside. The
  // panel is therefore hidden, not destroyed.
  EXPECT_FALSE(world().Find(std::string(kPanel) + "/Panel"));
  // With no page answered true, all five page buttons hid themselves.
  for (const char* b : {"BtnPrivacy", "BtnService", "BtnFeedback", "BtnLogout", "BtnAntiAddction"})
    EXPECT_FALSE(world().Find(kPanel)->FindChild(std::string("Panel/Box/") + b)->activeSelf()) << b;
}

TEST_F(SettingsTest, PerformanceRuleByDeviceClassAndScreen) {
  // With the mode on, the level follows the device class (API 30 gives 2, 26 gives 1, 24 gives 0)
  // and the frame rate comes from the screen: 120 Hz gives 60, 144 Hz gives 72. With it off, both
  // rows expect level 1 and 30 frames. The lowest class stays at 30 frames even with the mode on.
  struct Case {
    int api;
    bool on;
    int hz;
    int level, fps;
  } cases[] = {{30, true, 120, 2, 60}, {30, true, 90, 2, 90}, {30, false, 120, 1, 30}, {26, true, 144, 1, 72},
               {-1, false, 60, 1, 30}, {24, true, 120, 0, 30}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.api << " " << c.on << " " << c.hz);
    backend().SetResult("GetAndroidSDKVersion", c.api);
    harness.device().SetScreenRefreshRate(c.hz);
    // Stored first, because SetPerformance takes no argument and has to look the mode up.
    game::GameData::Instance().SetPerformanceMode(c.on);
    game::SettingPanel::SetPerformance();
    EXPECT_EQ(world().Service<engine::QualitySettings>().GetQualityLevel(), c.level);
    EXPECT_EQ(world().time().targetFrameRate(), c.fps);
  }
}

TEST(RefreshRate, LowestEvenDivisorNotBelowTheMinimum) {
  // The rate is divided down as far as it stays whole and at least 60: 240 / 4 = 60, and 144 / 2 =
  // 72 because 144 / 3 = 48 is too low. 165 stays, since half of it is not whole and a third is
  // 55. A rate already below the minimum is kept, with its fraction dropped: 59.94 gives 59.
  struct Case {
    float hz;
    int expected;
  } cases[] = {{60, 60}, {90, 90}, {120, 60}, {144, 72}, {165, 165}, {240, 60}, {50, 50}, {59.94f, 59}};
  for (const Case& c : cases) EXPECT_EQ(game::SettingPanel::CalculateMinimumRefreshRate(c.hz, 60), c.expected) << c.hz;
}

TEST(DeviceQuality, ByApiLevel) {
  using Q = game::DeviceQualityUtils::QualityType;
  // The rows sit on the edges of the classes: 24 is still Low, 25 and 28 are Middle, 29 is Best. A
  // level of -1 gives Middle while 0 gives Low, so a negative level is not treated as just a very
  // old one.
  struct Case {
    int api;
    Q q;
  } cases[] = {{24, Q::Low}, {25, Q::Middle}, {28, Q::Middle}, {29, Q::Best}, {-1, Q::Middle}, {0, Q::Low}};
  for (const Case& c : cases) EXPECT_EQ(game::DeviceQualityUtils::QualityOf(c.api), c.q) << c.api;
}

TEST_F(SettingsTest, SwitchButtonsShowAndFlipTheirSetting) {
  // Set before the scene loads, so the button has to pick the state up from the setting and not
  // from a click.
  game::Sound2D::SetIsBackgroundMute(true);  // muted from the panel earlier
  game::BtnMusic* music = nullptr;
  game::BtnSound* sound = nullptr;
  game::BtnNotifi* notifi = nullptr;
  LoadScene("Mainbase", [&](engine::World& w, engine::SceneObject& canvas) {
    engine::SceneObject* m = Widget(w, "Music", &canvas.transform(), {100, 100}, {-200, 0});
    m->AddComponent<engine::Button>();
    auto* label = w.CreateObject("Label", &m->transform())->AddComponent<engine::Text>();
    music = m->AddComponent<game::BtnMusic>();
    music->tx_Text = label;
    music->img_Image = m->GetComponent<engine::Image>();
    // The open pair carries the "off" text and picture, and the close pair the "on" ones. The text
    // is a key that is looked up: Setting:MusicOff is shown as "Music: off".
    music->s_Open = "Setting:MusicOff";
    music->s_Close = "Setting:MusicOn";
    music->sp_Open = "UI/Texture/UITexture/setting/music_off";
    music->sp_Close = "UI/Texture/UITexture/setting/music_on";
    for (const char* name : {"Sound", "Notifi"}) {
      // Sound sits at x = 0 and Notifi at x = 200, with Music at -200, so the 100-wide buttons do
      // not overlap.
      engine::SceneObject* o = Widget(w, name, &canvas.transform(), {100, 100}, {name[0] == 'S' ? 0.0f : 200.0f, 0});
      o->AddComponent<engine::Button>();
      engine::SceneObject* on = w.CreateObject("On", &o->transform());
      engine::SceneObject* off = w.CreateObject("Off", &o->transform());
      // Inactive until both child objects are assigned, so the component wakes with its references
      // in place.
      o->SetActive(false);
      if (name[0] == 'S') {
        sound = o->AddComponent<game::BtnSound>();
        sound->go_Open = on;
        sound->go_Close = off;
      } else {
        notifi = o->AddComponent<game::BtnNotifi>();
        notifi->go_Open = on;
        notifi->go_Close = off;
      }
      o->SetActive(true);
    }
    // The music button was added to an active object before its fields were filled, so it is
    // refreshed by hand once they are.
    music->UpdateBtn();
  });
  // Music muted: the "open" pair shows.
  EXPECT_EQ(music->img_Image->sprite, "UI/Texture/UITexture/setting/music_off");
  EXPECT_EQ(music->tx_Text->text, "Music: off");
  ui->Click("Common/CanvasTop/Music");
  EXPECT_FALSE(game::ZPUtils::IsOpenMusicEffect());
  EXPECT_EQ(music->img_Image->sprite, "UI/Texture/UITexture/setting/music_on");

  // Here go_Open stands for sound being on, the reverse of the music button, whose open pair shows
  // while music is muted.
  EXPECT_TRUE(sound->go_Open->activeSelf());
  ui->Click("Common/CanvasTop/Sound");
  EXPECT_TRUE(game::Sound2D::IsSoundEffectMute());
  EXPECT_TRUE(sound->go_Close->activeSelf());
  EXPECT_FALSE(sound->go_Open->activeSelf());

  EXPECT_TRUE(notifi->go_Open->activeSelf());
  ui->Click("Common/CanvasTop/Notifi");
  // The fallback is 1, so reading 0 proves that the click stored the setting.
  EXPECT_EQ(engine::Prefs::GetInt("is_notifi_on", 1), 0);
  EXPECT_TRUE(notifi->go_Close->activeSelf());
  // Longer than the half second in which a further press would be ignored.
  tw->StepSeconds(0.6);
  ui->Click("Common/CanvasTop/Notifi");
  EXPECT_EQ(engine::Prefs::GetInt("is_notifi_on", 0), 1);
}

TEST_F(SettingsTest, PageButtonsShowWhenAskedAndOpenTheirPage) {
  // Answered before the panel opens, because the buttons settle whether they show when they are
  // first shown.
  backend().SetResult("IsNeedShowPrivacy", true);
  Open();
  ui->Click(std::string(kPanel) + "/SettingBtn");  // the buttons ask when first shown
  engine::SceneObject* box = world().Find(kPanel)->FindChild("Panel/Box");
  EXPECT_TRUE(box->FindChild("BtnPrivacy")->activeSelf());
  // The single privacy answer brings up both the privacy and the service button; feedback got no
  // such answer and stays hidden.
  EXPECT_TRUE(box->FindChild("BtnService")->activeSelf());
  EXPECT_FALSE(box->FindChild("BtnFeedback")->activeSelf());
  // Pressed directly, with no step before the next press, so both fall within the same half second
  // although they are different buttons.
  box->FindChild("BtnPrivacy")->GetComponent<engine::Button>()->Press();
  box->FindChild("BtnService")->GetComponent<engine::Button>()->Press();  // within 0.5 s: ignored
  ASSERT_EQ(backend().CountOf("ShowPrivacy"), 1);
  // std::get throws if the argument was sent as anything but an int, so the type is checked along
  // with the value.
  EXPECT_EQ(std::get<int>(backend().CallsOf("ShowPrivacy")[0].args[0]), 1);
}

// --- shop rows ---------------------------------------------------------------------------

class ShopTest : public UiFixture {
 protected:
  game::IapResBtn* row = nullptr;
  game::IapShopBtn* shop = nullptr;
  // Builds one shop row by hand and returns its component. The object stays inactive until every
  // reference is set, so the row wakes complete. Its name is "Row" plus the type's name, which is
  // where click paths such as Common/CanvasTop/Rowcoin1/Free come from.
  game::IapResBtn* Row(engine::World& w, engine::Transform* parent, game::ResIapType type, float y) {
    engine::SceneObject* o = w.CreateObjectInactive(std::string("Row") + game::EnumName(type), parent);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 120});
    o->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, y});
    auto* r = o->AddComponent<game::IapResBtn>();
    r->resIapType = type;
    r->resIcon = Widget(w, "Icon", &o->transform(), {80, 80}, {-250, 0})->GetComponent<engine::Image>();
    auto text = [&](const char* name, engine::Transform* under) {
      engine::SceneObject* t = w.CreateObject(name, under);
      t->AddComponent<engine::RectTransform>();
      return t->AddComponent<engine::Text>();
    };
    r->resNumberText = text("Number", &o->transform());
    auto btn = [&](const char* name, float x) {
      engine::SceneObject* b = Widget(w, name, &o->transform(), {120, 80}, {x, 0});
      b->AddComponent<engine::Button>();
      return b;
    };
    // The four buttons and the wait box share the same place at x = 100, so the row has to show
    // exactly one of them at a time.
    r->freeBtnGo = btn("Free", 100);
    r->rewardBtnGo = btn("Reward", 100);
    r->waitGo = Widget(w, "Wait", &o->transform(), {120, 80}, {100, 0});
    r->waitTimeText = text("Time", &r->waitGo->transform());
    r->exchangeBtnGo = btn("Exchange", 100);
    r->exchangePriceText = text("Price", &r->exchangeBtnGo->transform());
    r->adBtnGo = btn("AdBuy", 100);
    r->adPriceText = text("Price", &r->adBtnGo->transform());
    o->SetActive(true);
    return r;
  }
  void Build(game::ResIapType type) {
    LoadScene("Mainbase", [&](engine::World& w, engine::SceneObject& canvas) {
      engine::SceneObject* s = Widget(w, "ShopBtn", &canvas.transform(), {100, 100}, {300, 500});
      engine::SceneObject* dot = w.CreateObject("RedDot", &s->transform());
      // Inactive while the red dot is assigned, for the same reason as the rows.
      s->SetActive(false);
      shop = s->AddComponent<game::IapShopBtn>();
      shop->redDotGo = dot;
      s->SetActive(true);
      row = Row(w, &canvas.transform(), type, 0);
    });
    // Lets the backend report an advertisement as ready, so the Reward button has something to
    // play.
    backend().SetResult("IsIncentivizedAdAvailableForTag", true);
    tw->Step();
  }
  // Joins the names of all visible offers with "+". A test that expects "Free" therefore also
  // checks that the other four are hidden, since two at once would read "Free+Reward".
  std::string Shown() {
    std::string s;
    for (auto* go : {&row->freeBtnGo, &row->rewardBtnGo, &row->waitGo, &row->exchangeBtnGo, &row->adBtnGo})
      if ((*go)->activeSelf()) s += (s.empty() ? "" : "+") + (*go)->name();
    return s;
  }
  // Plays back an advertisement watched to its end: shown, completed, then hidden, all under the
  // tag FreeRes. The two steps let the pack be paid out and the row redraw before the test looks.
  void WatchAd() {
    backend().SendCallback("callback_didShowAdWithTag", "FreeRes");
    backend().SendCallback("callback_didCompleteAdWithTag", "FreeRes");
    backend().SendCallback("callback_didHideAdWithTag", "FreeRes");
    tw->Step(2);
  }
  int Coins() { return game::GameData::Instance().GetResourceByType(R::Coin); }
};

TEST_F(ShopTest, FreeOncePerPlayDayThenAdvertisementsWithAFiveMinuteWait) {
  // Set before the row is built, since the free offer depends on the play day when the row first
  // draws itself.
  gm().playDay = 3;
  Build(game::ResIapType::coin1);  // "ad" row: 200 coins
  EXPECT_EQ(Shown(), "Free");
  EXPECT_TRUE(shop->redDotGo->activeSelf());
  EXPECT_EQ(row->resIcon->sprite, "UI/Texture/UITexture/newshop/icon_coin1");

  ui->Click("Common/CanvasTop/Rowcoin1/Free");
  EXPECT_EQ(Coins(), 200);
  // The play day is part of the key, so day 4 has an unused key of its own and nothing needs to be
  // reset.
  EXPECT_EQ(engine::Prefs::GetInt("FreeResKey3", 0), 1);
  EXPECT_FALSE(shop->redDotGo->activeSelf());
  EXPECT_EQ(Shown(), "Reward");  // no advertisement pack in the last 300 s
  EXPECT_EQ(EventCount("DayFreeDiamond"), 1);

  tw->StepSeconds(0.6);
  ui->Click("Common/CanvasTop/Rowcoin1/Reward");
  WatchAd();
  // The free pack and the advertisement pack each give 200 coins.
  EXPECT_EQ(Coins(), 400);
  EXPECT_EQ(Shown(), "Wait");
  // The full wait of 300 s, shown as minutes and seconds.
  EXPECT_EQ(row->waitTimeText->text, "05:00");
  // Moving the device clock on does not shorten the wait: it follows the trusted clock.
  harness.device().SetLocalNow(2024, 5, 1, 12, 0);
  // A little over a second, so the countdown text gets a chance to refresh. Stepping frames does
  // not use up the wait either.
  tw->StepSeconds(1.1);
  EXPECT_EQ(row->waitTimeText->text, "05:00");
  // 300 - 65 = 235 s remain, which reads 03:55.
  AdvanceTrusted(65);
  tw->StepSeconds(1.1);
  EXPECT_EQ(row->waitTimeText->text, "03:55");
  // Together with the 65 s before, this makes exactly 300 s, and at that point the offer must be
  // back.
  AdvanceTrusted(235);
  tw->StepSeconds(1.1);
  EXPECT_EQ(Shown(), "Reward");

  // A new play day offers the free pack again.
  gm().playDay = 4;
  // Called by hand, because changing the play day directly does not tell the row to look again.
  row->InitRewardBtn();
  EXPECT_EQ(Shown(), "Free");
}

TEST_F(ShopTest, TheFreePackIsSharedByAllRows) {
  Build(game::ResIapType::coin1);
  // Placed 200 lower; rows are 120 high, so the two do not cover each other.
  game::IapResBtn* other = Row(world(), &world().Find("Common/CanvasTop")->transform(), game::ResIapType::diamond1, -200);
  tw->Step();
  EXPECT_TRUE(other->freeBtnGo->activeSelf());
  ui->Click("Common/CanvasTop/Rowcoin1/Free");
  // Nobody touched this row: taking the pack in one row must refresh the others as well.
  EXPECT_FALSE(other->freeBtnGo->activeSelf());
  EXPECT_TRUE(other->rewardBtnGo->activeSelf());
  // A row that still offers the free pack (not refreshed) does not give it twice.
  other->rewardBtnGo->SetActive(false);
  // Puts the row back into a stale state by force, as though it had missed the refresh.
  other->freeBtnGo->SetActive(true);
  tw->StepSeconds(0.6);
  // Called directly, so the handler itself must notice that the pack is gone. It gives no diamonds
  // and moves the row on to Reward.
  other->OnFreeClick();
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Diamond), 0);
  EXPECT_TRUE(other->rewardBtnGo->activeSelf());
  // An advertisement pack in one row starts the wait in every row.
  ui->Click("Common/CanvasTop/Rowcoin1/Reward");
  WatchAd();
  EXPECT_TRUE(other->waitGo->activeSelf());
  EXPECT_EQ(other->waitTimeText->text, "05:00");
}

TEST_F(ShopTest, ExchangeSpendsCrystalCardsOrSaysTheyAreShort) {
  Build(game::ResIapType::diamond2);  // 5 cards for 60 diamonds
  EXPECT_EQ(Shown(), "Exchange");
  EXPECT_EQ(row->exchangePriceText->text, "5");
  game::GameData& data = game::GameData::Instance();
  // One card short of the price of 5, the closest case that must still be refused.
  data.AddResourceByType(R::Card, 4);
  ui->Click("Common/CanvasTop/Rowdiamond2/Exchange");
  // A refused exchange takes nothing, not even part of the price.
  EXPECT_EQ(data.GetResourceByType(R::Card), 4);
  // Asserted first, because back() on an empty list is undefined.
  ASSERT_FALSE(game::TipSink::FlyTips().empty());
  EXPECT_EQ(game::TipSink::FlyTips().back(), "Not enough crystal cards");
  // Makes exactly 5 cards, so the exchange leaves 0: having just the price is enough.
  data.AddResourceByType(R::Card, 1);
  tw->StepSeconds(0.6);
  ui->Click("Common/CanvasTop/Rowdiamond2/Exchange");
  EXPECT_EQ(data.GetResourceByType(R::Card), 0);
  EXPECT_EQ(data.GetResourceByType(R::Diamond), 60);
  // Event parameters are compared as names and values joined by commas.
  EXPECT_EQ(LastParams("Exchange"), "productId,diamond2");
}

TEST_F(ShopTest, AdvertisementPricedRowsSpendWatchedAdvertisements) {
  Build(game::ResIapType::card1);  // "iap" row priced at shop_card1
  EXPECT_EQ(Shown(), "AdBuy");
  // The price is a number of watched advertisements, not of any resource.
  EXPECT_EQ(row->adPriceText->text, "1");
  ui->Click("Common/CanvasTop/Rowcard1/AdBuy");
  // None has been watched yet, so the purchase is turned down with a tip.
  EXPECT_EQ(game::TipSink::FlyTips().back(), "Watch more ads to get it");
  // Adds one watched advertisement to the count without playing any, which just covers the price.
  game::AdManager::Instance()->AddRewardAdCount(1);
  tw->StepSeconds(0.6);
  ui->Click("Common/CanvasTop/Rowcard1/AdBuy");
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Card), 5);
  EXPECT_EQ(LastParams("IAPConsume"), "productId,shop_card1");
}

// --- home button -------------------------------------------------------------------------

struct MainStage : engine::Component, game::IMainStageGiveUp {
  int GetCurrentStageNo() override { return 12; }
  // Counted from zero, while the report counts from one: index 2 appears as partNo 3 in the
  // expected parameters.
  int GetCurrentBattlePartIndex() override { return 2; }
};
struct SurviveStage : engine::Component, game::ISurviveStageGiveUp {
  bool ended = false;
  void EndSurvive() override { ended = true; }
  int GetCurrentStageNo() override { return 4; }
};
struct CrazyStage : engine::Component, game::ICrazyStageGiveUp {
  int fails = 0;
  // A bool adds 0 or 1, so only failures flagged as giving up are counted.
  void StageFail(bool giveUp) override { fails += giveUp; }
};

class HomeBtnTest : public UiFixture {
 protected:
  // Places only a home button in the named scene. The step lets the button decide from the scene
  // whether to stay visible.
  void Build(const std::string& scene) {
    LoadScene(scene, [](engine::World& w, engine::SceneObject& canvas) {
      engine::SceneObject* b = Widget(w, "HomeBtn", &canvas.transform(), {100, 100}, {-300, 560});
      b->AddComponent<engine::Button>();
      b->AddComponent<game::HomeBtn>();
    });
    tw->Step();
  }
};

TEST_F(HomeBtnTest, VisibleOnlyInTheModeScenes) {
  struct Case {
    const char* scene;
    bool shown;
  } cases[] = {{"MainStage", true}, {"SurviveStage", true}, {"MergeScene", true}, {"Race", true}, {"ClearRubbish", true},
               {"PushRubbish", true}, {"CrazyStage", true}, {"CrazyStageOut", true}, {"CrazyStageSimulate", true},
               {"GameSceneReal", false}, {"Mainbase", false}, {"LearningScene", false}};
  for (const Case& c : cases) {
    Build(c.scene);
    // Reached through its parent, because Find would not return a button that has hidden itself.
    engine::SceneObject* b = world().Find("Common/CanvasTop")->FindChild("HomeBtn");
    EXPECT_EQ(b->activeSelf(), c.shown) << c.scene;
  }
}

TEST_F(HomeBtnTest, TheFarmLeavesAtOnceWithoutReport) {
  Build("MergeScene");
  // Moves the state away from Prepare, so that finding Prepare again after the click shows the
  // button reset it.
  gm().ChangeGameState(game::GameState::Playing);
  // Drops whatever was sent while the scene was built, leaving only what the click causes.
  ForgetSent();
  ui->Click("Common/CanvasTop/HomeBtn");
  EXPECT_FALSE(ui->Exists("Common/CanvasTop/Dialog"));
  EXPECT_TRUE(game::LoadingScene::Loading());
  EXPECT_EQ(game::LoadingScene::NextScene(), "Mainbase");
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(tw->StepUntil([this] { return world().scenes().activeSceneName() == "Mainbase"; }, 2000));
}

TEST_F(HomeBtnTest, GiveUpReportsPerMode) {
  // Each row names the scene, the mode, and the event with its parameters that giving up must
  // send. The mode is set separately from the scene, as in CrazyStageOut, which runs under the
  // CrazyStage mode.
  struct Case {
    const char* scene;
    game::GameType mode;
    const char* event;  // nullptr: the mode's manager reports it
    const char* params;  // as the bridge gets them, the play stamps last (seconds not compared)
  } cases[] = {
      {"MainStage", game::GameType::MainStage, "mainStageGiveup",
       "GameType,MainStage,stageNo,12,partNo,3,atkLevel,1,hpLevel,1,time,_,day,1"},
      {"SurviveStage", game::GameType::SurviveStage, "surviveGiveup", "GameType,SurviveStage,stageNo,4,atkLevel,1,hpLevel,1,time,_,day,1"},
      {"Race", game::GameType::Race, "otherGiveup", "GameType,Race,time,_,day,1"},
      {"CrazyStageOut", game::GameType::CrazyStage, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Build(c.scene);
    // All three managers are present and registered in every case, so the button has to choose by
    // the current mode and not by who happens to be there.
    auto* holder = world().CreateObject("Managers");
    auto* main = holder->AddComponent<MainStage>();
    auto* survive = holder->AddComponent<SurviveStage>();
    auto* crazy = holder->AddComponent<CrazyStage>();
    game::StageGiveUp::Register(static_cast<game::IMainStageGiveUp*>(main));
    game::StageGiveUp::Register(static_cast<game::ISurviveStageGiveUp*>(survive));
    game::StageGiveUp::Register(static_cast<game::ICrazyStageGiveUp*>(crazy));
    game::GameData::Instance().CurrentGameType = c.mode;
    // Keeps this click clear of the half second after the previous case's last press.
    tw->StepSeconds(0.6);
    ForgetSent();
    ui->Click("Common/CanvasTop/HomeBtn");
    ASSERT_TRUE(ui->Exists("Common/CanvasTop/Dialog"));
    EXPECT_TRUE(gm().IsGamePause);
    ui->Click("Common/CanvasTop/Dialog/Box/OK");
    auto sent = Sent();
    if (c.event) {
      // Asserted before element 0 is read; it also rules out a second report for the same give-up.
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].first, c.event);
      // The play time depends on how long the case ran, so its digits are replaced by "_" before
      // comparing.
      EXPECT_EQ(std::regex_replace(sent[0].second, std::regex(",time,[0-9]+,"), ",time,_,"), c.params);
    } else {
      EXPECT_TRUE(sent.empty());
      // This mode sends nothing from the button; its manager gets StageFail with the give-up flag,
      // once.
      EXPECT_EQ(crazy->fails, 1);
    }
    // Only the survive mode ends its run through its manager; in the other cases the flag must
    // stay false.
    EXPECT_EQ(survive->ended, c.mode == game::GameType::SurviveStage);
    EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::None);
    EXPECT_EQ(game::LoadingScene::NextScene(), "Mainbase");
    EXPECT_FALSE(gm().IsGamePause);
    // Waits for the return to the hub to finish, so the next case does not load its scene in the
    // middle of it.
    EXPECT_TRUE(tw->StepUntil([] { return !game::LoadingScene::Loading(); }, 2000));
  }
}

TEST_F(HomeBtnTest, CancellingKeepsTheRun) {
  Build("Race");
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  ui->Click("Common/CanvasTop/HomeBtn");
  ui->Click("Common/CanvasTop/Dialog/Box/Close");
  // Closing the dialog leaves the mode set, whereas a confirmed give-up resets it to None.
  EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::Race);
  EXPECT_FALSE(gm().IsGamePause);
  EXPECT_FALSE(game::LoadingScene::Loading());
  EXPECT_EQ(EventCount("otherGiveup"), 0);
}

// --- testers' button and small components ------------------------------------------------

class DebugBtnTest : public UiFixture {};

TEST_F(DebugBtnTest, SixQuickTapsRunTheAction) {
  LoadScene("Mainbase");
  auto* d = world().CreateObject("Debug")->AddComponent<game::DebugBtn>();
  // Six taps run the action, and a long gap starts the count again with the late tap as the first.
  // In the third row the tap after 1.5 s and the five that follow make six, so it runs; in the
  // fourth they make only five. Twelve taps run it twice, so the count restarts after each run.
  struct Case {
    std::vector<double> gaps;  // seconds before each tap
    int runs;
  } cases[] = {{{0.2, 0.2, 0.2, 0.2, 0.2}, 0},
               {{0.2, 0.2, 0.2, 0.2, 0.2, 0.2}, 1},
               {{0.2, 0.2, 1.5, 0.2, 0.2, 0.2, 0.2, 0.2}, 1},
               {{0.2, 0.2, 1.5, 0.2, 0.2, 0.2, 0.2}, 0},
               {std::vector<double>(12, 0.3), 2}};
  for (const Case& c : cases) {
    // Puts the last tap far in the past and empties the count, so no case inherits taps from the
    // one before.
    d->lastClickTime = -10;
    d->clickTime = 0;
    int runs = 0;
    for (double gap : c.gaps) {
      tw->StepSeconds(gap);
      // Tap returns true on the tap that completes a series, so the sum is the number of runs.
      runs += d->Tap();
    }
    EXPECT_EQ(runs, c.runs) << c.gaps.size();
  }
  // Twelve quick taps on the console action make and then remove the console.
  d->lastClickTime = -10;
  for (int i = 0; i < 12; ++i) {
    tw->StepSeconds(0.3);
    d->ShowDebugConsole();
    // Index 5 is the sixth tap, which opens the console; the twelfth closes it again.
    if (i == 5) {
      EXPECT_TRUE(game::DebugBtn::IsDebugConsoleShow());
    }
  }
  EXPECT_FALSE(game::DebugBtn::IsDebugConsoleShow());
  // Makes the next tap count as late, so the six taps below form a series of their own.
  d->lastClickTime = -10;
  for (int i = 0; i < 6; ++i) {
    tw->StepSeconds(0.3);
    d->AddMainStageLevel();
  }
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefsKeys::StageLevel, 0), 11);
}

TEST_F(DebugBtnTest, ContentSizeAndTextAdapter) {
  game::CalculateContentSize* size = nullptr;
  LoadScene("Mainbase", [&](engine::World& w, engine::SceneObject& canvas) {
    // Starts only 10 high, so the height checked later must come from the component.
    engine::SceneObject* list = Widget(w, "List", &canvas.transform(), {300, 10});
    Widget(w, "A", &list->transform(), {300, 100});
    Widget(w, "B", &list->transform(), {300, 50});
    // Hidden, so that its 80 must be left out of the total.
    Widget(w, "C", &list->transform(), {300, 80})->SetActive(false);
    size = list->AddComponent<game::CalculateContentSize>();
    // The object's name is the text key: the label is given no text of its own, yet ends up with
    // the sentence for Tip:AD.
    engine::SceneObject* label = w.CreateObject("Tip:AD", &canvas.transform());
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::Text>();
    label->AddComponent<game::TextLanguageAdapter>();
  });
  tw->Step();
  // The visible children give 100 + 50 = 150 and the component adds 25 on top. The width keeps its
  // 300.
  EXPECT_FLOAT_EQ(size->object().GetComponent<engine::RectTransform>()->size().y, 175);
  EXPECT_FLOAT_EQ(size->object().GetComponent<engine::RectTransform>()->size().x, 300);
  EXPECT_EQ(world().Find("Common/CanvasTop/Tip:AD")->GetComponent<engine::Text>()->text, "No video is ready, try again later");
}

}  // namespace
}  // namespace ui_test
