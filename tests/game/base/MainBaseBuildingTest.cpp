// Hub buildings and their popup: the status looks, the popup layout per mode and status,
// buying, the building sounds and the farm upgrade seam.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/IMergeBuildingLevels.h"
#include "game/base/MainBaseBuilding.h"
#include "game/base/TriggerUI.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/sound/Sound2D.h"
#include "tests/support/combat/ActorFixture.h"

#include "engine/prefs/PrefsStore.h"

namespace actor_test {
namespace {

using game::GameStatus;
using game::GameType;

// Builds the hub's buildings and their shared popup out of bare objects, then checks what each
// status, price and city state shows and what a click spends. A building reads its status, the
// diamonds and the city's state when it is activated, so the tests set these first. The popup
// works the other way: it is shown again and again with a new mode and must replace what it showed
// before. Sounds are checked through the recording audio backend. The small level provider at the
// top registers itself in a slot, which makes a farm upgrade available only to the test that
// creates it.
class OneMoreLevel : public engine::Component, public game::IMergeBuildingLevels {
 public:
  void Awake() override { game::SeamSlot<game::IMergeBuildingLevels>::Register(this); }
  // The answer is the same on every call, even after an upgrade was bought. Its last number, 5, is
  // the price in cards that the popup shows and takes.
  game::MergeBuildingLevelData GetNextBuildingLevelData() override { return {2, 1, 5}; }
};

class MainBaseBuildingTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // Needed for the building sounds that some of the tests count.
    world().CreateObject("App")->AddComponent<game::Sound2D>();
    // The popup at its scene path.
    engine::SceneObject* base = world().CreateObject("MainBase");
    engine::SceneObject* ui = world().CreateObject("MainBaseUI", &base->transform());
    engine::SceneObject* canvas = world().CreateObject("TriggerCanvas", &ui->transform());
    // Inactive until the buttons, texts and icons below are assigned, so the popup does not wake
    // up with empty fields.
    engine::SceneObject* go = world().CreateObjectInactive("TriggerUI", &canvas->transform());
    popup = go->AddComponent<game::TriggerUI>();
    auto button = [&](const char* n) { return world().CreateObject(n, &go->transform())->AddComponent<engine::Button>(); };
    popup->fightBtn = button("Fight"), popup->buyBtn = button("Buy"), popup->trainBtn = button("Train");
    popup->shopBtn = button("Shop"), popup->upgradeBtn = button("Upgrade");
    popup->diamondNumberText = world().CreateObject("Price", &go->transform())->AddComponent<engine::Text>();
    popup->upgradePriceText = world().CreateObject("Cards", &go->transform())->AddComponent<engine::Text>();
    popup->diamondIconGo = world().CreateObject("Icon", &go->transform());
    popup->freeUnlockTextGo = world().CreateObject("Free", &go->transform());
    popup->unlockTextGo = world().CreateObject("Unlock", &go->transform());
    popup->shopUIGO = world().CreateObject("ShopPanel", &go->transform());
    popup->shopUIGO->SetActive(false);
    go->SetActive(true);
  }
  // Returns without stepping the world, and the tests read the looks straight away, so activation
  // alone has to set them. Status, diamonds and city state must therefore be written before this
  // is called.
  game::MainBaseBuilding* Building(GameType type) {
    engine::SceneObject* go = world().CreateObjectInactive(game::EnumName(type));
    // Without a second argument the child goes directly under the building; with one it goes under
    // the given transform.
    auto child = [&](const char* n, engine::Transform* p = nullptr) { return world().CreateObject(n, p ? p : &go->transform()); };
    auto* b = go->AddComponent<game::MainBaseBuilding>();
    b->gameType = type;
    b->hideGo = child("Hide"), b->lockedGo = child("Locked"), b->unlockGo = child("Open");
    b->canUnlockGo = child("Can", &b->lockedGo->transform()), b->cantUnlockGo = child("Cant", &b->lockedGo->transform());
    // The price text sits under a label of its own, because a free building hides the label, the
    // text's parent, and not the text.
    engine::SceneObject* priceLabel = child("PriceLabel", &b->lockedGo->transform());
    b->lockDiamondText = child("Price", &priceLabel->transform())->AddComponent<engine::Text>();
    b->lockLevelText = child("Level")->AddComponent<engine::Text>();
    b->buildingName = child("Name")->AddComponent<engine::Text>();
    b->fightStatusGo = child("Fight", &b->unlockGo->transform());
    b->normalGo = child("Normal"), b->brokenGo = child("Broken");
    // Starts off, so a broken look seen later was switched on by the building.
    b->brokenGo->SetActive(false);
    b->tipArrowPointTrans = &child("Tip")->transform();
    go->SetActive(true);
    return b;
  }
  // Writes the stored value directly instead of going through a purchase, which also allows a
  // status such as Wait that only an old save would hold.
  void SetStatus(GameType t, GameStatus s) {
    engine::Prefs::SetInt(game::PrefsKeys::Of(game::PrefsKeys::Status_, t), static_cast<int>(s));
  }
  // Spends whatever is there and then adds n, so the balance is exactly n: going from 50 to 49
  // passes through 0.
  void SetDiamonds(int n) {
    game::GameData& d = game::GameData::Instance();
    d.UseResourceByType(game::ResType::Diamond, d.GetResourceByType(game::ResType::Diamond));
    d.AddResourceByType(game::ResType::Diamond, n);
  }
  static bool On(const engine::Ref<engine::SceneObject>& go) { return go->activeSelf(); }
  static bool On(const engine::Ref<engine::Button>& b) { return b->object().activeSelf(); }
  // Counts only the starts of exactly this clip. Without a recording backend the count is 0.
  int Plays(std::string_view clip) {
    auto* audio = world().Service<engine::AudioSystem>().recording();
    int n = 0;
    if (audio)
      for (const auto& e : audio->events()) n += e.kind == engine::RecordingAudioBackend::Event::Start && e.clip == clip;
    return n;
  }
  game::TriggerUI* popup = nullptr;
};

