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

}  // namespace engine
