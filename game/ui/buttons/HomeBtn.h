#pragma once
// Back to the hub. The farm leaves at once; the fighting modes ask first ("Return Home"),
// report the give-up, and then change scene.
#include "engine/core/FieldRegistry.h"

#include <array>
#include <string_view>

namespace game {

class HomeBtn : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 9> kShownScenes = {
      "MainStage", "SurviveStage", "MergeScene", "Race", "ClearRubbish", "PushRubbish", "CrazyStage", "CrazyStageOut", "CrazyStageSimulate"};

  void OnHomeClick();
  // What OK on the dialog runs.
  static void Confirm();
  static void LeaveForHub();

  void Awake() override;
  static void Fields(engine::FieldList<HomeBtn>&) {}
};

}  // namespace game