TEST_F(MainBaseBuildingTest, TheStatusPicksTheLooksAndTheMarksOfTheBuilding) {
  // Sweeping costs 50 diamonds; CrazyStage 200; Merge is free.
  struct Case {
    GameType type;
    GameStatus status;
    // Sweeping at 50 and at 49 diamonds covers the edge: the exact price is enough, one less is
    // not.
    int diamonds;
    bool broken;
    // Only CrazyStage shows the broken look while hidden or locked; Sweeping shows it once it is
    // open. The tip is wanted for each locked building, whether or not the player can pay.
    bool hide, locked, open, canPay, brokenLook, tip;
  } cases[] = {
      {GameType::Sweeping, GameStatus::Hide, 0, false, true, false, false, false, false, false},
      {GameType::Sweeping, GameStatus::Locked, 50, false, false, true, false, true, false, true},
      {GameType::Sweeping, GameStatus::Locked, 49, false, false, true, false, false, false, true},
      {GameType::Sweeping, GameStatus::Locked, 0, true, false, true, false, false, false, true},  // not Crazy: look kept
      {GameType::Sweeping, GameStatus::Unlocked, 0, true, false, false, true, false, true, false},
      {GameType::Sweeping, GameStatus::Wait, 0, false, false, false, true, false, false, false},  // an old save's Wait
      {GameType::CrazyStage, GameStatus::Hide, 0, true, true, false, false, false, true, false},
      {GameType::CrazyStage, GameStatus::Locked, 500, true, false, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << game::EnumName(c.type) << " " << game::EnumName(c.status) << " " << c.diamonds);
    SetStatus(c.type, c.status);
    SetDiamonds(c.diamonds);
    // The state of the city is kept from row to row, so both cases set it explicitly.
    if (c.broken) game::GameData::Instance().CityBroken();
    else game::GameData::Instance().CityFix();
    auto* b = Building(c.type);
    EXPECT_EQ(On(b->hideGo), c.hide);
    EXPECT_EQ(On(b->lockedGo), c.locked);
    EXPECT_EQ(On(b->unlockGo), c.open);
    // The two payment marks are children of the locked look, so they matter only while that is on.
    // Then exactly one of them must be lit.
    if (c.locked) {
      EXPECT_EQ(On(b->canUnlockGo), c.canPay);
      EXPECT_NE(On(b->canUnlockGo), On(b->cantUnlockGo));
    }
    EXPECT_EQ(On(b->brokenGo), c.brokenLook);
    EXPECT_EQ(b->NeedShowTip(), c.tip);
  }
}

TEST_F(MainBaseBuildingTest, TheLabelsComeFromTheRowAndAFreePriceHidesThePriceLabel) {
  SetStatus(GameType::Race, GameStatus::Locked);
  SetStatus(GameType::Merge, GameStatus::Locked);
  auto* race = Building(GameType::Race);
  auto* farm = Building(GameType::Merge);
  EXPECT_EQ(race->lockDiamondText->text, "100");
  EXPECT_EQ(race->lockLevelText->text, "Stage 7");
  EXPECT_EQ(race->buildingName->text, "Race Track");
  // The parent is what is checked here: the race costs 100 and keeps its label, the farm is free
  // and loses it.
  EXPECT_TRUE(race->lockDiamondText->transform().parent()->object().activeSelf());
  EXPECT_FALSE(farm->lockDiamondText->transform().parent()->object().activeSelf());
}

