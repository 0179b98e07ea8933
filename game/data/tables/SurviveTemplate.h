#pragma once
// One Survive level; key = level. coin and diamond are integers joined by ",".
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class SurviveTemplate : public TemplateBase<SurviveTemplate> {
 public:
  static constexpr std::string_view kAssetName = "SurviveTemplate";

  std::string path;
  std::string prefab;
  int difficult = 0;
  int resourceLV = 0;
  int difficultBossAtt = 0;
  int difficultBossHP = 0;
  int difficultAtt = 0;
  int difficultHP = 0;
  std::string coin;
  std::string diamond;
  int time = 0;

  static const std::vector<TemplateColumn<SurviveTemplate>>& Columns();
};

}  // namespace game
