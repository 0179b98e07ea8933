#pragma once
// The line of a rest part that lights while the part is active (the body's control time does
// not run out there).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class SafeZoneLine : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> lineGo;  // the lit look (optional)

  void Active();
  void Disable();

  void Awake() override;

  static void Fields(engine::FieldList<SafeZoneLine>& f);
};

}  // namespace game
