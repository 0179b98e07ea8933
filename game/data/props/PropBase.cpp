/*
 * Computes a property's value in two steps: the actor's level becomes a real level, which then
 * goes into the formula chosen by IsNormalSumFormula. OnEnable must run after updateLevelList is
 * loaded or edited, because the choice between growth at every level and growth at listed levels
 * rests on the flag it sets.
 */
#include "game/data/props/PropBase.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

// isUpdateEveryLevel is not registered, since OnEnable derives it from the list.
void PropBase::Fields(engine::FieldList<PropBase>& f) {
  f.Field("propType", &PropBase::propType)
      .Field("baseValue", &PropBase::baseValue)
      .Field("addValue", &PropBase::addValue)
      .Field("constValue", &PropBase::constValue)
      .Field("maxLevel", &PropBase::maxLevel)
      .Field("updateLevelList", &PropBase::updateLevelList)
      .Field("IsNormalSumFormula", &PropBase::IsNormalSumFormula);
}

void PropBase::OnEnable() {
  std::sort(updateLevelList.begin(), updateLevelList.end());
  isUpdateEveryLevel = updateLevelList.empty();
}

float PropBase::GetValue(int level) const {
  if (level == 0) return 0;
  int r = CalculateRealLevel(level);
  // Reached when the level lies below the first listed one; without this the formulas would give a
  // value before the first growth.
  if (r == 0) return 0;
  return IsNormalSumFormula ? NormalSumFormula(r) : OtherSumFormula(r);
}

int PropBase::CalculateRealLevel(int level) const {
  if (isUpdateEveryLevel) return std::min(level, maxLevel);
  // Counts the listed levels already reached: {1, 5, 10} at level 7 gives 2. A level listed twice
  // counts twice.
  return static_cast<int>(std::count_if(updateLevelList.begin(), updateLevelList.end(), [level](int l) { return l <= level; }));
}

// The first growth gives baseValue alone: base 10 and add 2 make 14 at n = 3.
float PropBase::NormalSumFormula(int n) const { return baseValue + addValue * static_cast<float>(n - 1); }

float PropBase::OtherSumFormula(int n) const {
  // The triangular number is exact in integers.
  const long long triangular = static_cast<long long>(n) * (n + 1) / 2;
  // With base 10, add 2 and const 1, n = 3 gives 10 + 2 * 6 + 3 = 25.
  return baseValue + addValue * static_cast<float>(triangular) + constValue * static_cast<float>(n);
}

int PropBase::GetNextUpdateLevel(int level) const {
  int next = -1;
  if (isUpdateEveryLevel) {
    next = level + 1;
  } else {
    auto it = std::find_if(updateLevelList.begin(), updateLevelList.end(), [level](int l) { return l >= level; });
    if (it != updateLevelList.end()) next = *it;
  }
  // With growth at every level and maxLevel 20, level 20 would lead to 21 and so answers -1.
  return next > maxLevel ? -1 : next;
}

std::string PropBase::ToString() const {
  return fmt::format(
      "PropType:{} baseValue:{} addValue:{} constValue:{} maxLevel:{} IsNormalSumFormula:{} Level1Value:{} realevel:{} "
      "isUpdateEveryLevel:{}",
      EnumName(propType), baseValue, addValue, constValue, maxLevel, IsNormalSumFormula, GetValue(1), CalculateRealLevel(1),
      isUpdateEveryLevel);
}

void PropBase::GetDebugValue() const {
  for (int level = 1; level <= maxLevel; ++level)
    engine::Log::Info("角色等级:{} 属性等级:{} 值:{} 下次升级等级:{}", level, CalculateRealLevel(level), GetValue(level),
                      GetNextUpdateLevel(level));
}

}  // namespace game
