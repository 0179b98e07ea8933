// The ally screen, its class blocks and role icons, the property sheet, the affordability
// markers and the new-role popup, from their prefabs.
#include "engine/core/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/config/RoleClassSO.h"
#include "game/ui/screens/role/CardUI.h"
#include "game/ui/screens/role/CheckCanUpdate.h"
#include "game/ui/screens/role/RoleClassItem.h"
#include "game/ui/screens/role/UIModelControl.h"
#include "game/ui/screens/role/UnlockNewRoleUI.h"
#include "game/ui/screens/role/UpgradeUI.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

using game::RoleClass;
using game::RoleType;

class RoleScreensTest : public ScreensFixture {
 protected:
  // Blocks are looked up only after ShowUI and one step, so tests should open the screen through
  // this helper before calling Block.
  game::CardUI* OpenCard() {
    engine::SceneObject* canvas = LoadScreen("CardUI");
    auto* card = canvas->GetComponent<game::CardUI>();
    card->ShowUI();
    tw->Step();
    return card;
  }
  // Returns null when the class has no block, so callers assert on the result before they use it.
  game::RoleClassItem* Block(const std::string& cls) {
    engine::SceneObject* o = Lookup("CardUI/Canvas/Scroll/Content/" + cls);
    return o ? o->GetComponent<game::RoleClassItem>() : nullptr;
  }
};

// A block is 500 high with its first row of four and grows by 228 for each further row. Five roles
// give (5 - 1) / 4 = 1 extra row, so 728, and the bar lies 122 above the lower edge at -606.
TEST_F(RoleScreensTest, BlocksStackFromTheTopAndGrowARowPerFourRoles) {
  // Heights and bottom bars by role count, on a block laid out by hand.
  struct Case {
    int n;
    float height, bar;
  };
  // The counts lie on both sides of each row break: 4 and 5, then 8 and 9.
  for (Case c : {Case{1, 500, -378}, Case{4, 500, -378}, Case{5, 728, -606}, Case{8, 728, -606}, Case{9, 956, -834}}) {
    SCOPED_TRACE(c.n);
    game::RoleClassItem item;
    // Only the length of the list matters for the height, so one type is repeated. The item
    // belongs to no scene object here, and GetItemHeight has to work without one.
    item._roleTypesList.assign(static_cast<size_t>(c.n), RoleType::Car);
    EXPECT_EQ(item.GetItemHeight(), c.height);
    EXPECT_EQ(-(c.height - game::RoleClassItem::kBottomBarInset), c.bar);
  }

  OpenCard();
  // Sums the heights of the blocks above. Since each block is expected at -y, the blocks must
  // stand in the order of roleList without gaps.
  float y = 0;
  int blocks = 0;
  for (const auto& rc : game::RoleClassSO::Instance().roleList) {
    if (rc.RoleClass == RoleClass::Master) {
      // Master gets no block, and skipping it leaves y unchanged, so the block after it closes up.
      EXPECT_EQ(Lookup("CardUI/Canvas/Scroll/Content/Master"), nullptr);
      continue;
    }
    game::RoleClassItem* b = Block(game::EnumName(rc.RoleClass));
    ASSERT_NE(b, nullptr);
    const int n = static_cast<int>(rc.RoleTypes.size());
    // The division is done in integers before the cast. In floats, five roles would still give one
    // row but six would give 1.25.
    const float h = 500 + 228.0f * static_cast<float>((n - 1) / 4);
    EXPECT_EQ(b->rectTrans->sizeDelta.y, h);
    EXPECT_EQ(b->rectTrans->anchoredPosition().y, -y);
    EXPECT_EQ(b->bottomRectTrans->anchoredPosition().y, -(h - 122));
    EXPECT_EQ(b->OneTypeContentTrans->childCount(), rc.RoleTypes.size());
    y += h;
    ++blocks;
  }
  // Without this count the loop would also pass on an empty role list.
  EXPECT_EQ(blocks, 7);
  // The content is 50 longer than the stacked blocks together.
  EXPECT_EQ(At("CardUI/Canvas/Scroll/Content")->GetComponent<engine::RectTransform>()->sizeDelta.y, y + 50);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(RoleScreensTest, UpgradingAClassPaysBothPricesOnceAndRefreshesEveryBlock) {
  SetBalance(100000, 100);
  OpenCard();
  game::RoleClassItem* melee = Block("Melee");
  game::RoleClassItem* range = Block("Range");
  ASSERT_TRUE(melee && range);
  const std::string bar = "CardUI/Canvas/Scroll/Content/Melee/Bottom/";
  // Both prices are saved before the press, because a refresh replaces the block's numbers with
  // those of the following level.
  const int coins = melee->coinNumber, diamonds = melee->diamondNumber;
  // GetUpgradeRes takes the level to be reached, so 2 asks for the price of leaving level 1.
  EXPECT_EQ(coins, melee->_roleClassStruct.GetUpgradeRes(game::ResType::Coin, 2));
  EXPECT_EQ(TextAt(bar + "Money/moneyText"), std::to_string(coins));
  EXPECT_TRUE(Shown(bar + "upgradeBtn"));
  EXPECT_FALSE(Shown(bar + "notEnoughBtn"));
  const int rangeCoinsBefore = range->coinNumber;

  // Two presses within the throttle buy one level.
  Press(bar + "upgradeBtn");
  Press(bar + "upgradeBtn");
  // Level 2 and a single payment show that the second press was dropped as a whole, with neither a
  // level nor a price taken.
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Melee), 2);
  EXPECT_EQ(Coins(), 100000 - coins);
  EXPECT_EQ(Diamonds(), 100 - diamonds);
  EXPECT_EQ(TextAt("CardUI/Canvas/Scroll/Content/Melee/LevelText"), "Lv.2");
  EXPECT_TRUE(Shown(bar + "LevelUpEffect"));
  EXPECT_TRUE(data().IsGameProcessFinish("Process_FinishLevelUpAlly"));
  EXPECT_TRUE(data().IsGameProcessFinish("Process_FirstUpdateAlly"));
  // Every block heard the level-up; Range's own price did not change.
  EXPECT_EQ(range->coinNumber, rangeCoinsBefore);

  // A shortfall: the not-enough button, the message, nothing paid.
  Wait(0.6);
  SetBalance(10, 0);
  melee->RefreshUpdate();  // as the next opening of the screen does
  EXPECT_TRUE(Shown(bar + "notEnoughBtn"));
  Press(bar + "notEnoughBtn");
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Melee), 2);
  EXPECT_EQ(Coins(), 10);
  // Calling back() on an empty list is undefined, so the test stops here if no message came.
  ASSERT_FALSE(Tips().empty());
  EXPECT_EQ(Tips().back(), "Need More Money!");
}

