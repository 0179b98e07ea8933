#pragma once
// One shop item priced in watched rewarded advertisements; key = the item key.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class ShopTemplate : public TemplateBase<ShopTemplate> {
 public:
  static constexpr std::string_view kAssetName = "ShopTemplate";

  int adPrice = 0;

  static const std::vector<TemplateColumn<ShopTemplate>>& Columns();
};

}  // namespace game
