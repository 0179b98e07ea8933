// A Crazy run in its scene, headless: the clock and its title, the card choice (pause, offers,
// free and paid re-rolls and take-alls, allies swallowed or switched, short and empty offers)
// and the run panels (only the played mode's opens, the credit on real time, one booking).
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/crazy/Card.h"
#include "game/stages/modes/crazy/CardChoosePanel.h"
#include "game/stages/modes/crazy/CrazyPlayer.h"
#include "game/stages/modes/crazy/CrazyStageFailPanel.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"
#include "game/stages/modes/crazy/CrazyStageSuccessPanel.h"
#include "game/stages/modes/crazy/CrazyStageTitlePanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

namespace {

using game::CrazyBattleMode;
using game::CrazyStageSO;
using game::GameState;
using Card = CrazyStageSO::CardInfo;
using Type = CrazyStageSO::CardType;

// Seconds are cut off, not rounded: 59.6 gives 0:59 and 61.9 gives 1:01. A time below zero is
// shown as 0:00.
TEST(CrazyTitle, ShowsWholeMinutesAndTheSecondsPart) {
  struct Case {
    float t;
    const char* text;
  };
  for (const Case& c : {Case{300, "5:00"}, Case{59.6f, "0:59"}, Case{61.9f, "1:01"}, Case{0, "0:00"}, Case{-1, "0:00"}})
    EXPECT_EQ(game::CrazyStageTitlePanel::Format(c.t), c.text) << c.t;
}

// The outside defence scene of level 1, as the hub starts it.
struct CrazyScene : ::testing::Test {
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;
  // The pool is shared by the process: each test starts from the asset again.
  ~CrazyScene() override {
    // The world is taken down before the pool is reset, so the scene's objects do not outlive the
    // pool they draw from.
    run.reset();
    CrazyStageSO::ResetInstance();
  }

  // The mode and the window are set on the manager before the scene loads, because the mode
  // decides which scene that is and the scene's objects find both already in place.
  void Load(CrazyBattleMode mode = CrazyBattleMode::OutsideDefense) {
    run = game.NewRun();
    game::CrazyStageManager* m = game::CrazyStageManager::Instance();
    m->CrazyBattleMode = mode;
    m->TimeRangeNo = 0;
    run->LoadScene(std::string(game::CrazyStageManager::SceneOf(mode)));
    run->Step();
  }
  game::CrazyStageManager* manager() { return game::CrazyStageManager::Instance(); }
  game::CardChoosePanel* cards() { return game::CardChoosePanel::GetCardChoosePanel(); }
  template <class T>
  T* Find() {
    // Inactive objects are included, since the result panels stay hidden until the run ends. Gives
    // the first match, or null if there is none.
    for (T* p : run->world().FindObjectsOfType<T>(true)) return p;
    return nullptr;
  }
  float timeScale() { return run->world().time().timeScale(); }
  // Null while the container is missing or no body is steered, so waiting conditions test it
  // before reading the role.
  game::PlayerBase* steered() {
    game::PlayerContainer* pc = game::PlayerContainer::Instance();
    return pc ? pc->ControlledPlayerBase.Get() : nullptr;
  }
  // The cards now on offer, in slot order. Slots without a card are inactive and left out, so the
  // size is the number of cards offered.
  std::vector<game::Card*> shown() {
    std::vector<game::Card*> out;
    for (const auto& c : cards()->cardList)
      if (c && c->object().activeSelf()) out.push_back(c.Get());
    return out;
  }
  // The first stick drag: the run starts and its part wakes.
  void Drag() {
    game::JoystickControl* js = game::JoystickControl::Instance();
    // A failed assertion here leaves this helper but not the test that called it.
    ASSERT_NE(js, nullptr);
    testing_support::StickDriver stick(*run, *js);
    stick.Hold({0, 60});
    run->Step(3);
    stick.LetGo();
    run->Step();
  }
  // Invokes the button's listeners directly, without a pointer or a check that the button can be
  // seen. False means the card has no such button.
  static bool Pressed(engine::Button* b) {
    if (!b) return false;
    b->onClick.Invoke();
    return true;
  }
};

TEST_F(CrazyScene, TheRunStartsOnTheFirstDragAndItsClockCountsDown) {
  Load();
  ASSERT_TRUE(manager()->CurrentStageConfig);
  EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::CrazyStage);
  // Time passes before the first drag to show that the clock stands at its full 300 seconds until
  // the run starts.
  run->StepSeconds(0.2);
  game::CrazyStageTitlePanel* title = Find<game::CrazyStageTitlePanel>();
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->currentTime, 300);
  EXPECT_FALSE(manager()->IsInSurvive);
  Drag();
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Playing);
  EXPECT_TRUE(manager()->IsInSurvive);
  run->StepSeconds(2);
  // The title follows the manager's clock with a small tolerance. About two seconds have passed,
  // so the time left must be below 299.
  EXPECT_NEAR(title->currentTime, manager()->StageTime, 0.05);
  EXPECT_LT(manager()->StageTime, 299);
}

