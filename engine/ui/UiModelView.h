#pragma once
// A rectangle of a screen through which a preview camera shows a layer ("UIModel") of 3D
// models, drawn by the renderer after the widgets beneath it.
#include "engine/camera/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiModelView : public Graphic {
 public:
  Ref<Camera> previewCamera;  // its culling mask chooses what shows; usually "UIModel" only
  UiModelView() { raycastTarget = false; color = Color::Clear(); }
  static void Fields(FieldList<UiModelView>& f);
};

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
  static void Fields(FieldList<UiFollowTarget>& f);

 private:
  Vec3 last_{0};
};

}  // namespace engine
