#pragma once
// Every user-visible text by key; texts may hold "{0}" placeholders. The Chinese asset "StringTemplate_Chinese" has the same keys.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class StringTemplate : public TemplateBase<StringTemplate> {
 public:
  static constexpr std::string_view kAssetName = "StringTemplate";

  std::string text;

  static const std::vector<TemplateColumn<StringTemplate>>& Columns();
};

}  // namespace game
