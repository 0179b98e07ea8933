#pragma once
// A counter of one resource collected in the stage so far (the stage's unbanked amount).
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class StageTempResUI : public engine::Component {
 public:
  ResType resType = ResType::Coin;
  engine::Ref<engine::Text> mNumberText;

  void UpdateRes();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<StageTempResUI>& f);
};

}  // namespace game
