#pragma once
// The root of a widget tree. Screen-space canvases fill the screen (overlay on top of
// everything, or drawn by a camera); world-space canvases sit in the scene like any object.
// A reference resolution scales screen canvases to the window.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Camera;

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
template <> struct EnumText<CanvasRenderMode> { static bool Parse(std::string_view, CanvasRenderMode&); static std::string Name(CanvasRenderMode); };
template <> struct EnumText<CanvasScaleMode> { static bool Parse(std::string_view, CanvasScaleMode&); static std::string Name(CanvasScaleMode); };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;   // camera canvases draw through it; world canvases take events through it
  float planeDistance = 100;
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{768, 1280};
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
  float constantScaleFactor = 1;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Screen pixels per canvas unit (1 for world-space canvases).
  float scaleFactor() const;
  // Pixels a screen-space canvas covers: the whole screen, or its camera's viewport.
  Rect pixelRect() const;
  // Size of a screen-space canvas in canvas units.
  Vec2 canvasSize() const;
  // The camera that converts pointer positions: none for overlay canvases.
  Camera* eventCamera() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<Canvas>& f);

 private:
  // isRootCanvas walks the ancestors; its answer holds until a parent changes or a canvas
  // is switched on or off anywhere.
  mutable bool rootKnown_ = false;
  mutable bool root_ = true;
  mutable uint64_t rootHierarchy_ = 0;
  mutable uint64_t rootCanvases_ = 0;
};

}  // namespace engine
