/*
 * Scales the canvas, sets the camera's orthographicSize so that both minimum dimensions fit, and
 * sizes the canvas rect to the area then visible. It measures the view twice, because changing the
 * camera size changes the result.
 */
#include "game/ui/CanvasScalerAdjust.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kCanvasScalerAdjustReg = engine::RegisterComponent<CanvasScalerAdjust>("CanvasScalerAdjust");

void CanvasScalerAdjust::Fields(engine::FieldList<CanvasScalerAdjust>& f) {
  f.Field("Scale", &CanvasScalerAdjust::Scale).Field("MinWidth", &CanvasScalerAdjust::MinWidth).Field("MinHeight", &CanvasScalerAdjust::MinHeight);
}

void CanvasScalerAdjust::ResetCamera() {
  engine::Canvas* canvas = object().GetComponent<engine::Canvas>();
  engine::Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
  if (!camera || Scale <= 0) {
    engine::Log::Warn("CanvasScalerAdjust on \"{}\": needs a canvas drawn by a camera", object().name());
    return;
  }
  transform().SetLocalScale(engine::Vec3(Scale));
  auto visible = [camera](float& w, float& h) {
    engine::Vec3 a = camera->ViewportToWorldPoint({0, 0, camera->nearClipPlane});
    engine::Vec3 b = camera->ViewportToWorldPoint({1, 1, camera->nearClipPlane});
    // Measured in the camera's own axes, so a turned camera measures the same.
    engine::Vec3 d = glm::inverse(camera->transform().rotation()) * (b - a);
    w = std::abs(d.x);
    h = std::abs(d.y);
  };
  float w = 0, h = 0;
  visible(w, h);
  const float s = camera->orthographicSize;
  // The inner quotient is the canvas units seen per unit of orthographicSize, so the current size
  // cancels out. At Scale 0.01 and a screen half as wide as high, width needs 768 / 100 = 7.68 and
  // height 1280 / 200 = 6.4; the larger wins, showing 768 x 1536.
  if (w > 0 && h > 0) camera->orthographicSize = std::max(MinWidth / (w / (s * Scale)), MinHeight / (h / (s * Scale)));
  visible(w, h);
  // Adding 0.5 and truncating rounds to whole units, so 767.6 becomes 768.
  if (auto* rt = object().GetComponent<engine::RectTransform>())
    rt->SetSizeDelta({std::trunc(w / Scale + 0.5f), std::trunc(h / Scale + 0.5f)});
}

}  // namespace game
