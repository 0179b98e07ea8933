#pragma once
// Shows the ruined city in the hub exactly while the city is broken.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class CrazyFailCheck : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> rootGo;

  void CityStatusCheck();

  void Start() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<CrazyFailCheck>& f);
};

}  // namespace game
