#pragma once
// A camera: perspective or orthographic projection, clip planes, culling mask, viewport rect,
// and the conversions between world, viewport and screen points. Screen points are pixels
// from the bottom-left corner; a screen point's z is the distance in front of the camera.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };
template <>
struct EnumText<CameraClearFlags> {
  static bool Parse(std::string_view s, CameraClearFlags& v);
  static std::string Name(CameraClearFlags v);
};

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;  // normalised to the screen
  static void Fields(FieldList<ViewportRect>& f);
};

class Camera : public Component {
 public:
  struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees
  float orthographicSize = 5;   // half the view's height, units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Everything but the 3D preview layer, which preview cameras draw into widgets.
  uint32_t cullingMask = ~Layers::Bit(Layers::kUIModel);
  ViewportRect rect;
  float depth = 0;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The camera the game looks through: the first active camera tagged "MainCamera", else
  // the first named "Main Camera", else the first active camera at all.
  static Camera* Main(World& world);

  // Pixels of the screen this camera draws into.
  float pixelX() const;
  float pixelY() const;
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;  // clip z from -1 (near) to 1 (far)
  Mat4 projectionMatrix(float aspect) const;  // for a viewport of another shape (previews)

  // x, y in pixels, z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // x, y in 0..1 over the viewport.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;
  // Where the ray through a screen point meets the plane through `planePoint` with normal
  // `planeNormal`; false when it runs parallel or the plane is behind the camera.
  bool ScreenPointToPlane(const Vec2& screen, const Vec3& planePoint, const Vec3& planeNormal, Vec3& hit) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<Camera>& f);
};

// The enabled cameras of a world, in the order they were enabled.
class Cameras : public WorldService {
 public:
  explicit Cameras(World&) {}
  const std::vector<Camera*>& all() const { return all_; }
  void Add(Camera* c);
  void Remove(Camera* c);

 private:
  std::vector<Camera*> all_;
};

}  // namespace engine
