#pragma once
// The rocket that lands the hero in a main stage: it hides the hero and the home button while
// it falls, shakes the camera as it lands and, half a second of real time after its animation,
// gives the player the hero, the stick and the companion slimes.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class ImpulseSource;
}

namespace game {

class RocketFall : public engine::Component {
 public:
  static constexpr std::string_view kHomePanelPath = "Common/UIRoot/CanvasUI/HomePanel";

  engine::Ref<engine::SceneObject> cameraGo;
  engine::Ref<engine::ImpulseSource> impulseSource;
  engine::Ref<engine::SceneObject> homeGo;
  engine::Ref<engine::SceneObject> bodyGo;  // the falling rocket's look

  // Animation events.
  void Land();
  void AnimationFinish();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<RocketFall>& f);

 private:
  void Arrive();
  bool finished_ = false;
};

}  // namespace game
