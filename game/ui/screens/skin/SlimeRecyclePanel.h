#pragma once
// The farm's question whether to sell a slime dropped on the dustbin, for a tenth of its
// buying price in diamonds (the fraction dropped), thrown as farm loot where it stood.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace game {

class SlimeRecyclePanel : public engine::Component {
 public:
  engine::Ref<engine::Button> yesBtn;
  engine::Ref<engine::Button> noBtn;
  std::function<void(bool)> _callback;
  engine::Ref<engine::Text> slimeLevel;
  engine::Ref<engine::Image> slimeIcon;
  engine::Ref<engine::Text> diamondText;
  engine::Vec3 slimePos{0};
  int Price = 0;

  // trunc(price x 0.1) in single precision.
  static int SalePrice(int buyPrice);

  // The farm passes the slime's merge level and position.
  void ShowRecyclePanel(int mergeLevel, const engine::Vec3& position, std::function<void(bool)> callback);
  void OnYesClick();
  void OnNoClick();

  void Awake() override;
  static void Fields(engine::FieldList<SlimeRecyclePanel>& f);
};

}  // namespace game
