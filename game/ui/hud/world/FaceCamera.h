#pragma once
// Keeps a world display facing the camera and, when given something to follow, on it.
#include "engine/core/FieldRegistry.h"
#include "game/ui/hud/world/HudFollow.h"

namespace game {

class FaceCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> followTrans;  // may be empty

  void Start() override;
  void LateUpdate() override;
  static void Fields(engine::FieldList<FaceCamera>& f) { f.Field("followTrans", &FaceCamera::followTrans); }

 private:
  HudCamera mainCamera_;
};

}  // namespace game
