#pragma once
// The columns that the three Crazy-mode level tables (city defence, outside defence,
// simulated run) share; each table's row class adds only its asset name.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

struct CrazyStageLevel {
  std::string path;
  std::string prefab;
  int difficult = 0;
  int resourceLV = 0;
  int difficultBossAtt = 0;
  int difficultBossHP = 0;
  int difficultAtt = 0;
  int difficultHP = 0;
  int coin = 0;
  int diamond = 0;
  int card = 0;
};

template <class T>
std::vector<TemplateColumn<T>> CrazyStageLevelColumns() {
  using C = TemplateColumn<T>;
  return {
      C::Text("path", &CrazyStageLevel::path),
      C::Text("prefab", &CrazyStageLevel::prefab),
      C::Int("difficult", &CrazyStageLevel::difficult),
      C::Int("resourceLV", &CrazyStageLevel::resourceLV),
      C::Int("difficultBossAtt", &CrazyStageLevel::difficultBossAtt),
      C::Int("difficultBossHP", &CrazyStageLevel::difficultBossHP),
      C::Int("difficultAtt", &CrazyStageLevel::difficultAtt),
      C::Int("difficultHP", &CrazyStageLevel::difficultHP),
      C::Int("coin", &CrazyStageLevel::coin),
      C::Int("diamond", &CrazyStageLevel::diamond),
      C::Int("card", &CrazyStageLevel::card),
  };
}

}  // namespace game
