/*
 * Holds one stage's settings, filled in by the shared table base and then handed out as read-only
 * rows.
 */
#pragma once
// One main-campaign stage; key = stage number.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class StageTemplate : public TemplateBase<StageTemplate> {
 public:
  static constexpr std::string_view kAssetName = "StageTemplate";

  std::string path;
  std::string prefab;
  int chapter = 0;
  std::string reward;
  // Points into the string table's rows without owning them; an unknown key leaves a null entry,
  // so check before use.
  std::vector<const StringTemplate*> chapterNameList;
  const StringTemplate* chapterName = nullptr;  // first of chapterNameList
  std::string stageName;
  int difficult = 0;
  int resourceLV = 0;
  int difficultBossAtt = 0;
  int difficultBossHP = 0;
  int difficultAtt = 0;
  int difficultHP = 0;
  int coin = 0;
  int diamond = 0;
  std::string rebornCharacter;
  std::string adCharacter;

  static const std::vector<TemplateColumn<StageTemplate>>& Columns();
};

}  // namespace game
