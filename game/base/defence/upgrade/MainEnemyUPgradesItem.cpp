/*
 * Turns a stored level into what one line shows and sells. UpdateItem derives stars, icon,
 * currency and the visible button from that level, the price table and the balance; a click then
 * goes through Buy, which checks again, spends and calls TowerLevelUp. That stores the next level,
 * tells the defence and refreshes the whole panel. Nothing is cached between these steps: level
 * and balance are read afresh each time, so the store must be written before a refresh.
 */
#include "game/base/defence/upgrade/MainEnemyUPgradesItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUI.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"

#include <algorithm>

namespace game {

static const bool kMainEnemyUPgradesItemReg = engine::RegisterComponent<MainEnemyUPgradesItem>("MainEnemyUPgradesItem");

namespace {

// One table row holds the prices of all lines for one level, so the type picks the column. A type
// outside the five gives 0.
int Column(const MainEnemyUpgradeTemplate& row, GradesType type) {
  switch (type) {
    case GradesType::Bullet: return row.Bullet;
    case GradesType::TowerA: return row.TowerA;
    case GradesType::TowerB: return row.TowerB;
    case GradesType::TowerC: return row.TowerC;
    case GradesType::TowerD: return row.TowerD;
  }
  return 0;
}

void Show(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->object().SetActive(on);
}

int StarCount() { return GameConfig::Instance().i_TowerUpgradeStar; }
// Levels spent on one model: one per star plus the card level that ends it, so 10 stars give 11.
// At least 1, because UpdateItem divides by it.
int PerModel() { return std::max(StarCount() + 1, 1); }

}  // namespace

void MainEnemyUPgradesItem::Fields(engine::FieldList<MainEnemyUPgradesItem>& f) {
  f.Field("i_MaxStar", &MainEnemyUPgradesItem::i_MaxStar)
      .Field("gradesType", &MainEnemyUPgradesItem::gradesType)
      .Field("tx_level", &MainEnemyUPgradesItem::tx_level)
      .Field("btn_BuyBtn", &MainEnemyUPgradesItem::btn_BuyBtn)
      .Field("tx_pricea", &MainEnemyUPgradesItem::tx_pricea)
      .Field("btn_Cantbuy", &MainEnemyUPgradesItem::btn_Cantbuy)
      .Field("tx_priceb", &MainEnemyUPgradesItem::tx_priceb)
      .Field("ps_levelup", &MainEnemyUPgradesItem::ps_levelup)
      .Field("btn_BuyBtnCard", &MainEnemyUPgradesItem::btn_BuyBtnCard)
      .Field("tx_price_card_a", &MainEnemyUPgradesItem::tx_price_card_a)
      .Field("btn_CantbuyCard", &MainEnemyUPgradesItem::btn_CantbuyCard)
      .Field("tx_price_card_b", &MainEnemyUPgradesItem::tx_price_card_b)
      .Field("btn_BtnMaxLevel", &MainEnemyUPgradesItem::btn_BtnMaxLevel)
      .Field("go_mask", &MainEnemyUPgradesItem::go_mask)
      .Field("itemIcon", &MainEnemyUPgradesItem::itemIcon)
      .Field("go_levelmaxTips", &MainEnemyUPgradesItem::go_levelmaxTips)
      .Field("go_StarLevel", &MainEnemyUPgradesItem::go_StarLevel)
      .Field("lis_Stars", &MainEnemyUPgradesItem::lis_Stars);
}

// A child that is not found leaves its field empty, which the users of the fields check for;
// ps_levelup and itemIcon instead keep what they had.
void MainEnemyUPgradesItem::LoadData() {
  engine::Transform& self = transform();
  auto deep = [&](std::string_view name) -> engine::SceneObject* {
    engine::Transform* t = self.Find(name);
    return t ? &t->object() : nullptr;
  };
  auto direct = [&](std::string_view name) -> engine::SceneObject* {
    // Looks at immediate children only, so an object of the same name deeper in the row is not
    // taken.
    for (engine::Transform* c : self.children())
      if (c->object().name() == name) return &c->object();
    return nullptr;
  };
  auto button = [](engine::SceneObject* go) { return go ? go->GetComponent<engine::Button>() : nullptr; };
  auto text = [](engine::SceneObject* go) { return go ? go->GetComponent<engine::Text>() : nullptr; };
  auto textBelow = [](engine::SceneObject* go, std::string_view name) -> engine::Text* {
    engine::Transform* t = go ? go->transform().Find(name) : nullptr;
    return t ? t->object().GetComponent<engine::Text>() : nullptr;
  };
  tx_level = text(deep("tx_level"));
  engine::SceneObject* buy = deep("BuyBtn");
  btn_BuyBtn = button(buy);
  // Both coin buttons have a child called "price", so the search starts at the button and not at
  // the row.
  tx_pricea = textBelow(buy, "price");
  engine::SceneObject* cant = deep("Cantbuy");
  btn_Cantbuy = button(cant);
  tx_priceb = textBelow(cant, "price");
  if (engine::SceneObject* ps = deep("LevelUP_once")) ps_levelup = ps->GetComponent<engine::ParticleSystem>();
  btn_BuyBtnCard = button(deep("BuyBtnCard"));
  tx_price_card_a = text(deep("price_card_a"));
  btn_CantbuyCard = button(deep("CantbuyCard"));
  tx_price_card_b = text(deep("price_card_b"));
  btn_BtnMaxLevel = button(deep("BtnMaxLevel"));
  go_mask = direct("mask");
  if (engine::SceneObject* icon = deep("itemIcon")) itemIcon = icon->GetComponent<engine::Image>();
  go_levelmaxTips = direct("@" + std::string(kLevelMaxKey));
  go_StarLevel = direct("StarLevel");
  lis_Stars.clear();
  for (int i = 0; i < kStars; ++i) {
    engine::SceneObject* point = deep("LevelUPpoint." + std::to_string(i));
    engine::Transform* star = point ? point->transform().Find("Icon_Star") : nullptr;
    // A missing star still adds an empty entry: UpdateItem uses the index as the star's number,
    // and skipping one would shift the rest.
    lis_Stars.emplace_back(star ? star->object().GetComponent<engine::Image>() : nullptr);
  }
}

void MainEnemyUPgradesItem::Start() {
  screens::OnClick(btn_BuyBtn, [this] { OnClickBuy(); });
  screens::OnClick(btn_Cantbuy, [this] { OnClickCantBuy(); });
  screens::OnClick(btn_BuyBtnCard, [this] { OnClickBuyCard(); });
  screens::OnClick(btn_CantbuyCard, [this] { OnClickCantBuyCard(); });
  UpdateItem();
}

int MainEnemyUPgradesItem::Level() const {
  // TowerLevelUp builds the same key; the two must stay alike or a bought level would not be read
  // back.
  return engine::Prefs::GetInt(std::string(MainEnemyContainer::kAmmoUpGrade) + EnumName(gradesType), 1);
}

// A 0 may mean a missing row, so ask AtMaximum before treating the result as a price.
int MainEnemyUPgradesItem::GetPrice(int level) const {
  const MainEnemyUpgradeTemplate* row = MainEnemyUpgradeTemplate::Tem(level);
  return row ? Column(*row, gradesType) : 0;
}

bool MainEnemyUPgradesItem::AtMaximum(int level) const {
  // A level past the table has nothing to buy; reading its price as 0 would make every
  // later level free.
  return !MainEnemyUpgradeTemplate::Tem(level) || GetPrice(level) < 0;
}

void MainEnemyUPgradesItem::UpdateItem() {
  screens::SetOn(go_mask, GameDataLinks::MainStageLevel() < GameConfig::Instance().GetTowerUnlockLevel(gradesType));
  const int level = Level();
  const int price = GetPrice(level);
  const bool max = AtMaximum(level);
  const int per = PerModel();
  // The last level of each model is paid in cards: with 11 levels a model, these are levels 11,
  // 22, 33 and so on.
  const bool cardLevel = level % per == 0;
  GameData& data = GameData::Instance();
  const int balance = data.GetResourceByType(!max && cardLevel ? ResType::Card : ResType::Coin);
  screens::SetOn(go_levelmaxTips, max);
  screens::SetOn(go_StarLevel, !max);
  if (!max) {
    // With 11 levels a model, level 1 lights none, level 11 lights ten and level 12 starts again
    // at none. Adding per before the second remainder keeps the result from going negative for a
    // level below 1.
    const int lit = ((level - 1) % per + per) % per;
    for (size_t i = 0; i < lis_Stars.size(); ++i)
      if (engine::Image* star = lis_Stars[i].Get()) star->object().SetActive(static_cast<int>(i) < lit);
  }
  // With 11 levels a model, levels 1 to 11 give icon 0 and level 12 gives icon 1; level 100 would
  // give 9 and is held at i_MaxStar, 8 by default. The inner max keeps the upper bound from
  // falling below the lower, which std::clamp does not allow.
  const int icon = std::clamp((level - 1) / per, 0, std::max(i_MaxStar, 0));
  screens::SetSprite(itemIcon, std::string(kIconPrefix) + EnumName(gradesType) + std::to_string(icon));

  const std::string priceText = std::to_string(price);
  for (const auto* t : {&tx_pricea, &tx_priceb, &tx_price_card_a, &tx_price_card_b}) screens::SetText(*t, priceText);
  if (max) {
    screens::SetText(tx_level, "LEVEL Max");
    Show(btn_BtnMaxLevel, true);
    Show(btn_BuyBtn, false);
    Show(btn_Cantbuy, false);
    Show(btn_BuyBtnCard, false);
    Show(btn_CantbuyCard, false);
    return;
  }
  screens::SetText(tx_level, "LEVEL " + std::to_string(level));
  Show(btn_BtnMaxLevel, false);
  // A balance equal to the price is enough. This and cardLevel together leave exactly one of the
  // four buttons below switched on.
  const bool enough = balance >= price;
  Show(btn_BuyBtn, !cardLevel && enough);
  Show(btn_Cantbuy, !cardLevel && !enough);
  Show(btn_BuyBtnCard, cardLevel && enough);
  Show(btn_CantbuyCard, cardLevel && !enough);
}

// The currency follows the button pressed, so it is UpdateItem's choice of visible button that
// matches it to the level.
void MainEnemyUPgradesItem::Buy(bool cards) {
  const int level = Level();
  if (AtMaximum(level)) {
    UpdateItem();
    return;
  }
  const int price = GetPrice(level);
  GameData& data = GameData::Instance();
  const ResType kind = cards ? ResType::Card : ResType::Coin;
  // Checked again here because the balance may have changed since the button was last refreshed.
  if (data.GetResourceByType(kind) < price) {
    FlyTipPanel::ShowFlyTip(screens::Tr(cards ? "Tip:crystals" : "Tip:coins"));
  } else {
    // Spent and raised together, or neither.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    // Paid before the level is raised, because TowerLevelUp refreshes every line and those read
    // the balance.
    data.UseResourceByType(kind, price);
    TowerLevelUp();
  }
  // Also covers a refused purchase, and a line that has no panel to refresh it yet.
  UpdateItem();
}

void MainEnemyUPgradesItem::OnClickBuy() { Buy(false); }
void MainEnemyUPgradesItem::OnClickBuyCard() { Buy(true); }
void MainEnemyUPgradesItem::OnClickCantBuy() { FlyTipPanel::ShowFlyTip(screens::Tr("Tip:coins")); }
void MainEnemyUPgradesItem::OnClickCantBuyCard() { FlyTipPanel::ShowFlyTip(screens::Tr("Tip:crystals")); }

void MainEnemyUPgradesItem::TowerLevelUp() {
  const int next = Level() + 1;
  // Stored before the calls below, since the panel's refresh reads the level back through Level.
  // Without a defence instance the new level still stands.
  engine::Prefs::SetInt(std::string(MainEnemyContainer::kAmmoUpGrade) + EnumName(gradesType), next);
  if (MainEnemyContainer* defence = MainEnemyContainer::Instance()) defence->InitTowerLevel();
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::TowerUp), {{"level", next}, {"type", EnumName(gradesType)}});
  if (engine::ParticleSystem* ps = ps_levelup.Get()) ps->Play();
  // Empty until the panel's first UpdateItem has made itself this line's owner.
  if (MainEnemyUpgradeUI* ui = mainEnemyUpgradeUI.Get()) ui->UpdateItem();
}

}  // namespace game
