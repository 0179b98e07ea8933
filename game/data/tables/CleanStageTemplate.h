#pragma once
// One Clean stage; key = the variant's name (Clean or Sweeping) and the stage number.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class CleanStageTemplate : public TemplateBase<CleanStageTemplate> {
 public:
  static constexpr std::string_view kAssetName = "CleanStageTemplate";

  std::string path;
  std::string prefab;
  std::string coin;
  std::string diamond;

  static const std::vector<TemplateColumn<CleanStageTemplate>>& Columns();
};

}  // namespace game