TEST_F(RoleScreensTest, AtTheTopLevelNeitherButtonShowsAndAClickChangesNothing) {
  const int top = game::GameConfig::Instance().maxLevel;
  // The level is set before the screen opens, so the block is at the top from its first refresh.
  data().SetRoleLevel(RoleClass::Range, top);
  // The balance is set high so that the missing upgrade button is due to the level and not to a
  // shortfall.
  SetBalance(10000000, 1000);
  OpenCard();
  const std::string bar = "CardUI/Canvas/Scroll/Content/Range/Bottom/";
  EXPECT_FALSE(Shown(bar + "upgradeBtn"));
  EXPECT_FALSE(Shown(bar + "notEnoughBtn"));
  // Neither button is there to press, so the handler is called directly and has to refuse on its
  // own.
  Block("Range")->OnBtnClick();
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Range), top);
  EXPECT_EQ(Coins(), 10000000);
}

TEST_F(RoleScreensTest, AWrappedPriceIsNeverAffordable) {
  OpenCard();
  game::RoleClassItem* tools = Block("Tools");
  ASSERT_NE(tools, nullptr);
  // A formula that wraps the 32-bit price below 0 at the next level.
  tools->_roleClassStruct.updateResList = {{game::ResType::Coin, 0, 1000000000, 0}};
  // A plain "price <= balance" test would accept a negative price even with 5 coins, and paying it
  // would add coins. The sign has to be checked too.
  SetBalance(5, 5);
  tools->RefreshUpdate();
  // Confirms that the price really wrapped. A huge positive price would pass the checks below as
  // an ordinary shortfall and prove nothing.
  ASSERT_LT(tools->coinNumber, 0);
  EXPECT_FALSE(Shown("CardUI/Canvas/Scroll/Content/Tools/Bottom/upgradeBtn"));
  EXPECT_TRUE(Shown("CardUI/Canvas/Scroll/Content/Tools/Bottom/notEnoughBtn"));
  // The direct call bypasses the button choice, so the purchase itself must refuse the price as
  // well.
  tools->OnBtnClick();
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Tools), 1);
  EXPECT_EQ(Coins(), 5);
  EXPECT_FALSE(tools->_roleClassStruct.CanUpdate(1));
}

