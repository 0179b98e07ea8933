#pragma once
// Today's defence windows with their results: one item per window (in the configuration's
// order) with its times and one of the marks "Wait", "Playing", "Win", "Fail", "Miss".
// Refreshed each time it is shown; the hit-point button's press shows it ("Show", bound in
// the scene), its close button hides it ("Hide").
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class DefenceInfo : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> infoListGo;

  DefenceInfo();
  void RefreshState();

  void OnEnable() override;

  static void Fields(engine::FieldList<DefenceInfo>& f);
};

}  // namespace game
