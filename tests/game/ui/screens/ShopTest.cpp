// The role shop: entries cheapest first with three places to come, the choice on opening,
// the purchase with crystal cards and its failure path.
#include "engine/anim/Animator.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/ui/screens/shop/ShopRoleItem.h"
#include "game/ui/screens/shop/ShopUI.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

using game::RoleType;

// Drives the shop through button presses by path and reads it back from names, texts, colours and
// the store. Tests seed first (ThreeRoles, earlier unlocks, SetBalance) and call Open last,
// because the first choice and the price colours are checked against what was stored when the
// screen opened. Each role's entry is named after its RoleType, so the enum name doubles as its
// path under `list`.
class ShopTest : public ScreensFixture {
 protected:
  game::ShopUI* shop = nullptr;
  const std::string list = "ShopUI/Canvas/Scroll/Content/";
  // Three special roles of 30, 10 and 20 cards, in that order in the configuration.
  void ThreeRoles() {
    game::RoleTypeSO& roles = game::RoleTypeSO::Instance();
    roles.RoleInfos.clear();
    // The configuration order is deliberately not the price order: sorting must turn 30, 10, 20
    // into Woman, Eggplant, Mummy, so a shop that only copied the list would fail.
    for (auto [type, cards] : std::vector<std::pair<RoleType, int>>{{RoleType::Mummy, 30}, {RoleType::Woman, 10}, {RoleType::Eggplant, 20}}) {
      game::RoleTypeSO::RoleInfo info;
      info.roleType = type;
      info.specialRole = true;
      info.needCard = cards;
      roles.RoleInfos.push_back(info);
    }
    roles.Init();
  }
  void Open() {
    engine::SceneObject* canvas = LoadScreen("ShopUI");
    shop = canvas->GetComponent<game::ShopUI>();
    // The prefab's canvas starts hidden, so the screen is opened by its own ShowUI, and one frame
    // runs before anything is read.
    shop->ShowUI();
    tw->Step();
  }
  game::ShopRoleItem* Entry(RoleType t) { return At(list + game::EnumName(t))->GetComponent<game::ShopRoleItem>(); }
  engine::Color PriceColour(RoleType t) { return Entry(t)->priceText->color; }
  // Walks the children in sibling order, hidden ones included, so one comparison checks both the
  // order and the number of entries.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (engine::Transform* c : At("ShopUI/Canvas/Scroll/Content")->transform().children()) out.push_back(c->object().name());
    return out;
  }
};

TEST_F(ShopTest, RolesAreListedCheapestFirstWithThreePlacesToCome) {
  ThreeRoles();
  Open();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Woman", "Eggplant", "Mummy", "Locked1", "Locked2", "Locked3"}));
  EXPECT_EQ(TextAt(list + "Woman/PriceRoot/priceText"), "10");
  EXPECT_EQ(TextAt(list + "Woman/itemName"), "Woman");
  EXPECT_EQ(TextAt("ShopUI/Canvas/chooseItemName"), "Woman");
  EXPECT_TRUE(Shown(list + "Woman/Selected"));
  EXPECT_TRUE(Shown(list + "Woman/Buy"));
  // Buy belongs to the chosen entry alone; Eggplant is just as unbought but not chosen.
  EXPECT_FALSE(Shown(list + "Eggplant/Buy"));
  EXPECT_EQ(Entry(RoleType::Woman)->itemImage->color, engine::Color(0.8f, 0.8f, 0.8f, 1));
  // An unbought role is drawn at 0.8 grey while chosen and 0.25 otherwise; the purchase test sees
  // full white once it is bought.
  EXPECT_EQ(Entry(RoleType::Eggplant)->itemImage->color, engine::Color(0.25f, 0.25f, 0.25f, 1));

  // A placeholder tells what it is, once per half second.
  const size_t tips = Tips().size();
  Press(list + "Locked2");
  Press(list + "Locked2");
  // No time passes between the two presses, so the throttle swallows the second: one tip more than
  // before, not two.
  EXPECT_EQ(Tips().size(), tips + 1);
  EXPECT_EQ(Tips().back(), "More roles are coming soon");
}