TEST_F(CrazyScene, TheFirstBoxOffersThreeAlliesPausesAndTheTakenAllyIsSwallowed) {
  Load();
  Drag();
  cards()->Show();
  run->Step();
  EXPECT_EQ(timeScale(), 0);
  ASSERT_EQ(shown().size(), 3u);
  // The hand is still empty, and in that state the offer holds allies and no weapons.
  for (game::Card* c : shown()) EXPECT_EQ(c->theCardInfo.cardType, Type::Actor);
  EXPECT_FALSE(cards()->getAllBtn->object().activeSelf());
  EXPECT_TRUE(cards()->reRollBtn->object().activeSelf());
  const game::RoleType role = shown()[0]->theCardInfo.roleType;
  ASSERT_TRUE(Pressed(shown()[0]->actorBtn.Get()));
  EXPECT_FALSE(cards()->object().activeSelf());
  EXPECT_EQ(timeScale(), 1);
  // The chosen ally is not steered at once, so the test steps until the body has changed or the
  // limit is reached.
  ASSERT_TRUE(run->StepUntil([&] { return steered() && steered()->roleType == role; }, 5 * 60));
  ASSERT_EQ(CrazyStageSO::Instance().GetHandCard().size(), 1u);
  EXPECT_EQ(CrazyStageSO::Instance().GetHandCard()[0].roleType, role);
}

