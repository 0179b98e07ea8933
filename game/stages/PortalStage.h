#pragma once
// The rocket gate in the hub that starts the main campaign: its sign names the next stage;
// completing its zone launches the hero (refused at level 2 until the farm lesson is done)
// and the end of the launch loads "MainStage" behind the rocket's loading screen.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ImpulseSource;
class Text;
}  // namespace engine

namespace game {

class PortalStage : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> fireGo;
  engine::Ref<engine::SceneObject> smokeGo;
  engine::Ref<engine::ImpulseSource> impulseSource;
  engine::Ref<engine::Text> chapterNameTMP;
  engine::Ref<engine::SceneObject> triggerEffectGo;

  // Whether the gate launches now (not at level 2 before the farm lesson).
  static bool CanLaunch();
  void GoToMainStage();
  // The end of the launch animation.
  void ChangeScene();

  void Awake() override;

  static void Fields(engine::FieldList<PortalStage>& f);
};

}  // namespace game
