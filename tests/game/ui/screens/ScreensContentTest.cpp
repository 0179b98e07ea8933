// The screens' content: every prefab builds, every icon and model the shipped configuration
// asks for exists, the sheets have rows, slots and skins enough, and the longest texts fit.
#include "engine/ui/RectTransform.h"
#include "game/data/config/PropConfig.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/props/PropCollect.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/props/PropItem.h"
#include "game/ui/screens/role/UIModelControl.h"
#include "game/ui/screens/role/UpgradeUI.h"
#include "game/ui/screens/skin/SkillCount.h"
#include "game/ui/screens/skin/SkinItem.h"
#include "game/ui/screens/skin/SkinPanel.h"
#include "game/ui/screens/slime/SlimeUI.h"
#include "tests/game/ui/screens/ScreensFixture.h"

#include <set>

namespace ui_test {
namespace {

class ScreensContentTest : public ScreensFixture {
 protected:
  // A prefab, table, sprite (.png) or clip (.wav) under that resource path.
  bool Has(const std::string& path) {
    // An empty result means that nothing was found. The bare path is tried first, then the sprite
    // and clip extensions, so one helper serves prefabs, icons and sounds.
    engine::Resources& r = world().resources();
    return !r.ResolveFile(path).empty() || !r.ResolveFile(path + ".png").empty() || !r.ResolveFile(path + ".wav").empty();
  }
};

// The list is kept by hand: a new screen is built by the test below only once its name is added
// here.
const char* const kScreens[] = {"CardUI", "SlimeUI", "SkinPanel", "NewSkinPanel", "EggChangePanel", "SlimeRecyclePanel", "ShopUI",
                                "PropLevelUpPanel", "UnlockNewRoleUI", "RoleShowOnly", "CheckCanUpdateHero", "CheckCanUpdateAlly",
                                "UpgradeTriggerUI"};

TEST_F(ScreensContentTest, EveryScreenBuildsAndEveryPathTheConfigurationAsksForExists) {
  LoadScene("Hub");
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    // The error list keeps growing through the test, so only the entries added after this point
    // belong to the current screen.
    const size_t before = world().resources().errors().size();
    engine::SceneObject* go = world().Instantiate(std::string("UI/Prefabs/Screens/") + name);
    ASSERT_NE(go, nullptr);
    for (size_t i = before; i < world().resources().errors().size(); ++i) ADD_FAILURE() << world().resources().errors()[i];
    world().Destroy(go);
  }
  EXPECT_TRUE(Has("UI/Prefabs/MergeCanvas/skillItem"));

