// The city's upgrade panel on the hub's trigger canvas: a line's stars, icon, price and
// button by level and balance, the maximum, buying with coins and cards, and its host.
#include "tests/game/base/defence/TowerWorld.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/defence/upgrade/MainEnemyUPgradesItem.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUI.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUITriggerUI.h"
#include "game/data/save/GameData.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/framework/core/TipSink.h"
#include "tests/support/UiDriver.h"

namespace defence_test {
namespace {

using game::GradesType;
using game::MainEnemyUPgradesItem;
using game::ResType;

// Serves both as the lookup path in OpenPanel and as the prefix of each click path, so the object
// names OpenPanel creates have to spell out the same hierarchy.
constexpr const char* kHost = "MainBase/MainBaseUI/TriggerCanvas/MainEnemyUpgradeUITriggerUI";

class UpgradePanelTest : public TowerWorldTest {
 protected:
  // Belongs to the current run: each OpenPanel call destroys that run and finds the host again, so
  // don't keep the old pointer across calls.
  game::MainEnemyUpgradeUITriggerUI* host = nullptr;

  // The hub with its trigger canvas and the upgrade panel's host on it, the panel open.
  void OpenPanel(int stageLevel, const std::map<std::string, int>& levels, int coins, int cards) {
    // Levels go into the store before the city is instantiated, so whatever reads them on opening
    // finds these values.
    for (const auto& [type, level] : levels) game.store().SetInt("AmmoUpGrade" + type, level);
    // The old run is destroyed first; a plain assignment would build the new one while the old
    // scene still existed.
    run.reset();
    run = game.NewRun();
    game.store().SetInt("StageLevel", stageLevel);
    game::GameData::Instance().SetResourceByType(ResType::Coin, coins);
    game::GameData::Instance().SetResourceByType(ResType::Card, cards);
    // The canvas and the host must stand before the city prefab is instantiated below; the later
    // check that defence->triggerUI is this host depends on that order.
    engine::SceneObject* main = (*run)->CreateObject("MainBase");
    engine::SceneObject* ui = (*run)->CreateObject("MainBaseUI", &main->transform());
    engine::SceneObject* canvas = (*run)->CreateObject("TriggerCanvas", &ui->transform());
    canvas->AddComponent<engine::Canvas>();
    (*run)->Instantiate("UI/Prefabs/MainBase/MainEnemyUpgradeUITriggerUI", &canvas->transform());
    (*run)->CreateObject("NavMesh")->AddComponent<engine::NavMeshSurface>();
    engine::SceneObject* root = (*run)->Instantiate(kPrefab);
    defence = root->GetComponent<game::MainEnemyContainer>();
    engine::NavMesh::Build();
    waves = root->GetComponentInChildren<game::EnemyMainBase>(true);
    waves->InActive();
    if (auto* girls = (*run)->FindObjectOfType<game::RunGirlMainBase>()) girls->InActive();
    engine::SceneObject* hostGo = (*run)->Find(kHost);
    ASSERT_NE(hostGo, nullptr);
    host = hostGo->GetComponent<game::MainEnemyUpgradeUITriggerUI>();
    // A failed ASSERT returns from this helper alone, which is also why OpenPanel returns void.
    ASSERT_EQ(defence->triggerUI.Get(), static_cast<game::IDefencePanel*>(host));
    defence->OnTriggeredUpgrade();
    run->Step();
  }
  MainEnemyUPgradesItem* Line(GradesType type) {
    for (MainEnemyUPgradesItem* r : (*run)->FindObjectsOfType<MainEnemyUPgradesItem>(true))
      if (r->gradesType == type) return r;
    return nullptr;
  }
  // activeSelf is a star's own flag, whatever its parent does, so stars under a hidden
  // go_StarLevel may still count here.
  static int Lit(MainEnemyUPgradesItem* r) {
    int n = 0;
    for (const auto& s : r->lis_Stars) n += s && s->object().activeSelf();
    return n;
  }
  // The one buy button on show, by its name.
  static std::string Shown(MainEnemyUPgradesItem* r) {
    // Joining with "+" makes two visible buttons read like "BuyBtn+Cantbuy" and none read as
    // empty, so comparing with a single name also proves that the others are hidden.
    std::string out;
    for (const auto* b : {&r->btn_BuyBtn, &r->btn_Cantbuy, &r->btn_BuyBtnCard, &r->btn_CantbuyCard, &r->btn_BtnMaxLevel})
      if (b->Get() && (*b)->object().activeSelf()) out += (out.empty() ? "" : "+") + (*b)->object().name();
    return out;
  }
  static std::string Path(GradesType type, const std::string& child) {
    return std::string(kHost) + "/MainEnemyUpgradeUI/" + game::EnumName(type) + "/" + child;
  }
};

TEST_F(UpgradePanelTest, ALineShowsItsStarsIconPriceAndTheOneButtonThatFits) {
  struct Case {
    int level, coins, cards;
    int lit;  // -1: the stars are hidden
    std::string icon, text, button, price;
  };
  // The rows follow steps of 11 levels: (level - 1) / 11 gives the icon and (level - 1) % 11 the
  // lit stars. Level 12 gives 11 / 11 = 1 and 0 stars; level 98 gives 97 / 11 = 8 and 9 stars.
  // Level 11, the last of its step, costs cards, and 99999 coins don't make up for the one missing
  // card. The coin rows cost 100 times the level.
  const Case cases[] = {
      {10, 5000, 0, 9, "icon_TowerA0", "LEVEL 10", "BuyBtn", "1000"},
      {10, 999, 0, 9, "icon_TowerA0", "LEVEL 10", "Cantbuy", "1000"},
      {11, 0, 3, 10, "icon_TowerA0", "LEVEL 11", "BuyBtnCard", "3"},
      {11, 99999, 2, 10, "icon_TowerA0", "LEVEL 11", "CantbuyCard", "3"},
      {12, 1200, 0, 0, "icon_TowerA1", "LEVEL 12", "BuyBtn", "1200"},
      {98, 9800, 0, 9, "icon_TowerA8", "LEVEL 98", "BuyBtn", "9800"},
      {99, 99999, 99, -1, "icon_TowerA8", "LEVEL Max", "BtnMaxLevel", "-1"},
      {150, 99999, 99, -1, "icon_TowerA8", "LEVEL Max", "BtnMaxLevel", "0"},  // no row: nothing to buy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case rebuilds the whole scene, so the line must be looked up again afterwards.
    OpenPanel(25, {{"TowerA", c.level}}, c.coins, c.cards);
    MainEnemyUPgradesItem* r = Line(GradesType::TowerA);
    ASSERT_NE(r, nullptr);
    if (c.lit >= 0) {
      EXPECT_EQ(Lit(r), c.lit);
    }
    EXPECT_EQ(r->itemIcon->sprite, "UI/Texture/UITexture/tower/" + c.icon);
    EXPECT_EQ(r->tx_level->text, c.text);
    EXPECT_EQ(Shown(r), c.button);
    EXPECT_EQ(r->tx_pricea->text, c.price);
    const bool max = c.button == "BtnMaxLevel";
    EXPECT_EQ(r->go_levelmaxTips->activeSelf(), max);
    EXPECT_EQ(r->go_StarLevel->activeSelf(), !max);
    EXPECT_FALSE(r->go_mask->activeSelf());
  }
  EXPECT_EQ(Line(GradesType::TowerA)->GetPrice(150), 0);
}

TEST_F(UpgradePanelTest, BuyingWithTheExactBalanceRaisesTheLevelAndTheTowerAtOnce) {
  OpenPanel(25, {{"TowerA", 5}}, 500, 0);
  // The sink lives on this stack frame, so it has to be detached before the test returns; its
  // recorded events stay readable after that.
  game::AnalyticsSink sink;
  game::AnalyticsSink::SetCurrent(&sink);
  Tower* tower = TowerOf(GradesType::TowerA);
  ASSERT_NE(tower, nullptr);
  // Values at level 5, taken before the click. The same tower object is read again afterwards, so
  // 10 and 50 prove that it changed without the city being reopened.
  EXPECT_EQ(tower->GetDamge(), 7);
  EXPECT_EQ(tower->MaxAmmoCount(), 45);
  testing_support::UiDriver ui(*run);
  ui.Click(Path(GradesType::TowerA, "BuyBtn"));
  run->Step();
  game::AnalyticsSink::SetCurrent(nullptr);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(ResType::Coin), 0);
  EXPECT_EQ(Stored("AmmoUpGrade" + std::string("TowerA")), 6);
  EXPECT_EQ(tower->GetDamge(), 10);
  EXPECT_EQ(tower->MaxAmmoCount(), 50);
  MainEnemyUPgradesItem* r = Line(GradesType::TowerA);
  EXPECT_EQ(r->tx_level->text, "LEVEL 6");
  EXPECT_EQ(Shown(r), "Cantbuy") << "the balance is spent";
  EXPECT_EQ(Shown(Line(GradesType::TowerB)), "Cantbuy") << "every line re-reads the balance";
  std::vector<const game::AnalyticsSink::Event*> ups;
  for (const auto& e : sink.events())
    if (e.name == game::AnalyticsEvents::TowerUp) ups.push_back(&e);
  // Exactly one event for one purchase, and the guard for the indexing below. It reports the level
  // reached, 6, not the one paid from.
  ASSERT_EQ(ups.size(), 1u);
  ASSERT_NE(ups[0]->parameters.Find("level"), nullptr);
  EXPECT_EQ(*ups[0]->parameters.Find("level"), game::AnalyticsValue(6));
  EXPECT_EQ(*ups[0]->parameters.Find("type"), game::AnalyticsValue("TowerA"));
}

TEST_F(UpgradePanelTest, OneShortBuysNothingAndSaysWhatIsMissing) {
  OpenPanel(25, {{"Bullet", 4}, {"TowerD", 22}}, 319, 4);
  // The tips are kept statically, so earlier ones would break the exact list compared below.
  game::TipSink::Clear();
  MainEnemyUPgradesItem* ammo = Line(GradesType::Bullet);
  EXPECT_EQ(Shown(ammo), "Cantbuy");
  // Calling the handler directly skips the button's visibility, so the handler itself must refuse
  // when the balance is short.
  ammo->OnClickBuy();  // even pressed behind the panel's back
  MainEnemyUPgradesItem* d = Line(GradesType::TowerD);
  EXPECT_EQ(Shown(d), "CantbuyCard");
  testing_support::UiDriver ui(*run);
  ui.Click(Path(GradesType::TowerD, "CantbuyCard"));
  // The second refusal for the same line: the click gave one card tip and this call gives another,
  // hence two after the coin tip.
  d->OnClickBuyCard();
  EXPECT_EQ(game::TipSink::FlyTips(), (std::vector<std::string>{"Not enough coins", "Not enough crystal cards", "Not enough crystal cards"}));
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(ResType::Coin), 319);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(ResType::Card), 4);
  EXPECT_EQ(Stored("AmmoUpGradeBullet"), 4);
  EXPECT_EQ(Stored("AmmoUpGradeTowerD"), 22);
  EXPECT_EQ(defence->i_MaxAmmo, 70);
}

