#pragma once
// One resource pack of the shop; key = its ResIapType name.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class IapResTemplate : public TemplateBase<IapResTemplate> {
 public:
  static constexpr std::string_view kAssetName = "IapResTemplate";

  std::string buyType;
  std::string buyIapKey;
  int buyNumber = 0;
  std::string resType;
  int resNumber = 0;

  static const std::vector<TemplateColumn<IapResTemplate>>& Columns();
};

}  // namespace game
