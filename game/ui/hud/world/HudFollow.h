#pragma once
// Floating displays turn to the camera and ride above what they follow.
#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class HudCamera {
 public:
  // The main camera, looked up again once the remembered one is gone; nullptr without one.
  engine::Camera* Get(engine::World& world);

 private:
  engine::Ref<engine::Camera> camera_;
};

// Takes the camera's rotation (when there is a camera) and stands `height` above `follow`
// (when given).
void FaceAndFollow(engine::Transform& self, engine::Camera* camera, const engine::Transform* follow, float height);

}  // namespace game