TEST_F(MainBaseBuildingTest, ThePopupShowsOneButtonPerModeAndStatus) {
  struct Case {
    GameType type;
    GameStatus status;
    int price;
    // At most one of the four buttons is on; an open CrazyStage has none. The free text goes with
    // a price of 0, and the diamond icon is on exactly when that text is off.
    bool fight, buy, train, shop, free;
  } cases[] = {
      {GameType::Race, GameStatus::Locked, 100, false, true, false, false, false},
      {GameType::Race, GameStatus::Unlocked, 100, true, false, false, false, false},
      {GameType::Merge, GameStatus::Unlocked, 0, false, false, true, false, true},
      {GameType::Shop, GameStatus::Unlocked, 0, false, false, false, true, true},
      {GameType::CrazyStage, GameStatus::Unlocked, 200, false, false, false, false, false},
      {GameType::MainStage, GameStatus::Unlocked, 0, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << game::EnumName(c.type) << " " << game::EnumName(c.status));
    // The popup is not closed between rows, so a button left on from the row before would fail the
    // next one.
    popup->Show(c.type, c.status, c.price);
    EXPECT_TRUE(popup->isShow);
    EXPECT_EQ(On(popup->fightBtn), c.fight);
    EXPECT_EQ(On(popup->buyBtn), c.buy);
    EXPECT_EQ(On(popup->trainBtn), c.train);
    EXPECT_EQ(On(popup->shopBtn), c.shop);
    EXPECT_EQ(On(popup->freeUnlockTextGo), c.free);
    EXPECT_EQ(On(popup->diamondIconGo), !c.free);
    EXPECT_FALSE(On(popup->upgradeBtn)) << "no next farm level without the farm";
  }
  // Cleared so that the count below holds only what the next call logs.
  tw->log().Clear();
  popup->Show(GameType::Race, GameStatus::Broken, 0);
  EXPECT_EQ(tw->log().Errors(), 1) << "an unexpected status is logged, not thrown";
}

TEST_F(MainBaseBuildingTest, BuyingSpendsExactlyThePriceOnceAndOpensTheBuildingInPlace) {
  SetStatus(GameType::Sweeping, GameStatus::Locked);
  auto* b = Building(GameType::Sweeping);
  SetDiamonds(49);
  // The click carries no building with it; the trigger is what brings this one into the popup, so
  // it has to come first.
  b->LockedTrigger();
  popup->OnBuyClick();
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Diamond), 49) << "one short: nothing spent";
  EXPECT_TRUE(On(b->lockedGo));

  SetDiamonds(100);
  StepSeconds(0.6);
  popup->OnBuyClick();
  // The 50 diamonds left after the first press would pay for a second purchase, so a balance of 50
  // and not 0 shows that the repeated press was ignored.
  popup->OnBuyClick();  // a double press
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Diamond), 50);
  EXPECT_EQ(game::GameData::Instance().GetGameStatus(GameType::Sweeping), GameStatus::Unlocked);
  // Read without a step in between, so the building must react to the unlock within the click
  // itself.
  EXPECT_TRUE(On(b->unlockGo)) << "the unlock event pops the building in";
  EXPECT_TRUE(On(popup->fightBtn));
  EXPECT_FALSE(On(popup->buyBtn));
  // The sound is counted only after a step, and must have started once in spite of the two
  // presses.
  Step();
  EXPECT_EQ(Plays("Audio/buildsuccess"), 1);

  b->LockedTriggerOff();
  EXPECT_FALSE(popup->isShow);
}

TEST_F(MainBaseBuildingTest, TwoRingsWithinAFifthOfASecondPlayOneBuildingSound) {
  popup->Show(GameType::Race, GameStatus::Unlocked, 0);
  StepSeconds(0.1);
  popup->Show(GameType::Shop, GameStatus::Unlocked, 0);
  StepSeconds(0.5);
  EXPECT_EQ(Plays("Audio/carbase"), 1);
  // Half a second later the shop's sound has still not started: a sound that comes too soon is
  // dropped, not postponed.
  EXPECT_EQ(Plays("Audio/storebase"), 0);
  // By now more than a fifth of a second has passed since the earlier sounds, so the same call is
  // heard.
  popup->Show(GameType::Shop, GameStatus::Unlocked, 0);
  StepSeconds(0.5);
  EXPECT_EQ(Plays("Audio/storebase"), 1);
}

TEST_F(MainBaseBuildingTest, TheFarmUpgradeIsOfferedForTheFarmOnlyAndHiddenAfterOne) {
  // Created before the popup is shown, as the popup can offer an upgrade only when a provider is
  // registered.
  world().CreateObject("FarmLevels")->AddComponent<OneMoreLevel>();
  game::GameData& d = game::GameData::Instance();
  // Exactly the price, so the balance must end at 0.
  d.AddResourceByType(game::ResType::Card, 5);
  popup->Show(GameType::Race, GameStatus::Unlocked, 0);
  // A next level exists by now, so only the mode keeps the button away.
  EXPECT_FALSE(On(popup->upgradeBtn));
  popup->Show(GameType::Merge, GameStatus::Unlocked, 0);
  ASSERT_TRUE(On(popup->upgradeBtn));
  EXPECT_EQ(popup->upgradePriceText->text, "5");
  // Read beforehand and compared as a difference, so the test does not depend on the level at
  // which the farm starts.
  const int level = d.GetMergeBuildingLevel();
  popup->OnUpgradeClick();
  EXPECT_EQ(d.GetMergeBuildingLevel(), level + 1);
  EXPECT_EQ(d.GetResourceByType(game::ResType::Card), 0);
  // The provider would still return a next level, so it is the click that hides the button.
  EXPECT_FALSE(On(popup->upgradeBtn));
}

}  // namespace
}  // namespace actor_test
