#pragma once
// The main stage's offered bodies: the kinds of the stage's table row, shuffled, one per
// stand point. On stage 1 the whole group around the holder stays hidden.
#include "game/stages/offered/OfferedEnemyHolder.h"

namespace game {

class AdEnemyHolder : public OfferedEnemyHolder {
 public:
  static constexpr const char* kTemplatePrefix = "Prefabs/AllItem/Enemy/Enemy_";

  // "GetAdEnemy" with the stand point's number (from 1) is the triggers' binding.
  void Awake() override;
  void Start() override;
  void GetAdEnemy(int no);

  static void Fields(engine::FieldList<AdEnemyHolder>& f) { HolderFields(f); }
};

}  // namespace game
