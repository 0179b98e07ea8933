#pragma once
// The digit of the gate stages' fail panel: each change animation writes the next whole second
// of the panel's countdown.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class FailPanel;

class FailCountDown : public engine::Component {
 public:
  engine::Ref<engine::Text> timeText;

  // Animation event of the digit's change.
  void OnTimeChange();

  void Awake() override;

  static void Fields(engine::FieldList<FailCountDown>& f) { f.Field("timeText", &FailCountDown::timeText); }

 private:
  engine::Ref<FailPanel> failPanel_;
};

}  // namespace game
