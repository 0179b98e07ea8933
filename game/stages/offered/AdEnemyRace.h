#pragma once
// The Race track's offered car: the first of the race row's kinds, shuffled, at the first
// stand point, taken through its trigger (GetAdEnemy(1)).
#include "game/stages/offered/OfferedEnemyHolder.h"

namespace game {

class AdEnemyRace : public OfferedEnemyHolder {
 public:
  static constexpr const char* kTemplatePrefix = "Prefabs/AllItem/Enemy/Race/Enemy_";

  void Awake() override;
  void Start() override;
  void GetAdEnemy(int no);

  static void Fields(engine::FieldList<AdEnemyRace>& f) { HolderFields(f); }
};

}  // namespace game
