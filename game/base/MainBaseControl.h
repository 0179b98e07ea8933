#pragma once
// The hub's controller: sets up physics and the start state of "Mainbase" (opening done, hub
// content shown, game state Prepare), plays the overview of the stages once, and runs the
// door repair of a stage finished for the first time. Its two calls are bound in the scene:
//
//   "Triggered": [ { "target": {"ref": "MainBaseControl"}, "message": "CheckStoneFly" } ]
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/base/BrokenDoorControl.h"
#include "game/base/CameraTrack.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class MainBaseControl : public engine::Component {
 public:
  engine::Ref<CameraTrack> introPlayer;     // the opening shot (hidden in the hub)
  engine::Ref<CameraTrack> overviewPlayer;  // the flight over the stages
  engine::Ref<engine::SceneObject> baseRoot;
  // The hub's stage gates in stage order (stage n at n - 1); the gates come with their issue.
  std::vector<engine::Ref<engine::Transform>> stageTriggers;
  engine::Ref<BrokenDoorControl> brokenDoorControl;

  // The overview of the stages; the player waits until it ends. Plays on the first visit
  // only, and not while a door repair holds the player.
  void ShowAllStage();
  // The door repair of the stage finished for the first time on the last run, if any.
  void CheckStoneFly();
  void DisablePlayerControl();
  void EnablePlayerControl();
  bool IsShowingStage() const { return showingStage_; }

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<MainBaseControl>& f) {
    f.Field("introPlayer", &MainBaseControl::introPlayer)
        .Field("overviewPlayer", &MainBaseControl::overviewPlayer)
        .Field("baseRoot", &MainBaseControl::baseRoot)
        .Field("stageTriggers", &MainBaseControl::stageTriggers)
        .Field("brokenDoorControl", &MainBaseControl::brokenDoorControl);
  }

 private:
  void OnOverviewEnd();
  void OnIntroEnd();
  bool showingStage_ = false;
};

}  // namespace game