  // The set joins the roles of the classes with the special ones, so a role found in both is
  // checked once.
  std::set<game::RoleType> roles;
  for (const auto& c : game::RoleClassSO::Instance().roleList) roles.insert(c.RoleTypes.begin(), c.RoleTypes.end());
  for (const auto& info : game::RoleTypeSO::Instance().GetAllSpecialRoleInfos()) {
    // A special role needs both a name and a description text, keyed by its enum name.
    roles.insert(info.roleType);
    for (const char* key : {"RoleName:", "RoleDesc:"})
      EXPECT_NE(game::StringTemplate::Tem(key + game::EnumName(info.roleType)), nullptr) << key << game::EnumName(info.roleType);
  }
  for (game::RoleType t : roles) {
    EXPECT_TRUE(Has(game::screens::RoleIconPath(t))) << game::EnumName(t);
    const std::string model = game::UIModelControl::ModelPath(t);
    // The model is parsed next, so a missing file stops the test here, whereas a missing icon only
    // adds a failure and the loop goes on.
    ASSERT_TRUE(Has(model)) << model;
    auto prefab = world().resources().LoadJson(model);
    ASSERT_TRUE(prefab);
    EXPECT_EQ((*prefab)["layer"], "UIModel") << model;
  }
  for (const auto& d : game::PropConfig::Instance().propDataList) EXPECT_TRUE(Has(game::PropItem::IconPath(d.PropType))) << game::EnumName(d.PropType);
  const int levels = static_cast<int>(game::SlimeLevelTemplate::Dic().size());
  // Skin icons are numbered from 1 up to the number of slime levels, so a new row in that table
  // also needs an icon.
  for (int n = 1; n <= levels; ++n) EXPECT_TRUE(Has(game::SkinItem::IconPath(n))) << n;
  // Icons 101 to 104 are for the four special skins whose items the next test counts.
  for (int n = 101; n <= 104; ++n) EXPECT_TRUE(Has(game::SkinItem::IconPath(n))) << n;
  // Walks the enum itself, so a new SkillType entry fails here until it has both an icon and a
  // name text.
  for (const auto& e : game::EnumEntries(game::SkillType{})) {
    EXPECT_TRUE(Has(game::screens::SkillIconPath(e.value))) << e.name;
    EXPECT_NE(game::StringTemplate::Tem("skillName:" + std::string(e.name)), nullptr) << e.name;
  }
  // These paths and the keys below do not come from the configuration loops above, so they are
  // listed by hand.
  for (const char* path : {"Effect/Prefabs/shop_buy", "Audio/warning", "Audio/buyOk", "Audio/UI/powerup"}) EXPECT_TRUE(Has(path)) << path;
  for (const char* key : {"Tip:Unlock", "Tip:crystals", "Tip:coins", "Tip:diamonds", "NewSkinPanel:SkillLevel", "@SkinPanel:level",
                          "PropUpTip:Attack", "PropUpTip:MaxHp"})
    EXPECT_NE(game::StringTemplate::Tem(key), nullptr) << key;
  EXPECT_EQ(game::screens::Tr("Tip:coins").find("+"), std::string::npos) << "a shortfall tip, not a gain";
}

TEST_F(ScreensContentTest, SheetsHaveRowsSlotsAndSkinsForTheWholeConfiguration) {
  size_t longest = 0;
  std::set<game::RoleType> roles;
  // The sheets have a fixed number of rows, so the role with the longest property list decides how
  // many are needed.
  for (const auto& p : game::PropCollect::Instance().props) roles.insert(p.RoleType);
  for (game::RoleType t : roles) longest = std::max(longest, game::PropCollect::Instance().GetPlayerPropList(t).size());
  LoadScreen("CardUI");
  EXPECT_GE(At("CardUI/Canvas/UpgradeUI")->GetComponent<game::UpgradeUI>()->PropItems.size(), longest);
  LoadScreen("SlimeUI");
  EXPECT_GE(At("SlimeUI/Canvas")->GetComponent<game::SlimeUI>()->PropItems.size(), longest);
  LoadScreen("SkinPanel");
  auto* skins = At("SkinPanel/Canvas")->GetComponent<game::SkinPanel>();
  // There must be exactly one skin per slime level, while property rows and skill slots may have
  // spares and are only checked for a minimum.
  EXPECT_EQ(skins->skinItems.size(), game::SlimeLevelTemplate::Dic().size());
  EXPECT_EQ(skins->specialSkinItems.size(), 4u);
  // The skills are counted for the highest level in the table, and each entry of that result needs
  // a slot.
  EXPECT_GE(skins->skillItems.size(), game::screens::CountSkills(static_cast<int>(game::SlimeLevelTemplate::Dic().size())).size());
}

// Every text of a screen, filled with the longest value it can hold, fits its rectangle.
TEST_F(ScreensContentTest, TheLongestTextsFitTheirRectangles) {
  std::string longestClass, longestRole, longestSkill, longestProp;
  // Length is counted in bytes and not in drawn width, and among equals the first one stays.
  auto keep = [](std::string& best, const std::string& s) {
    if (s.size() > best.size()) best = s;
  };
  for (const auto& c : game::RoleClassSO::Instance().roleList) keep(longestClass, c.RoleClassShowName);
  for (const auto& info : game::RoleTypeSO::Instance().GetAllSpecialRoleInfos()) keep(longestRole, game::screens::Tr("RoleName:" + game::EnumName(info.roleType)));
  for (const auto& e : game::EnumEntries(game::SkillType{})) keep(longestSkill, game::screens::Tr("skillName:" + std::string(e.name)));
  for (const auto& d : game::PropConfig::Instance().propDataList) keep(longestProp, d.ShowName);
  // Seven digits and a two-digit level serve as the widest numbers the rectangles have to hold.
  const std::string price = "1234567", level = "Lv.20";
  struct Fill {
    const char* screen;
    std::string path, text;
  };
  // The longest strings are copied into this table, so it must be built after the loops that find
  // them. Paths are relative to the screen's Canvas. Skill1/level appears twice because both the
  // plain level and the translated text have to fit.
  const std::vector<Fill> fills = {
      {"CardUI", "RoleClassItem/RoleClassName", longestClass}, {"CardUI", "RoleClassItem/LevelText", level},
      {"CardUI", "RoleClassItem/UnlockNumberText", "15/15"},   {"CardUI", "RoleClassItem/Bottom/Money/moneyText", price},
      {"CardUI", "RoleClassItem/Bottom/Diamond/diamondText", price}, {"CardUI", "UpgradeUI/Panel/levelText", level},
      {"CardUI", "UpgradeUI/Panel/PropItem1/Name", longestProp}, {"CardUI", "UpgradeUI/Panel/PropItem1/Number", price},
      {"CardUI", "UpgradeUI/Panel/PropItem1/Add", "+12.5%"},   {"SlimeUI", "CurrentLevelText", level},
      {"SlimeUI", "NextLevelText", level},                      {"SlimeUI", "UpdateGo/Money/moneyText", price},
      {"SlimeUI", "UpdateGo/Diamond/diamondText", price},       {"SlimeUI", "PropItem1/Name", longestProp},
      {"ShopUI", "shopRoleItem/itemName", longestRole},         {"ShopUI", "shopRoleItem/PriceRoot/priceText", price},
      {"ShopUI", "chooseItemName", longestRole},                {"SkinPanel", "Skill1/skillName", longestSkill},
      {"SkinPanel", "Skill1/level", level},                     {"SkinPanel", "Skill1/level", game::screens::Tr("@SkinPanel:level")},
      {"SlimeRecyclePanel", "Panel/Price/diamondText", price},  {"SlimeRecyclePanel", "Panel/slimeLevel", level},
      {"EggChangePanel", "Panel/oldLvText", level},             {"PropLevelUpPanel", "PropLevelUpPanel/DamageBonus/Price/priceText", price},
      {"PropLevelUpPanel", "PropLevelUpPanel/Hp/levelText", level}};
  LoadScene("Hub");
  for (const Fill& f : fills) {
    SCOPED_TRACE(std::string(f.screen) + "/" + f.path + " = " + f.text);
    engine::World::InstantiateOptions o;
    // The screen is created inactive, so the text is measured in the prefab's layout without
    // showing the screen.
    o.active = false;
    engine::SceneObject* screen = world().Instantiate(std::string("UI/Prefabs/Screens/") + f.screen, o);
    ASSERT_NE(screen, nullptr);
    engine::Transform* t = screen->transform().Find("Canvas/" + f.path);
    // A wrong path ends the whole test at this entry, and the entries after it are not measured.
    ASSERT_NE(t, nullptr);
    auto* text = t->object().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The text must be set before measuring, since the preferred size follows from the current
    // content.
    text->SetText(f.text);
    const engine::Vec2 size = t->object().GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_LE(text->preferredWidth(), size.x);
    EXPECT_LE(text->preferredHeight(), size.y);
    // No step runs inside the loop, so the screen is removed at once instead of piling up with
    // those of later entries.
    world().DestroyImmediate(screen);
  }
}

}  // namespace
}  // namespace ui_test
