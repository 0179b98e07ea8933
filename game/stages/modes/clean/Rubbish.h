#pragma once
// A rubbish piece of the cleaning modes (layer 8, a rigid body, one collider, a RaceScore).
// The robot's push throws it by its own AddForce; with no floor under it (over the hole or
// past the floor's edge) it is pulled down hard every frame, so it drops at once. A piece
// that fell far below the floor without reaching the goal is removed.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Rubbish : public engine::Component {
 public:
  static constexpr int kFloorMask = 1 << 6;
  static constexpr float kLostDepth = -100;  // world y below which a piece is gone

  engine::Ref<engine::Rigidbody> rig;
  float AddForce = 10;   // velocity change of the robot's push
  float DropForce = 100; // velocity change down per frame with no floor under it

  void LoadRig();

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<Rubbish>& f);
};

}  // namespace game
