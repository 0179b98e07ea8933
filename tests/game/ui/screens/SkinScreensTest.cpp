// The farm's skin screen, the new-level popup and the two yes/no popups.
#include "engine/physics/Collider.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/ui/screens/skin/EggChangePanel.h"
#include "game/ui/screens/skin/FarmSeams.h"
#include "game/ui/screens/skin/NewSkinPanel.h"
#include "game/ui/screens/skin/SkillCount.h"
#include "game/ui/screens/skin/SkinPanel.h"
#include "game/ui/screens/skin/SlimeRecyclePanel.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

// Tests of the skin screen and its popups, each loading its own prefab. The skin screen and the
// new-level popup read the top merge level, the chosen skin and the slime level table, so Levels
// and SetTop come before the screen is shown. The sale popup instead gets its price from a fake
// farm registered in the interface slots.
class SkinScreensTest : public ScreensFixture {
 protected:
  void TearDown() override {
    // The tables are reached through static calls and outlive a test, so rows set by Levels would
    // otherwise leak into the next one.
    game::ConfigManager::Reset();
    ScreensFixture::TearDown();
  }
  // Slime levels of the test's own, "key, name, skills" a row.
  void Levels(const std::vector<std::array<std::string, 2>>& rows) {
    game::ConfigManager::Initialize();
    std::string csv;
    // Rows are joined by "%-%" and columns by "%^%", with the skills left comma-separated in the
    // last column: {"2", "Shield,Wing"} becomes "2%^%SlimeName:2%^%Shield,Wing". The separator is
    // put before each row but the first, so no empty row arises.
    for (const auto& r : rows) csv += (csv.empty() ? "" : "%-%") + r[0] + "%^%SlimeName:" + r[0] + "%^%" + r[1];
    // A second call in the same test replaces the earlier rows rather than adding to them, which
    // the skill count test relies on.
    game::SlimeLevelTemplate::SetSerializeCsv(csv);
  }
  void SetTop(int top, int skin) {
    data().SetMergeTopLevel(top);
    data().SetSlimeSkinNo(skin);
  }
  // The canvas starts hidden; activating it opens the screen, and one frame runs before the marks
  // are read. Store values must be set before this.
  game::SkinPanel* OpenSkins() {
    auto* panel = LoadScreen("SkinPanel")->GetComponent<game::SkinPanel>();
    panel->object().SetActive(true);
    tw->Step();
    return panel;
  }
  const std::string c = "SkinPanel/Canvas/";
};

TEST_F(SkinScreensTest, SkinsOpenUpToTheTopMergeLevelAndTheChosenOneIsMarked) {
  SetTop(3, 2);
  OpenSkins();
  for (int n : {1, 2, 3}) EXPECT_FALSE(Shown(c + "Skin" + std::to_string(n) + "/Lock")) << n;
  EXPECT_TRUE(Shown(c + "Skin2/Selected"));
  EXPECT_FALSE(Shown(c + "Skin1/Selected"));
  EXPECT_TRUE(Shown(c + "Skin4/Lock"));
  EXPECT_FALSE(Shown(c + "Skin4/Selected"));
  EXPECT_EQ(At(c + "Skin4/Icon")->GetComponent<engine::Image>()->sprite, "UI/Texture/UITexture/hecheng/icon/icon_pifu4");
  // Skin 4 lies above the top level of 3, so the press must leave the stored choice at 2.
  Press(c + "Skin4");
  EXPECT_EQ(data().GetSlimeSkinNo(), 2);
  Press(c + "Skin3");
  EXPECT_EQ(data().GetSlimeSkinNo(), 3);
  EXPECT_TRUE(Shown(c + "Skin3/Selected"));
  EXPECT_FALSE(Shown(c + "Skin2/Selected"));

  // A special skin is always open; choosing it unmarks every level's skin.
  Press(c + "Skin103");
  // 103 is far above the top level of 3 and is still accepted, so special skins are not held to
  // the level limit.
  EXPECT_EQ(data().GetSlimeSkinNo(), 103);
  EXPECT_TRUE(Shown(c + "Skin103/Selected"));
  EXPECT_FALSE(Shown(c + "Skin103/Lock"));
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Shown(c + "Skin" + std::to_string(n) + "/Selected")) << n;
}

