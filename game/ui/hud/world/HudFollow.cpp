/*
 * Picks the camera and sets the pose of floating displays, which call both functions from their
 * LateUpdate.
 */
#include "game/ui/hud/world/HudFollow.h"

namespace game {

engine::Camera* HudCamera::Get(engine::World& world) {
  // A camera that still exists but is disabled is dropped too, and the main camera is looked up
  // again.
  if (engine::Camera* c = camera_.Get(); c && c->isActiveAndEnabled()) return c;
  camera_ = engine::Camera::Main(world);
  return camera_.Get();
}

void FaceAndFollow(engine::Transform& self, engine::Camera* camera, const engine::Transform* follow, float height) {
  if (camera && follow) {
    self.SetPositionAndRotation(follow->position() + engine::Vec3(0, height, 0), camera->transform().rotation());
  } else if (camera) {
    self.SetRotation(camera->transform().rotation());
  } else if (follow) {
    self.SetPosition(follow->position() + engine::Vec3(0, height, 0));
  }
}

}  // namespace game
