#pragma once
// The driver of a cleaning scene, on its root: sets Playing before its first frame (nothing
// counts down until the robot's first touch), builds the stage of the variant's saved level
// below itself, finds the goal, the camera's framing, the robot and the floor, and takes the
// goal's target as the stage's. On every score it moves the heads-up bar, the robot's gauge,
// the floor's hole and the camera's distance (10 more per goal level, over 0.3 s).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/CleanType.h"
#include "game/framework/core/Callback.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class CleansweepingPanel;
class CleansweepingTitlePanel;
class ClearRubbishControl;
class PlayerClearRubbish;
class Ring;

class CleanStageGenerator : public engine::Component {
 public:
  using CleanType = game::CleanType;
  static constexpr float kCameraStep = 10;      // more distance per goal level
  static constexpr float kCameraSeconds = 0.3f;

  CleanType cleanType = CleanType::Clean;
  float f_Gravity = -80;  // not used
  bool DebugStage = false;
  bool DebugLog = false;
  int debugStageNo = 1;   // not read
  engine::Ref<CleansweepingTitlePanel> cleansweepingTitlePanel;
  engine::Ref<CleansweepingPanel> cleansweepingPanel;
  engine::Ref<engine::VirtualCamera> framing;  // the camera rig's framing, found below
  engine::Ref<Ring> ring;
  engine::Ref<PlayerClearRubbish> playerClearRubbish;
  engine::Ref<ClearRubbishControl> goal;
  float m_CameraDistance = 50;

  // The robot's first touch: the countdown starts.
  void StartGame();
  // The goal's score still to reach changed.
  void OnValueChange(int count);

  void Start() override;

  static void Fields(engine::FieldList<CleanStageGenerator>& f);

 private:
  Callback<int> onValueChange_;
};

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
template <>
struct EnumText<game::CleanType> {
  static bool Parse(std::string_view t, game::CleanType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::CleanType v) { return game::EnumName(v); }
};
}  // namespace engine
