#pragma once
// One line of the city's upgrade panel (the carried rounds or one tower): its level, stars
// toward the next model, icon, price and the one button that fits (buy with coins or crystal
// cards, or the same short of them, or the maximum). Every eleventh level (star count 10)
// costs cards and brings a new model.
//
//   item->UpdateItem();   // after any change of level or balance
//   item->OnClickBuy();   // spends, raises the level, refreshes the towers and every line
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/GradesType.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class MainEnemyUpgradeUI;

class MainEnemyUPgradesItem : public engine::Component {
 public:
  static constexpr std::string_view kIconPrefix = "UI/Texture/UITexture/tower/icon_";
  static constexpr std::string_view kLevelMaxKey = "MainEnemyUpgradeUI:LevelMax";
  static constexpr int kStars = 10;

  int i_MaxStar = 8;  // highest icon number
  GradesType gradesType = GradesType::Bullet;
  engine::Ref<engine::Text> tx_level;
  engine::Ref<engine::Button> btn_BuyBtn;
  engine::Ref<engine::Text> tx_pricea;
  engine::Ref<engine::Button> btn_Cantbuy;
  engine::Ref<engine::Text> tx_priceb;
  engine::Ref<engine::ParticleSystem> ps_levelup;
  engine::Ref<engine::Button> btn_BuyBtnCard;
  engine::Ref<engine::Text> tx_price_card_a;
  engine::Ref<engine::Button> btn_CantbuyCard;
  engine::Ref<engine::Text> tx_price_card_b;
  engine::Ref<engine::Button> btn_BtnMaxLevel;
  engine::Ref<engine::SceneObject> go_mask;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::SceneObject> go_levelmaxTips;
  engine::Ref<engine::SceneObject> go_StarLevel;
  std::vector<engine::Ref<engine::Image>> lis_Stars;
  engine::Ref<MainEnemyUpgradeUI> mainEnemyUpgradeUI;

  // The price of going from `level` to the next: the line's column of that level's row, 0
  // without a row; negative at the maximum.
  int GetPrice(int level) const;
  // The stored level of the line (1 for none).
  int Level() const;
  // No next level: a negative price, or no row for the level at all.
  bool AtMaximum(int level) const;
  void UpdateItem();
  void OnClickBuy();
  void OnClickBuyCard();
  void OnClickCantBuy();
  void OnClickCantBuyCard();
  void TowerLevelUp();
  // Binds the fields to the row's children by name.
  void LoadData();

  void Start() override;
  static void Fields(engine::FieldList<MainEnemyUPgradesItem>& f);

 private:
  void Buy(bool cards);
};

}  // namespace game
