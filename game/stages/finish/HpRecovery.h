#pragma once
// A heal point of a stage: standing on its ring asks for a rewarded advertisement; watched
// through, the steered body heals fully and the heal point is gone. A cancelled or failed
// advertisement leaves it standing.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class HpRecovery : public engine::Component {
 public:
  static constexpr const char* kAdKey = "HpRecovery";

  void TriggerHpRecovery();

  void Awake() override;
  static void Fields(engine::FieldList<HpRecovery>&) {}

 private:
  void Recover();
  bool waitingForAd_ = false;
};

}  // namespace game
