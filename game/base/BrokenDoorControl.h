#pragma once
// The doors of finished stages in the hub. Each finished stage shows its door; a stage just
// finished for the first time shows none until the hub plays its repair flight: the door
// rises above its stage gate, spins, shrinks back and jumps into place in 3.5 s, while the
// player waits and a virtual camera follows it.
//
//   door->StoneFly([] { /* 3.5 s later */ }, 1);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class MainBaseControl;

class BrokenDoorControl : public engine::Component {
 public:
  static constexpr std::string_view kFirework = "Effect/Prefabs/Firework";
  static constexpr std::string_view kTrail = "Effect/Prefabs/stone_fly_trail";
  static constexpr float kFireworkSeconds = 10;  // real seconds before its particles stop
  static constexpr float kFlyHeight = 10;       // above the stage gate, where the flight starts

  std::vector<engine::Ref<engine::SceneObject>> brokenDoors;  // stage n at n - 1
  engine::Ref<engine::SceneObject> virtualCamera;
  engine::Ref<MainBaseControl> mainBaseControl;
  std::vector<int> finishStages;
  int LastFirstFinishStage = -1;

  void InitBrokenDoor();
  // The repair flight of the door of `stageNo`; `callback` (may be empty) at its end.
  void StoneFly(std::function<void()> callback, int stageNo);
  // Developer aid: the flight of stage 1's door.
  void TestFly() { StoneFly({}, 1); }
  bool IsFlying() const { return flying_; }

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<BrokenDoorControl>& f) {
    f.Field("brokenDoors", &BrokenDoorControl::brokenDoors)
        .Field("virtualCamera", &BrokenDoorControl::virtualCamera)
        .Field("mainBaseControl", &BrokenDoorControl::mainBaseControl);
  }

 private:
  engine::SceneObject* DoorOf(int stageNo) const;
  bool flying_ = false;
};

}  // namespace game