TEST_F(UpgradePanelTest, ALockedLineIsCoveredAndTheHostShowsAndHidesOnce) {
  OpenPanel(9, {}, 0, 0);
  EXPECT_TRUE(Line(GradesType::TowerC)->go_mask->activeSelf());
  EXPECT_TRUE(host->isShow);
  EXPECT_TRUE(host->mainEnemyUpgradeUIGo->activeSelf());
  EXPECT_TRUE(host->animator->GetBool("Show"));
  // Leaving: the panel plays out, then is put away; a second hide changes nothing.
  defence->OnTriggerOffUpgrade();
  // Called before any step, while the first hide is still under way.
  defence->OnTriggerOffUpgrade();
  EXPECT_FALSE(host->animator->GetBool("Show"));
  run->StepSeconds(0.5);
  EXPECT_FALSE(host->mainEnemyUpgradeUIGo->activeSelf());
  // Back in before the way out ends: it stays up.
  defence->OnTriggeredUpgrade();
  run->Step();
  defence->OnTriggerOffUpgrade();
  // Two steps into the way out, well short of the half second that was enough to put the panel
  // away above. Waiting that long after reopening would expose a hide left pending from the first
  // exit.
  run->Step(2);
  defence->OnTriggeredUpgrade();
  run->StepSeconds(0.5);
  EXPECT_TRUE(host->mainEnemyUpgradeUIGo->activeSelf());
}

TEST_F(UpgradePanelTest, AfterAPurchaseTheBulletsCarryTheNewDamage) {
  OpenPanel(25, {{"TowerC", 1}}, 200, 0);
  Tower* tower = TowerOf(GradesType::TowerC);
  // Gives the tower rounds to fire.
  tower->SetAmmoCount(5);
  Line(GradesType::TowerC)->OnClickBuy();
  EXPECT_EQ(tower->GetDamge(), 10);
  const engine::Vec3 aim = tower->mainSceneTower->AimPoint();
  // Subtracting aim.y puts the attacker's feet at height 0, 12 units along x from the aim point.
  game::MainSceneEnemy* e = Attacker(aim + engine::Vec3(12, -aim.y, 0), 25);
  ASSERT_NE(e, nullptr);
  // Stops at the first step that shows damage, so a single hit is measured: 25 - 10 = 15 with the
  // damage of level 2. The tower was already standing when the upgrade was bought, so its bullets
  // must take the new value.
  ASSERT_TRUE(run->StepUntil([&] { return e->Hp < 25; }, 600));
  EXPECT_EQ(e->Hp, 15);
}

}  // namespace
}  // namespace defence_test