TEST_F(ShopTest, OpeningChoosesTheFirstRoleNotYetBought) {
  ThreeRoles();
  // Bought before opening, so the choice passes over the cheapest role and lands on Eggplant at 20
  // cards.
  game::RoleTypeSO::Instance().UnlockRoleType(RoleType::Woman);
  Open();
  EXPECT_EQ(TextAt("ShopUI/Canvas/chooseItemName"), "Eggplant");
  EXPECT_TRUE(Shown(list + "Woman/Unlock"));
  EXPECT_FALSE(Shown(list + "Woman/PriceRoot"));

  game::RoleTypeSO::Instance().UnlockRoleType(RoleType::Eggplant);
  game::RoleTypeSO::Instance().UnlockRoleType(RoleType::Mummy);
  // The choice is made when the canvas becomes active, hence off and on again after the last two
  // unlocks.
  At("ShopUI/Canvas")->SetActive(false);
  At("ShopUI/Canvas")->SetActive(true);
  // With nothing left to buy, the choice falls back to the first entry in price order.
  EXPECT_EQ(TextAt("ShopUI/Canvas/chooseItemName"), "Woman");
}

TEST_F(ShopTest, BuyingWithExactlyTheCardsUnlocksTheRoleAndRecoloursTheOthers) {
  ThreeRoles();
  SetBalance(0, 0, 20);
  Open();
  // Green means affordable, and equality counts: 20 cards against a price of 20. Mummy's 30 stays
  // red.
  EXPECT_EQ(PriceColour(RoleType::Eggplant), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(PriceColour(RoleType::Mummy), engine::Color(1, 0, 0, 1));
  // Woman is chosen on opening, so Eggplant has to be chosen before its Buy button is in play.
  Press(list + "Eggplant");
  const int played = EffectsPlayed();
  Press(list + "Eggplant/Buy/buyBtn");
  Press(list + "Eggplant/Buy/buyBtn");  // a second press in the same frame pays nothing
  EXPECT_EQ(Cards(), 0);
  EXPECT_TRUE(game::RoleTypeSO::Instance().IsRoleUnlock(RoleType::Eggplant));
  EXPECT_EQ(EventCount("UnlockRole"), 1);
  // One sound for two presses: the second neither buys again nor plays a warning over the emptied
  // balance.
  EXPECT_EQ(EffectsPlayed() - played, 1);  // "Audio/buyOk"
  game::ShopRoleItem* bought = Entry(RoleType::Eggplant);
  EXPECT_TRUE(Shown(list + "Eggplant/Selected"));
  EXPECT_FALSE(Shown(list + "Eggplant/Buy"));
  EXPECT_FALSE(Shown(list + "Eggplant/PriceRoot"));
  EXPECT_TRUE(Shown(list + "Eggplant/Unlock"));
  EXPECT_EQ(bought->itemImage->color, engine::Color::White());
  // 20 - 20 leaves no cards, so Woman's price of 10, affordable until now, must turn red without
  // reopening.
  EXPECT_EQ(PriceColour(RoleType::Woman), engine::Color(1, 0, 0, 1));
  // The model plays its purchase, the effect flies on the model.
  engine::SceneObject* root = At("ShopUI/ShopStage/ModelRoot");
  engine::SceneObject* model = &root->transform().children().back()->object();
  EXPECT_EQ(model->name(), "Show_Eggplant");
  EXPECT_TRUE(model->GetComponent<engine::Animator>()->IsInState("buy"));
  EXPECT_EQ(At("ShopUI/ShopStage/Effect")->transform().childCount(), 1);
}

TEST_F(ShopTest, TooFewCardsWarnAndChangeNothing) {
  ThreeRoles();
  // One card short of Woman's 10, the near side of the boundary that the exact purchase covers.
  SetBalance(0, 0, 9);
  Open();
  const int played = EffectsPlayed();
  Press(list + "Woman/Buy/buyBtn");
  EXPECT_EQ(Tips().back(), "Not enough crystal cards");
  EXPECT_EQ(EffectsPlayed() - played, 1);  // "Audio/warning"
  EXPECT_EQ(Cards(), 9);
  EXPECT_FALSE(game::RoleTypeSO::Instance().IsRoleUnlock(RoleType::Woman));
  EXPECT_TRUE(Shown(list + "Woman/PriceRoot"));
}

TEST_F(ShopTest, AFreeRoleKeepsItsPriceColour) {
  ThreeRoles();
  // Index 1 counts in configuration order (30, 10, 20), which is Woman; in the shop's order it
  // would be Eggplant.
  game::RoleTypeSO::Instance().RoleInfos[1].needCard = 0;
  game::RoleTypeSO::Instance().Init();
  SetBalance(0, 0, 0);
  Open();
  // A balance of 0 would cover a price of 0, yet the text turns neither green nor red.
  EXPECT_EQ(PriceColour(RoleType::Woman), engine::Color::White());
}

}  // namespace
}  // namespace ui_test
