/*
 * Describes the row layout that the shared loader follows when it first parses this table, turning
 * each cell into an integer field.
 */
#include "game/data/tables/MainEnemyUpgradeTemplate.h"

namespace game {

const std::vector<TemplateColumn<MainEnemyUpgradeTemplate>>& MainEnemyUpgradeTemplate::Columns() {
  using C = TemplateColumn<MainEnemyUpgradeTemplate>;
  // Twelve entries, so a row needs at least 13 cells with the key; a shorter one stops the load
  // there. Bullet, the ninth entry, reads cell 9.
  static const std::vector<C> columns = {
      C::Int("TowerA", &MainEnemyUpgradeTemplate::TowerA),
      C::Int("TowerAMax", &MainEnemyUpgradeTemplate::TowerAMax),
      C::Int("TowerB", &MainEnemyUpgradeTemplate::TowerB),
      C::Int("TowerBMax", &MainEnemyUpgradeTemplate::TowerBMax),
      C::Int("TowerC", &MainEnemyUpgradeTemplate::TowerC),
      C::Int("TowerCMax", &MainEnemyUpgradeTemplate::TowerCMax),
      C::Int("TowerD", &MainEnemyUpgradeTemplate::TowerD),
      C::Int("TowerDMax", &MainEnemyUpgradeTemplate::TowerDMax),
      C::Int("Bullet", &MainEnemyUpgradeTemplate::Bullet),
      C::Int("BulletMax", &MainEnemyUpgradeTemplate::BulletMax),
      C::Int("Collect", &MainEnemyUpgradeTemplate::Collect),
      C::Int("CollectRange", &MainEnemyUpgradeTemplate::CollectRange),
  };
  return columns;
}

}  // namespace game
