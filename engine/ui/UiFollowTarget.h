#pragma once
#include "engine/camera/Camera.h"

namespace engine {

// Keeps a screen-space widget over a point of the world (name tags, markers).
class UiFollowTarget : public Component {
 public:
  Ref<Transform> target;
  Vec3 worldOffset{0};
  Ref<Camera> camera;  // default: the main camera
  bool holdBehindCamera = true;  // stays where it was while the point is behind the camera
  // Screen point of the followed position in the last layout (z < 0: behind the camera).
  Vec3 lastScreenPoint() const { return last_; }
  void Follow();
  void Awake() override;
  static void Fields(FieldList<UiFollowTarget>& f);

 private:
  Vec3 last_{0};
};

}  // namespace engine