TEST_F(RoleScreensTest, IconsShowLocksNewMarksAndTheUnlockedCount) {
  const auto cannon = game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Cannon).RoleTypes;
  // All cannons but only one vehicle are unlocked, which gives one class with a full, green count
  // and one with a partial count in another colour.
  for (RoleType t : cannon) data().UnlockRoleType(t);
  data().UnlockRoleType(RoleType::Car);
  OpenCard();
  const std::string content = "CardUI/Canvas/Scroll/Content/";
  EXPECT_EQ(TextAt(content + "Cannon/UnlockNumberText"), std::to_string(cannon.size()) + "/" + std::to_string(cannon.size()));
  EXPECT_EQ(At(content + "Cannon/UnlockNumberText")->GetComponent<engine::Text>()->color, engine::Color(0, 1, 0, 1));
  const auto vehicles = game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Vehicle).RoleTypes;
  EXPECT_EQ(TextAt(content + "Vehicle/UnlockNumberText"), "1/" + std::to_string(vehicles.size()));
  EXPECT_NE(At(content + "Vehicle/UnlockNumberText")->GetComponent<engine::Text>()->color, engine::Color(0, 1, 0, 1));
  EXPECT_FALSE(Shown(content + "Vehicle/Types/Car/Lock"));
  // A role unlocked since the last closing shows no lock but a new mark; Truck, which stays
  // locked, is the contrast.
  EXPECT_TRUE(Shown(content + "Vehicle/Types/Car/New"));
  EXPECT_TRUE(Shown(content + "Vehicle/Types/Truck/Lock"));
  EXPECT_EQ(At(content + "Vehicle/Types/Car/ItemImage")->GetComponent<engine::Image>()->sprite, "UI/Texture/UITexture/card/icon_in/Car");

  // A locked icon says how to unlock; an unlocked one opens its sheet with its model.
  Press(content + "Vehicle/Types/Truck/Lock");
  EXPECT_EQ(Tips().back(), "Control to unlock");
  Press(content + "Vehicle/Types/Car");
  EXPECT_TRUE(Shown("CardUI/Canvas/UpgradeUI"));
  EXPECT_EQ(TextAt("CardUI/Canvas/UpgradeUI/Panel/levelText"), "Lv.1");
  engine::SceneObject* root = At("CardUI/UpgradeStage/ModelRoot");
  // Exactly one model may stand on the stage, and the check also guards the index into children()
  // below.
  ASSERT_EQ(root->transform().childCount(), 1);
  EXPECT_EQ(root->transform().children()[0]->object().name(), "Show_Car");
  EXPECT_EQ(root->transform().children()[0]->object().layer(), engine::Layers::NameToLayer("UIModel"));

  // Closing the screen clears the new marks.
  At("CardUI/Canvas")->GetComponent<game::CardUI>()->OnHideEnd();
  EXPECT_FALSE(data().IsNewRoleType(RoleType::Car));
}

TEST_F(RoleScreensTest, TheHallMarkersSayWhetherAnyUpgradeIsAffordable) {
  // This progress is needed for the marker loaded at the end, since a marker stays hidden until
  // its hall's tutorial stage is reached.
  data().FinishGameProcess("Process_FinishFirstStage");
  data().FinishGameProcess("Process_FinishSecondStage");
  SetBalance(0, 0);
  // True asks about the hero, false about the ally classes.
  EXPECT_FALSE(game::CheckCanUpdate::ComputeCanBuy(true));
  EXPECT_FALSE(game::CheckCanUpdate::ComputeCanBuy(false));
  const auto master = game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Master);
  const auto machine = game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Machine);
  // Enough for the cheapest ally class only, not for the hero.
  const int allyCoins = game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Melee).GetUpgradeRes(game::ResType::Coin, 2);
  SetBalance(allyCoins, 100);
  // Guards the premise of the next two lines: if the hero cost no more than Melee, one balance
  // could not tell the two answers apart.
  EXPECT_LT(allyCoins, master.GetUpgradeRes(game::ResType::Coin, 2));
  EXPECT_FALSE(game::CheckCanUpdate::ComputeCanBuy(true));
  EXPECT_TRUE(game::CheckCanUpdate::ComputeCanBuy(false));
  // Every ally class at the top but one that costs more than the balance.
  for (const auto& rc : game::RoleClassSO::Instance().roleList)
    if (rc.RoleClass != RoleClass::Master) data().SetRoleLevel(rc.RoleClass, game::GameConfig::Instance().maxLevel);
  // Only Machine can still rise, so the answer depends on its price alone. One coin less gives
  // false and the exact price gives true, which makes the limit inclusive.
  data().SetRoleLevel(RoleClass::Machine, 1);
  SetBalance(machine.GetUpgradeRes(game::ResType::Coin, 2) - 1, 100);
  EXPECT_FALSE(game::CheckCanUpdate::ComputeCanBuy(false));
  SetBalance(machine.GetUpgradeRes(game::ResType::Coin, 2), 100);
  EXPECT_TRUE(game::CheckCanUpdate::ComputeCanBuy(false));

  // The marker itself follows every resource change.
  LoadScreen("CheckCanUpdateAlly");
  game::CheckCanUpdate* mark = At("CheckCanUpdateAlly/Canvas/CheckCanUpdate")->GetComponent<game::CheckCanUpdate>();
  tw->Step();
  EXPECT_TRUE(mark->canBuy);
  EXPECT_TRUE(mark->animator->GetBool("Enough"));
  // No step follows the change of balance, so the marker must update its animator within the
  // resource change itself.
  SetBalance(0, 0);
  EXPECT_FALSE(mark->animator->GetBool("Enough"));
}

