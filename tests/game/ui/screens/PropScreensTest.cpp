// Property rows, the hero's property buttons and their panel.
#include "game/data/props/PlayerPropManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/props/PropItem.h"
#include "game/ui/screens/props/PropLevelBtn.h"
#include "game/ui/screens/props/PropLevelUpPanel.h"
#include "tests/game/ui/hud/HudFixture.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

using Fmt = game::PropConfig::ShowFormat;
using game::PropType;

TEST(PropFormats, NumbersAreCultureInvariantAndRoundHalfAwayFromZero) {
  struct Case {
    float value;
    Fmt format;
    const char* text;
  };
  // 1234567 fits a float exactly, so the case checks that no group separators or exponent appear.
  // The last case casts 9 to a format and still expects the plain number as text.
  for (Case c : {Case{0.125f, Fmt::f_percent, "12.5%"}, Case{0.05f, Fmt::f_percent, "5.0%"}, Case{2.5f, Fmt::f_int, "3"},
                 Case{-2.5f, Fmt::f_int, "-3"}, Case{0.25f, Fmt::f_float1, "0.3"}, Case{0.125f, Fmt::f_float2, "0.13"},
                 Case{1234567, Fmt::f_int, "1234567"}, Case{0.1f, static_cast<Fmt>(9), "0.1"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::screens::PropText(c.value, c.format), c.text);
  }
  // The second argument is the number of decimals: 0.05f gives "5%" with 0, where f_percent above
  // gives "5.0%".
  EXPECT_EQ(game::screens::PercentText(0.05f, 0), "5%");
  EXPECT_EQ(game::screens::FixedText(20, 0), "20");
}

class PropScreensTest : public ScreensFixture {};

TEST_F(PropScreensTest, ARowShowsValueAndGainAndCountsUpAfterALevelUp) {
  LoadScene("Hub");
  engine::World& w = world();
  engine::SceneObject* row = w.CreateObject("Row", &w.Find("Common/CanvasTop")->transform());
  row->AddComponent<engine::RectTransform>();
  for (const char* n : {"Number", "Add"}) w.CreateObject(n, &row->transform())->AddComponent<engine::RectTransform>();
  auto* item = row->AddComponent<game::PropItem>();
  // The row is put together by hand, so its text fields must be set before InitByProp writes to
  // them.
  item->propNumber = w.Find("Common/CanvasTop/Row/Number")->AddComponent<engine::Text>();
  item->propAddNumber = w.Find("Common/CanvasTop/Row/Add")->AddComponent<engine::Text>();
  game::PropBase p;
  p.propType = PropType::DamageBonus;
  p.baseValue = 0.125f;
  p.addValue = 0.05f;
  p.maxLevel = 2;
  p.IsNormalSumFormula = true;
  // The property is a local object, so the test calls OnEnable itself, after the fields are
  // filled.
  p.OnEnable();
  item->InitByProp(p, 1, false);
  // The expected texts come from GetValue, which keeps the test valid whatever sum the formula
  // gives for 0.125 and 0.05.
  const float v1 = p.GetValue(1), v2 = p.GetValue(2);
  EXPECT_EQ(item->propNumber->text, game::screens::PercentText(v1, 1));
  EXPECT_EQ(item->propAddNumber->text, "+" + game::screens::PercentText(v2 - v1, 1));
  // At the top the next level has the same value: no gain, and no count-up after it.
  item->InitByProp(p, 2, true);
  EXPECT_FALSE(item->propAddNumber->object().activeSelf());
  EXPECT_EQ(item->_addValue, 0);
  // The second call at the top level has no gain left to count, so the final number must be there
  // at once, without a step in between.
  item->InitByProp(p, 2, true);
  EXPECT_EQ(item->propNumber->text, game::screens::PercentText(v2, 1));

  // A property without display data is not shown.
  p.propType = PropType::KnockBack;
  item->InitByProp(p, 1, false);
  EXPECT_FALSE(row->activeSelf());
}

class PropButtonsTest : public ScreensFixture {
 protected:
  // The trailing slash lets tests append a button's name, which is its property type. OpenPanel
  // cuts the slash off again to reach the panel object itself.
  const std::string panel = "PropLevelUpPanel/Canvas/PropLevelUpPanel/";
  game::PropLevelBtn* Btn(const char* type) { return At(panel + type)->GetComponent<game::PropLevelBtn>(); }
  int Level(PropType t) { return game::PlayerPropManager::Instance()->GetCurrentPropLevel(t); }
  // The panel as a rest part shows it.
  void OpenPanel() {
    LoadScreen("PropLevelUpPanel");
    // The animator flag is set directly, so these tests need neither a stage nor a level part.
    At(panel.substr(0, panel.size() - 1))->GetComponent<engine::Animator>()->SetBool("Show", true);
    tw->Step(2);
  }
};

TEST_F(PropButtonsTest, BuyingALevelPaysItsPriceAndRaisesATip) {
  // The prices are 300 and 200, so 100 coins remain after both purchases. That is too little for
  // the next DamageBonus level, which the last part of this test relies on.
  SetBalance(600, 0);
  OpenPanel();
  EXPECT_EQ(TextAt(panel + "DamageBonus/levelText"), "Lv.1");
  EXPECT_EQ(TextAt(panel + "DamageBonus/Price/priceText"), "300");
  EXPECT_TRUE(Shown(panel + "DamageBonus/RedDot"));
  EXPECT_FALSE(Shown(panel + "DamageBonus/Mask"));

  // Two clicks within 0.2 s buy once; the other property has a throttle of its own.
  Press(panel + "DamageBonus");
  Press(panel + "DamageBonus");
  Press(panel + "Hp");
  EXPECT_EQ(Level(PropType::DamageBonus), 2);
  EXPECT_EQ(Level(PropType::Hp), 2);
  EXPECT_EQ(Coins(), 600 - 300 - 200);
  EXPECT_TRUE(data().IsGameProcessFinish("Process_FirstUpdateProp"));
  // Inactive tips are passed over and the text comes from the first active one. The fallback
  // string turns a missing tip into a readable failure.
  auto tipText = [&](const char* type, const char* child) {
    for (engine::Transform* t : At(panel + type)->transform().children())
      if (t->object().name() == "PropUpTip" && t->object().activeSelf()) return t->Find(child)->object().GetComponent<engine::Text>()->text;
    return std::string("<no tip>");
  };
  EXPECT_EQ(tipText("DamageBonus", "value"), "5%");
  // The name keeps its raw placeholder, because the amount stands in a text of its own, "value".
  EXPECT_EQ(tipText("DamageBonus", "PropUpTip:name"), "Attack +{0}");
  EXPECT_EQ(tipText("Hp", "value"), "20");
  EXPECT_EQ(TextAt(panel + "DamageBonus/levelText"), "Lv.2");

  // Too few coins: the price turns red, the mask shows, a click tells the shortfall.
  EXPECT_EQ(Btn("DamageBonus")->priceText->color, engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(Shown(panel + "DamageBonus/Mask"));
  // The wait outlasts the 0.2 s throttle. Without it the click would be swallowed and no message
  // would come.
  Wait(0.3);
  Press(panel + "DamageBonus");
  EXPECT_EQ(Tips().back(), "Not enough coins");
  EXPECT_EQ(Level(PropType::DamageBonus), 2);
}

TEST_F(PropButtonsTest, AtTheTopLevelOnlyTheMaskShowsAndAClickDoesNothing) {
  SetBalance(100000, 0);
  OpenPanel();
  // Two purchases lead from level 1 to the top. The wait keeps the second press from being
  // throttled, and after the last purchase it also ensures that the silent click below is due to
  // the level and not to the throttle.
  for (int i = 0; i < 2; ++i) {
    Press(panel + "DamageBonus");
    Wait(0.3);
  }
  // The checks below mean something only at the top level, so the test stops here if a next level
  // still exists.
  ASSERT_EQ(Btn("DamageBonus")->NextPropTem, nullptr);
  EXPECT_FALSE(Shown(panel + "DamageBonus/Price/priceText"));
  EXPECT_FALSE(Shown(panel + "DamageBonus/RedDot"));
  EXPECT_TRUE(Shown(panel + "DamageBonus/Mask"));
  const int coins = Coins();
  const size_t tips = Tips().size();
  Press(panel + "DamageBonus");
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Tips().size(), tips);
}

class PropPanelTest : public HudFixture {};

TEST_F(PropPanelTest, ThePanelShowsOnRestPartsFromLevelTwoAndAtHomeFromLevelThree) {
  struct Case {
    game::PartType part;
    int level;
    bool byTrigger;
    bool shown;
  };
  // Level 2 is enough when a rest part becomes active but not through the trigger, which needs 3.
  // Start and battle parts are refused even at level 5, so the kind of part counts as well as the
  // level.
  for (Case c : {Case{game::PartType::RestPart, 1, false, false}, Case{game::PartType::RestPart, 2, false, true},
                 Case{game::PartType::StartPart, 5, false, false}, Case{game::PartType::BattlePart, 5, false, false},
                 Case{game::PartType::RestPart, 2, true, false}, Case{game::PartType::RestPart, 3, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.part)) + " level " + std::to_string(c.level) + (c.byTrigger ? " home" : " part"));
    // The override lets each case choose its stage level without playing up to it.
    struct Stage : FakeStage {
      int level = 1;
      int GetCurrentStageLevel() const override { return level; }
    };
    LoadScene("MainStage");
    engine::SceneObject* go = world().CreateObject("Stage");
    auto* stage = go->AddComponent<Stage>();
    stage->level = c.level;
    auto* part = go->AddComponent<FakeLevelPart>();
    part->type = c.part;
    stage->part = part;
    // One object fills both slots, and it does so before the panel is created, so the panel meets
    // this case's stage from its first step on.
    game::SeamSlot<game::IStageControl>::Register(stage);
    game::SeamSlot<game::IStageManager>::Register(stage);
    engine::SceneObject* screen = world().Instantiate("UI/Prefabs/Screens/PropLevelUpPanel");
    auto* panel = screen->GetComponentInChildren<game::PropLevelUpPanel>();
    // The panel gets a step to start up before the event is raised, since an event sent before it
    // listens would be lost.
    tw->Step();
    if (c.byTrigger) panel->ShowByTrigger();
    else game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
    EXPECT_EQ(panel->_animator->GetBool("Show"), c.shown);
    // The guide shows with the first rest-part opening only.
    EXPECT_EQ(panel->isShowGuide, c.shown && !c.byTrigger);
  }
}

}  // namespace
}  // namespace ui_test
