#pragma once
// Repairs the broken city at once for a rewarded advertisement; shows the time the city would
// take to repair itself.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class RebuildPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> rewardBtn, waitBtn;
  engine::Ref<engine::Text> rebuildTimeLeft;  // "hh:mm:ss", written when shown

  void Show();
  void Hide();
  void OnRewardClick();
  void OnWaitClick();

  void Awake() override;

  static void Fields(engine::FieldList<RebuildPanel>& f);
};

}  // namespace game