TEST_F(SkinScreensTest, SkillsAreCountedOverTheLevelsReachedInTheOrderTheyFirstOccur) {
  // Level 4 lies beyond the level asked for, so its Wing must not count: Wing stays at 1, not 2.
  Levels({{"1", "Shield"}, {"2", "Shield,Wing"}, {"3", "Slot"}, {"4", "Wing"}});
  // Shield occurs at levels 1 and 2 and gives 2. The comparison covers the order too, so Shield,
  // Wing, Slot must follow their first occurrence.
  EXPECT_EQ(game::screens::CountSkills(3),
            (game::screens::SkillLevels{{game::SkillType::Shield, 2}, {game::SkillType::Wing, 1}, {game::SkillType::Slot, 1}}));
  // A level without a row and a name that is no skill are skipped.
  Levels({{"1", "Shield,,Fireball"}, {"3", "Shield"}});
  // Level 2 has no row, and the empty name and "Fireball" in row 1 add nothing, so Shield is
  // counted at levels 1 and 3 only.
  EXPECT_EQ(game::screens::CountSkills(3), (game::screens::SkillLevels{{game::SkillType::Shield, 2}}));

  Levels({{"1", "Shield"}, {"2", "Shield,Wing"}, {"3", "Slot"}});
  SetTop(3, 1);
  OpenSkins();
  EXPECT_EQ(TextAt(c + "Skill1/level"), "Lv.2");
  EXPECT_EQ(TextAt(c + "Skill1/skillName"), "Shield");
  EXPECT_FALSE(Shown(c + "Skill1/lockMask"));
  // The label is a display name, not the name used in the table: Wing is shown as "Drone".
  EXPECT_EQ(TextAt(c + "Skill2/skillName"), "Drone");
  EXPECT_EQ(TextAt(c + "Skill3/level"), "Lv.1");
  EXPECT_EQ(At(c + "Skill3/icon")->GetComponent<engine::Image>()->sprite, game::screens::SkillIconPath(game::SkillType::Slot));
  // Three skills fill four places, so the last one keeps its mask and shows the hint in place of a
  // level.
  EXPECT_EQ(TextAt(c + "Skill4/level"), "Merge to unlock");
  EXPECT_TRUE(Shown(c + "Skill4/lockMask"));
}

// Shield already occurs at level 1 and Wing first at level 2, so showing level 2 lists both but
// marks only Wing as new.
TEST_F(SkinScreensTest, TheNewLevelPopupMarksOnlyTheSkillsSeenForTheFirstTime) {
  Levels({{"1", "Shield"}, {"2", "Shield,Wing"}});
  SetTop(2, 2);
  auto* popup = LoadScreen("NewSkinPanel")->GetComponent<game::NewSkinPanel>();
  popup->ShowByLevel(2);
  tw->Step();
  engine::SceneObject* root = At("NewSkinPanel/Canvas/Bg/Skills");
  std::vector<engine::SceneObject*> entries;
  for (engine::Transform* t : root->transform().children())
    if (!t->object().destroyed()) entries.push_back(&t->object());
  // An assertion that stops the test, because the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  auto text = [](engine::SceneObject* e, const char* name) { return e->transform().Find(name)->object().GetComponent<engine::Text>()->text; };
  EXPECT_EQ(text(entries[0], "skillName"), "Shield");
  EXPECT_EQ(text(entries[0], "level"), "Lv.2");
  EXPECT_FALSE(entries[0]->transform().Find("new")->object().activeSelf());
  EXPECT_EQ(text(entries[1], "skillName"), "Drone");
  EXPECT_TRUE(entries[1]->transform().Find("new")->object().activeSelf());
  // Shown again: the old entries go.
  popup->ShowByLevel(1);
  // childCount also counts entries marked destroyed, so a frame must pass before the old two are
  // gone and level 1's single Shield entry remains.
  tw->Step();
  EXPECT_EQ(root->transform().childCount(), 1);
  // The preview shows the level's farm slime, standing still on the preview layer.
  engine::Transform* models = &At("NewSkinPanel/SlimeStage/ModelRoot")->transform();
  ASSERT_EQ(models->childCount(), 1);
  engine::SceneObject& model = models->children()[0]->object();
  EXPECT_EQ(model.layer(), game::GameConstant::LayerMask_UIModel());
  EXPECT_EQ(model.GetComponent<engine::Collider>(), nullptr) << "a preview is never picked up";
  Press("NewSkinPanel/Canvas/Bg/getBtn");
  // Closing is given a second; the test does not require the popup to vanish at the press.
  Wait(1);
  EXPECT_FALSE(popup->object().activeSelf());
}

