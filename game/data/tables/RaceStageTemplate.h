#pragma once
// One Race stage; key = stage number. coin, diamond and card are integers joined by ",".
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class RaceStageTemplate : public TemplateBase<RaceStageTemplate> {
 public:
  static constexpr std::string_view kAssetName = "RaceStageTemplate";

  std::string path;
  std::string prefab;
  std::string coin;
  std::string diamond;
  std::string card;
  int maxScore = 0;
  std::string adCharacter;

  static const std::vector<TemplateColumn<RaceStageTemplate>>& Columns();
};

}  // namespace game
