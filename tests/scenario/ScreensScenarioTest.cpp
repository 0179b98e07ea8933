// The screens demo from its seeded store, by path: a class upgraded, a slime level bought
// through its animation, the cheapest special role bought, a skin chosen and a health level
// bought; a new run over the same store keeps all of it.
#include "game/data/config/RoleClassSO.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/PrefsKeys.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ui/screens/ScreenUtils.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

using game::RoleClass;
using game::RoleType;

class ScreensScenarioTest : public ScreensFixture {};

TEST_F(ScreensScenarioTest, UpgradesBoughtOnTheScreensStayInTheStore) {
  tw->LoadScene("ScreensDemo");
  tw->Step(2);
  const int coins = Coins(), cards = Cards();
  const int melee = data().GetRoleLevel(RoleClass::Melee), master = data().GetRoleLevel(RoleClass::Master);
  const auto price = [](RoleClass c, game::ResType r, int level) { return game::RoleClassSO::Instance().GetRoleTypesByClass(c).GetUpgradeRes(r, level); };

  ui->Click("DemoButtons/OpenCard");
  ASSERT_TRUE(Shown("CardUI/Canvas"));
  Press("CardUI/Canvas/Scroll/Content/Melee/Bottom/upgradeBtn");
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Melee), melee + 1);

  Wait(2.1);  // the slime screen's purchase shares the class upgrade's click throttle
  ui->Click("DemoButtons/OpenSlime");
  tw->Step();
  ui->Click("SlimeUI/Canvas/UpdateGo/upgradeBtn");
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Master), master);
  Wait(1);
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Master), master + 1);

  ui->Click("DemoButtons/OpenShop");
  const auto specials = game::RoleTypeSO::Instance().GetAllSpecialRoleInfos();
  ASSERT_FALSE(specials.empty());
  const std::string cheapest = game::EnumName(specials.front().roleType);
  EXPECT_EQ(TextAt("ShopUI/Canvas/chooseItemName"), game::screens::Tr("RoleName:" + cheapest));
  Wait(1);  // the list springs back into place; a touch on a moving list only stops it
  ui->Click("ShopUI/Canvas/Scroll/Content/" + cheapest + "/Buy/buyBtn");
  EXPECT_TRUE(game::RoleTypeSO::Instance().IsRoleUnlock(specials.front().roleType));

  ui->Click("DemoButtons/OpenSkin");
  ui->Click("SkinPanel/Canvas/Skin1");
  ui->Click("SkinPanel/Canvas/Skin2");
  EXPECT_EQ(data().GetSlimeSkinNo(), 2);

  ui->Click("DemoButtons/OpenProps");
  tw->Step(2);
  const int hpPrice = game::PlayerPropManager::Instance()->GetNextLevelPropTem(game::PropType::Hp)->price;
  ui->Click("PropLevelUpPanel/Canvas/PropLevelUpPanel/Hp");
  EXPECT_EQ(game::PlayerPropManager::Instance()->GetCurrentPropLevel(game::PropType::Hp), 2);

  const int spent = price(RoleClass::Melee, game::ResType::Coin, melee + 1) + price(RoleClass::Master, game::ResType::Coin, master + 1) + hpPrice;
  EXPECT_EQ(Coins(), coins - spent);
  EXPECT_EQ(Cards(), cards - specials.front().needCard);

  // A new run over the same store.
  game::GameData::ResetInstance();
  game::RoleTypeSO::ResetInstance();
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Melee), melee + 1);
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Master), master + 1);
  EXPECT_TRUE(game::RoleTypeSO::Instance().IsRoleUnlock(specials.front().roleType));
  EXPECT_EQ(data().GetSlimeSkinNo(), 2);
  EXPECT_EQ(Coins(), coins - spent);
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefsKeys::Of(game::PrefsKeys::PREFIX_PROP_KEY, game::PropType::Hp), 1), 2);
}

}  // namespace
}  // namespace ui_test
