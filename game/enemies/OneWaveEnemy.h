#pragma once
// The summon records of bosses and spawners, set on their templates: one enemy to make
// (EnemyData), one entry of a wave with its count (EnemySpawnData), and a wave
// (OneWaveEnemy). A wave expands, in its order, into one EnemyData per enemy it holds.
//
//   std::vector<EnemyData> batch = OneWaveEnemy::PickAndExpand(summonEnemys);
//   for (const EnemyData& d : batch) world.Instantiate(d.enemy.path, ...);
#include "engine/core/FieldRegistry.h"

#include <vector>

namespace game {

struct EnemyData {
  engine::PrefabRef enemy;  // the enemy template
  int level = 0;            // given to the enemy made from it

  static void Fields(engine::FieldList<EnemyData>& f) { f.Field("enemy", &EnemyData::enemy).Field("level", &EnemyData::level); }
};

struct EnemySpawnData {
  engine::PrefabRef enemy;
  int level = 0;
  int count = 0;  // how many of this entry the wave holds; 0 or less: none

  static void Fields(engine::FieldList<EnemySpawnData>& f) {
    f.Field("enemy", &EnemySpawnData::enemy).Field("level", &EnemySpawnData::level).Field("count", &EnemySpawnData::count);
  }
};

struct OneWaveEnemy {
  std::vector<EnemySpawnData> oneWaveEnemys;

  // Each entry repeated `count` times, in entry order.
  std::vector<EnemyData> Expand() const;
  // A wave drawn uniformly with the shared generator, expanded; empty for no waves.
  static std::vector<EnemyData> PickAndExpand(const std::vector<OneWaveEnemy>& waves);

  static void Fields(engine::FieldList<OneWaveEnemy>& f) { f.Field("oneWaveEnemys", &OneWaveEnemy::oneWaveEnemys); }
};

}  // namespace game