TEST_F(CrazyScene, ReRollAndTakeAllAreFreeOnceThenCostAnAdvertisement) {
  Load();
  Drag();
  CrazyStageSO& so = CrazyStageSO::Instance();
  // Weapons only from here: the hand holds a weapon, the pool no allies.
  so.CardInfos = {{Type::Weapon, game::RoleType::None, game::LootObject::Pistol, 5},
                  {Type::Weapon, game::RoleType::None, game::LootObject::Laser, 5},
                  {Type::Weapon, game::RoleType::None, game::LootObject::Assault, 5},
                  {Type::Weapon, game::RoleType::None, game::LootObject::SMG, 5}};
  // Three copies of one weapon are put in the hand, so another one on offer counts as an upgrade
  // instead of a new weapon.
  so.AddCardToHand(so.CardInfos[0]);
  so.AddCardToHand(so.CardInfos[0]);
  so.AddCardToHand(so.CardInfos[0]);
  cards()->Show();
  run->Step();
  EXPECT_TRUE(cards()->getAllBtn->object().activeSelf());
  EXPECT_TRUE(cards()->reRollFreeGo->activeSelf());
  EXPECT_FALSE(cards()->reRollAdGo->activeSelf());
  // A kind held three times: the upgrade badge and four stars.
  for (game::Card* c : shown()) {
    // Four kinds compete for three slots, so the pistol may be left out of the offer. The badge
    // and the stars are checked when it is there: three held and the one offered make four.
    if (c->theCardInfo.lootObject != game::LootObject::Pistol) continue;
    EXPECT_TRUE(c->upgradeWeaponGo->activeSelf());
    EXPECT_FALSE(c->newWeaponGo->activeSelf());
    int stars = 0;
    for (const auto& s : c->fullStarList) stars += s->activeSelf();
    EXPECT_EQ(stars, 4);
  }
  // The free re-roll, then the button hides for this opening.
  cards()->OnReRollClick();
  EXPECT_FALSE(cards()->reRollBtn->object().activeSelf());
  EXPECT_EQ(shown().size(), 3u);
  // The free take-all arms three companions (or levels them) and closes.
  const size_t before = so.GetHandCard().size();
  run->StepSeconds(0.6);
  cards()->OnGetAllClick();
  EXPECT_EQ(so.GetHandCard().size(), before + 3);
  EXPECT_FALSE(cards()->object().activeSelf());
  EXPECT_EQ(timeScale(), 1);

  // The next opening: both cost an advertisement, a refused one changes nothing.
  cards()->Show();
  run->Step();
  // The free uses do not come back with a new opening in the same run: the advertisement marks
  // have replaced the free ones.
  EXPECT_TRUE(cards()->reRollAdGo->activeSelf());
  EXPECT_TRUE(cards()->getAllAdGo->activeSelf());
  const std::vector<Card> offer = [&] {
    std::vector<Card> o;
    for (game::Card* c : shown()) o.push_back(c->theCardInfo);
    return o;
  }();
  run->StepSeconds(0.6);
  // The backend has not been told that an advertisement is available, so neither press may change
  // the offer or the hand.
  cards()->OnReRollClick();
  run->StepSeconds(0.6);
  cards()->OnGetAllClick();
  run->Step();
  EXPECT_TRUE(cards()->object().activeSelf());
  EXPECT_EQ(so.GetHandCard().size(), before + 3);
  EXPECT_EQ(shown().size(), offer.size());

  // An advertisement watched but cancelled pays nothing; one watched to its reward re-rolls,
  // and one more takes all.
  game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
  // The tag picks the button and also names the advertisement in the callbacks, which arrive in
  // the order shown, completed or failed, hidden. The first wait outlasts the throttle of the
  // previous press, and the last lets the outcome take effect.
  auto watch = [&](const char* tag, bool complete) {
    run->StepSeconds(0.6);
    if (std::string(tag) == "reRoll") cards()->OnReRollClick();
    else cards()->OnGetAllClick();
    game.backend()->SendCallback("callback_didShowAdWithTag", tag);
    game.backend()->SendCallback(complete ? "callback_didCompleteAdWithTag" : "callback_didFailToCompleteAdWithTag", tag);
    game.backend()->SendCallback("callback_didHideAdWithTag", tag);
    run->StepSeconds(2.5);
  };
  watch("reRoll", false);
  // After a cancelled advertisement the button stays, so the re-roll can be tried again. The paid
  // one below hides it, as the free one did.
  EXPECT_TRUE(cards()->reRollBtn->object().activeSelf());
  watch("reRoll", true);
  EXPECT_FALSE(cards()->reRollBtn->object().activeSelf());
  EXPECT_TRUE(cards()->object().activeSelf());
  const size_t offered = shown().size();
  watch("GetAllCard", true);
  // The hand grew by three with the free take-all and now by the number of cards on offer after
  // the paid re-roll.
  EXPECT_EQ(so.GetHandCard().size(), before + 3 + offered);
  EXPECT_FALSE(cards()->object().activeSelf());
}

TEST_F(CrazyScene, ShortOffersHideTheirEmptySlotsAndAnEmptyOneOpensNothing) {
  Load();
  Drag();
  CrazyStageSO& so = CrazyStageSO::Instance();
  so.CardInfos = {{Type::Actor, game::RoleType::Soldier, game::LootObject::None, 5}};
  cards()->Show();
  run->Step();
  EXPECT_EQ(shown().size(), 1u);
  so.CardInfos.clear();
  // A box picked meanwhile opens the choice again once this one closes: with nothing left,
  // it does not.
  cards()->Show();
  // A Show during an open choice is counted and does not disturb the offer on screen. Hide then
  // works through the count.
  EXPECT_EQ(cards()->QueuedOpenings(), 1);
  cards()->Hide();
  EXPECT_FALSE(cards()->object().activeSelf());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_TRUE(run->log().Contains("no card left to offer"));
}