// The run starts without finished tutorial stages, so the hero marker must be hidden right after
// loading.
TEST_F(RoleScreensTest, AMarkerWaitsForItsHallsTutorialStage) {
  LoadScreen("CheckCanUpdateHero");
  EXPECT_FALSE(Shown("CheckCanUpdateHero/Canvas/CheckCanUpdate"));
}

class UnlockNewRoleTest : public ScreensFixture {
 protected:
  game::UnlockNewRoleUI* popup = nullptr;
  // The roles are queued before the popup shows, and it presents them in the order given here.
  void Open(std::vector<RoleType> waiting) {
    for (RoleType t : waiting) data().AddRoleTypeToPrepareUnlock(t);
    popup = LoadScreen("UnlockNewRoleUI")->GetComponent<game::UnlockNewRoleUI>();
    popup->Show();
    tw->Step();
  }
  // This name hides the fixture's Shown(path) within the class, so tests here read activeSelf
  // instead. Destroyed children are passed over, because a replaced model can still be listed for
  // a while.
  std::string Shown() {
    engine::SceneObject* root = At("UnlockNewRoleUI/UnlockStage/ModelRoot");
    for (engine::Transform* c : root->transform().children())
      if (!c->object().destroyed()) return c->object().name();
    return "";
  }
  // The wait gives the popup time to move on before the caller presses again.
  void Ok() {
    Press("UnlockNewRoleUI/Canvas/Panel/OK");
    Wait(0.6);
  }
};

TEST_F(UnlockNewRoleTest, WithNoneWaitingItHidesAtOnce) {
  Open({});
  EXPECT_EQ(popup->currentRoleType, RoleType::None);
  Wait(1);
  EXPECT_FALSE(popup->object().activeSelf());
}

TEST_F(UnlockNewRoleTest, ShowsEachWaitingRoleAndUnlocksItOnceOnOk) {
  Open({RoleType::IceCar, RoleType::Scientist});
  EXPECT_EQ(popup->currentRoleType, RoleType::IceCar);
  EXPECT_EQ(Shown(), "Show_IceCar");
  Press("UnlockNewRoleUI/Canvas/Panel/OK");
  // The unlock takes effect with the press itself, before the animation has run.
  EXPECT_TRUE(data().IsRoleTypeUnlock(RoleType::IceCar));
  // A repeated OK while "Next" plays counts nothing more.
  Wait(0.6);
  // The press is made only while IceCar is still current. Once Scientist is up, the same press
  // would unlock it and break the check below.
  if (popup->currentRoleType == RoleType::IceCar) Press("UnlockNewRoleUI/Canvas/Panel/OK");
  Wait(1);
  EXPECT_EQ(popup->currentRoleType, RoleType::Scientist);
  EXPECT_EQ(Shown(), "Show_Scientist");
  // Being shown does not unlock a role; it needs an OK of its own.
  EXPECT_FALSE(data().IsRoleTypeUnlock(RoleType::Scientist));
  Ok();
  EXPECT_TRUE(data().IsRoleTypeUnlock(RoleType::Scientist));
  // OK during "Hide" unlocks nothing and counts nothing twice.
  Press("UnlockNewRoleUI/Canvas/Panel/OK");
  Wait(1);
  EXPECT_FALSE(popup->object().activeSelf());
  int scientists = 0;
  // Each match adds 1, so the sum is the number of Scientist entries still waiting.
  for (RoleType t : data().GetPrepareUnlockRoleList()) scientists += t == RoleType::Scientist;
  EXPECT_EQ(scientists, 0);
  // The class must count one unlocked role after two presses of OK; a repeated unlock would make
  // it 2.
  EXPECT_EQ(data().GetUnlockRoleCountByRoleClass(game::RoleClassSO::Instance().GetRoleClassByRoleType(RoleType::Scientist)), 1);
}

