/*
 * Flattens counted wave entries into a list of single enemies, for a given wave or for one drawn
 * at random.
 */
#include "game/enemies/OneWaveEnemy.h"

#include "game/framework/core/QuindleUtils.h"

namespace game {

std::vector<EnemyData> OneWaveEnemy::Expand() const {
  std::vector<EnemyData> out;
  for (const EnemySpawnData& entry : oneWaveEnemys)
    for (int i = 0; i < entry.count; ++i) out.push_back(EnemyData{entry.enemy, entry.level});
  return out;
}

std::vector<EnemyData> OneWaveEnemy::PickAndExpand(const std::vector<OneWaveEnemy>& waves) {
  // Answered before the draw, which needs at least one wave.
  if (waves.empty()) return {};
  return QuindleUtils::RandomList(waves).Expand();
}

}  // namespace game