TEST_F(CrazyScene, AMissingAllyTemplateMakesNothingAndStaysOutOfTheHand) {
  Load();
  Drag();
  game::CrazyPlayer* helper = game::CrazyPlayer::Instance();
  ASSERT_NE(helper, nullptr);
  // The template is looked up before the ally is queued, so a missing one returns false and leaves
  // nothing pending.
  EXPECT_FALSE(helper->TakeAlly(game::RoleType::Gooler));
  EXPECT_TRUE(run->log().Contains("TakeAlly: no template Prefabs/AllItem/Enemy/Enemy_Gooler"));
  EXPECT_EQ(helper->PendingAllies(), 0u);
}

TEST_F(CrazyScene, TwoAlliesInOneTakeAllSwitchTheBodyTwiceAndTheSecondStays) {
  Load();
  Drag();
  game::CrazyPlayer* helper = game::CrazyPlayer::Instance();
  ASSERT_TRUE(helper->TakeAlly(game::RoleType::Soldier));
  // The call succeeds although the first ally is still on its way: true means accepted, not yet
  // steered.
  ASSERT_TRUE(helper->TakeAlly(game::RoleType::SwordMan));
  // The second waits until the first is steered, then takes its place.
  EXPECT_EQ(helper->PendingAllies(), 1u);
  // The limit is longer than for a single ally because two changes of body follow one another.
  ASSERT_TRUE(run->StepUntil([&] { return steered() && steered()->roleType == game::RoleType::SwordMan; }, 8 * 60));
  EXPECT_EQ(helper->PendingAllies(), 0u);
}

TEST_F(CrazyScene, OnlyThePlayedModesPanelsOpenAndAWinIsCreditedOnRealTime) {
  Load();
  Drag();
  game::CrazyStageSuccessPanel* win = Find<game::CrazyStageSuccessPanel>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->crazyBattleMode, CrazyBattleMode::OutsideDefense);
  // Another battle mode kept: this scene's panels stay shut.
  manager()->CrazyBattleMode = CrazyBattleMode::Simulate;
  game::GameManager::Instance()->ChangeGameState(GameState::Success);
  run->Step();
  EXPECT_FALSE(win->object().activeSelf());
  // Going back to Playing makes the next Success a new change of state, which the panel can
  // answer.
  game::GameManager::Instance()->ChangeGameState(GameState::Playing);
  manager()->CrazyBattleMode = CrazyBattleMode::OutsideDefense;
  game::GameManager::Instance()->ChangeGameState(GameState::Success);
  run->Step();
  ASSERT_TRUE(win->object().activeSelf());
  EXPECT_FALSE(manager()->IsInSurvive);
  const int coin = manager()->CurrentStageConfig->coin;
  const int coins = game::GameData::Instance().GetResourceByType(game::ResType::Coin);
  // Game time is stopped, so a credit that waited on it would not arrive. Nothing is booked after
  // 2.3 real seconds, and the coins are there after 2.7.
  run->world().time().SetTimeScale(0);
  win->OnHomeClick();
  // The second press must not book again: the total rises by one reward and the level goes from 1
  // to 2.
  win->OnHomeClick();
  run->StepSeconds(2.3);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin), coins);
  run->StepSeconds(0.4);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin), coins + coin);
  EXPECT_EQ(engine::Prefs::GetInt(game::CrazyStageManager::kStageLevelKey), 2);
  EXPECT_EQ(game::LoadingScene::NextScene(), "Mainbase");
}

TEST_F(CrazyScene, RetryBooksTheLossThenReloadsTheKeptModesScene) {
  // The hit points are stored before the scene loads, so that the run begins with two.
  game.store().SetInt("CITY_HP_KEY", 2);
  Load(CrazyBattleMode::OutsideDefense);
  Drag();
  game::CrazyStageFailPanel* lost = Find<game::CrazyStageFailPanel>();
  ASSERT_NE(lost, nullptr);
  game::GameManager::Instance()->ChangeGameState(GameState::Fail);
  run->Step();
  ASSERT_TRUE(lost->object().activeSelf());
  lost->OnRetryClick();
  // The retry has already booked the loss and chosen the next scene. Quitting after it changes
  // neither: the city drops from 2 to 1 and not to 0, and the run's own scene is loaded again.
  lost->OnQuitClick();
  EXPECT_EQ(game::GameData::Instance().GetCityHp(), 1);
  EXPECT_EQ(game::LoadingScene::NextScene(), "CrazyStageOut");
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Prepare);
}

}  // namespace