TEST_F(UnlockNewRoleTest, OneWaitingRoleHidesAfterItsOk) {
  Open({RoleType::Truck});
  Ok();
  EXPECT_TRUE(data().IsRoleTypeUnlock(RoleType::Truck));
  Wait(1);
  EXPECT_FALSE(popup->object().activeSelf());
  // The model stage lies beside the canvas and activeSelf reads its own flag, so hiding the popup
  // alone would not satisfy this.
  EXPECT_FALSE(At("UnlockNewRoleUI/UnlockStage")->activeSelf());
}

TEST(RoleUnlocks, UnlockingNoneOrTwiceChangesNothing) {
  // No screen is involved, so the test sets up the game data through the harness instead of the
  // fixture.
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  game::GameData& data = game::GameData::Instance();
  data.UnlockRoleType(RoleType::None);
  data.UnlockRoleType(RoleType::Car);
  data.UnlockRoleType(RoleType::Car);
  EXPECT_FALSE(data.IsRoleTypeUnlock(RoleType::None));
  // Car was unlocked twice; a list that took duplicates would give 2 here.
  EXPECT_EQ(data.GetUnlockRoleCountByRoleClass(RoleClass::Vehicle), 1);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A farm slime or egg stand-in that records being turned into a display-only model.
class ShowOnlyProbe : public engine::Component, public game::IUiShowOnly {
 public:
  bool shown = false;
  void UIShowOnly() override { shown = true; }
};
// Registration under this name lets the JSON models below create the component from their "type"
// entry.
const bool kShowOnlyProbeReg = engine::RegisterComponent<ShowOnlyProbe>("ShowOnlyProbe");

TEST_F(RoleScreensTest, ThePreviewPlacesFarmModelsAndTurnsThemDisplayOnly) {
  LoadScreen("EggChangePanel");
  // Small JSON models stand in under the resource paths of the farm prefabs. Their numbers must
  // match the levels passed below: eggs 2 and 5, slime 3.
  for (const char* path : {"Prefabs/AllItem/MergeGame/Egg/Egg2", "Prefabs/AllItem/MergeGame/Egg/Egg5", "Prefabs/AllItem/MergeGame/MergeSlime3"})
    world().resources().AddText(path, R"({"name": "Model", "components": [{"type": "ShowOnlyProbe"}]})");
  auto* preview = At("EggChangePanel/Canvas/Panel/Preview")->GetComponent<game::UIModelControl>();
  preview->ShowChangeEgg(2, 5);
  engine::Transform& root = At("EggChangePanel/EggStage/ModelRoot")->transform();
  ASSERT_EQ(root.childCount(), 2);
  // The two eggs stand at equal distances from the centre of the stage, the first child to the
  // left.
  EXPECT_EQ(root.children()[0]->localPosition(), engine::Vec3(-1.1f, 0, 0));
  EXPECT_EQ(root.children()[1]->localPosition(), engine::Vec3(1.1f, 0, 0));
  for (engine::Transform* egg : root.children()) {
    EXPECT_TRUE(egg->object().GetComponent<ShowOnlyProbe>()->shown);
    EXPECT_EQ(egg->localScale(), engine::Vec3(1));
  }
  // The next model replaces what was shown.
  preview->ShowMergeSlime(3);
  // Removed models may stay listed until a step has run, so the children are counted after it.
  tw->Step();
  ASSERT_EQ(root.childCount(), 1);
  // A single slime stands in the centre at twice the scale of the eggs.
  EXPECT_EQ(root.children()[0]->localScale(), engine::Vec3(2));
  EXPECT_EQ(root.children()[0]->localPosition(), engine::Vec3(0));
  // A level without a model leaves the preview empty.
  preview->ShowMergeSlime(99);
  tw->Step();
  EXPECT_EQ(root.childCount(), 0);
  preview->Hide();
  EXPECT_FALSE(At("EggChangePanel/EggStage")->activeSelf());
}

}  // namespace
}  // namespace ui_test
