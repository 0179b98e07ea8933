#pragma once
// One property curve: the value of a property at an actor's level. The curve grows at every
// level up to maxLevel, or only at the levels of updateLevelList; its "real level" (how many
// times it has grown) goes into one of two formulas.
#include "game/data/props/PropType.h"

#include "engine/core/FieldRegistry.h"

#include <string>
#include <vector>

namespace game {

class PropBase {
 public:
  game::PropType propType = game::PropType::None;
  float baseValue = 1;
  float addValue = 1;
  float constValue = 0;
  int maxLevel = 20;
  std::vector<int> updateLevelList;  // empty: every level
  bool IsNormalSumFormula = false;
  bool isUpdateEveryLevel = true;  // recomputed by OnEnable

  // Sorts updateLevelList and recomputes isUpdateEveryLevel (after loading or editing).
  void OnEnable();

  // 0 at level 0 and while the real level is 0.
  float GetValue(int level) const;
  int CalculateRealLevel(int level) const;
  float NormalSumFormula(int n) const;
  float OtherSumFormula(int n) const;
  // The next level at which the value grows; -1 when none (or beyond maxLevel).
  int GetNextUpdateLevel(int level) const;

  std::string ToString() const;
  void GetDebugValue() const;

  static void Fields(engine::FieldList<PropBase>& f);
};

}  // namespace game
