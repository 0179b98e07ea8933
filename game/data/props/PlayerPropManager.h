#pragma once
// The hero's bought properties (Hp, DamageBonus) and those read at a skill's level
// (CollectRange, AttachDuration): levels in the preferences store ("PropLevel_" + name,
// default 1), values and prices from the PlayerPropTemplate table (key name ":" level).
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/data/props/PropType.h"
#include "game/framework/core/Singleton.h"

#include <map>
#include <vector>

namespace game {

class PlayerPropManager : public Singleton<PlayerPropManager> {
 public:
  std::map<PropType, float> propValueDict;
  std::map<PropType, int> propLevelDict;
  std::vector<PropType> managedProp;

  void Awake() override;

  void InitPropManager();
  // The value at the stored level; 0 (logged, nothing cached) without a table row.
  float GetCurrentProp(PropType type);
  // Not cached; 0 (logged) without a table row.
  float GetPropByLevel(PropType type, int level) const;
  // 0 for a type not read yet.
  int GetCurrentPropLevel(PropType type) const;
  // The next level's row, or nullptr at the top level.
  const PlayerPropTemplate* GetNextLevelPropTem(PropType type) const;
  // Raises the level by one (the caller has taken the price); answers the value gained.
  float PropLevelUp(PropType type);

 private:
  // The cached level, else the stored one: a missing row must never send a level back to 1.
  int LevelOf(PropType type) const;
};

}  // namespace game