// Plays both farm roles the sale needs: it quotes one settable price whatever the level, and
// records each throw as amount and position instead of creating anything.
struct FakeFarm : engine::Component, game::IMergeResCreate, game::ILootThrow {
  int price = 0;
  std::vector<std::pair<int, engine::Vec3>> thrown;
  int GetSlimePrice(int) const override { return price; }
  void ThrowResMerge(game::ResType, const engine::Vec3& at, int n, bool) override { thrown.emplace_back(n, at); }
};

TEST_F(SkinScreensTest, TheSaleOffersATenthOfThePriceAndThrowsItWhereTheSlimeStood) {
  // The tenth is rounded down: 15 gives 1, 1234 gives 123, and a price below 10 gives nothing.
  for (auto [price, offer] : std::vector<std::pair<int, int>>{{1000, 100}, {15, 1}, {9, 0}, {1234, 123}})
    EXPECT_EQ(game::SlimeRecyclePanel::SalePrice(price), offer) << price;

  auto* panel = LoadScreen("SlimeRecyclePanel")->GetComponent<game::SlimeRecyclePanel>();
  // Without the farm the slime sells for nothing.
  panel->ShowRecyclePanel(3, {1, 2, 3}, {});
  // This has to be checked before the farm is registered below. The empty answer callback is
  // accepted too.
  EXPECT_EQ(panel->Price, 0);

  auto* farm = world().CreateObject("Farm")->AddComponent<FakeFarm>();
  // Pricing and throwing are looked up in separate slots, so the one component is registered under
  // both interfaces.
  game::SeamSlot<game::IMergeResCreate>::Register(farm);
  game::SeamSlot<game::ILootThrow>::Register(farm);
  farm->price = 1234;
  std::vector<bool> answers;
  panel->ShowRecyclePanel(4, {2, 7, -3}, [&](bool yes) { answers.push_back(yes); });
  EXPECT_EQ(TextAt("SlimeRecyclePanel/Canvas/Panel/Price/diamondText"), "123");
  EXPECT_EQ(TextAt("SlimeRecyclePanel/Canvas/Panel/slimeLevel"), "Lv.4");
  Press("SlimeRecyclePanel/Canvas/Panel/yesBtn");
  ASSERT_EQ(farm->thrown.size(), 1u);
  EXPECT_EQ(farm->thrown[0].first, 123);
  // The position keeps x and z but takes a fixed height: y = 7 becomes 0.5.
  EXPECT_EQ(farm->thrown[0].second, engine::Vec3(2, 0.5f, -3));
  panel->ShowRecyclePanel(4, {0, 0, 0}, [&](bool yes) { answers.push_back(yes); });
  Press("SlimeRecyclePanel/Canvas/Panel/noBtn");
  // Each showing gives exactly one answer, yes and then no, and the refusal below adds no throw.
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(farm->thrown.size(), 1u);
  EXPECT_FALSE(panel->object().activeSelf());
}

TEST_F(SkinScreensTest, TheEggQuestionShowsBothLevelsAndAnswersOnce) {
  auto* panel = LoadScreen("EggChangePanel")->GetComponent<game::EggChangePanel>();
  std::vector<bool> answers;
  panel->ShowChangePanel(2, 5, [&](bool yes) { answers.push_back(yes); });
  EXPECT_EQ(TextAt("EggChangePanel/Canvas/Panel/oldLvText"), "Lv.2");
  EXPECT_EQ(TextAt("EggChangePanel/Canvas/Panel/newLvText"), "Lv.5");
  Press("EggChangePanel/Canvas/Panel/noBtn");
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(panel->object().activeSelf());
  // The stage is a sibling of the canvas, so hiding the canvas does not hide it; the panel has to
  // switch it off itself.
  EXPECT_FALSE(At("EggChangePanel/EggStage")->activeSelf());
}

}  // namespace
}  // namespace ui_test
