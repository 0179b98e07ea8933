#pragma once
// One slime level; key = level. skill: skill names joined by ",".
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class SlimeLevelTemplate : public TemplateBase<SlimeLevelTemplate> {
 public:
  static constexpr std::string_view kAssetName = "SlimeLevelTemplate";

  std::vector<const StringTemplate*> slimeNameList;
  const StringTemplate* slimeName = nullptr;  // first of slimeNameList
  std::string skill;

  static const std::vector<TemplateColumn<SlimeLevelTemplate>>& Columns();
};

}  // namespace game
