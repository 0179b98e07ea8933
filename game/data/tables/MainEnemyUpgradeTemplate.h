#pragma once
// One city-defence upgrade level; key = level. Tower columns: price of the next upgrade, then the ammunition capacity.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class MainEnemyUpgradeTemplate : public TemplateBase<MainEnemyUpgradeTemplate> {
 public:
  static constexpr std::string_view kAssetName = "MainEnemyUpgradeTemplate";

  int TowerA = 0;
  int TowerAMax = 0;
  int TowerB = 0;
  int TowerBMax = 0;
  int TowerC = 0;
  int TowerCMax = 0;
  int TowerD = 0;
  int TowerDMax = 0;
  int Bullet = 0;
  int BulletMax = 0;
  int Collect = 0;
  int CollectRange = 0;

  static const std::vector<TemplateColumn<MainEnemyUpgradeTemplate>>& Columns();
};

}  // namespace game
