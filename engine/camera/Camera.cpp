/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and screen space. Screen functions only rescale pixels by the camera's rect and hand
 * over to the viewport functions, which do the projection. Enabled cameras enter themselves in the
 * world's Cameras list, and Camera::Main searches that list on each call.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Screen.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// Matching is case-sensitive, and v keeps its old value when the text is unknown.
bool EnumText<CameraClearFlags>::Parse(std::string_view s, CameraClearFlags& v) {
  if (s == "SolidColor") v = CameraClearFlags::SolidColor;
  else if (s == "DepthOnly") v = CameraClearFlags::DepthOnly;
  else if (s == "Nothing") v = CameraClearFlags::Nothing;
  else return false;
  return true;
}
std::string EnumText<CameraClearFlags>::Name(CameraClearFlags v) {
  switch (v) {
    case CameraClearFlags::SolidColor: return "SolidColor";
    case CameraClearFlags::DepthOnly: return "DepthOnly";
    case CameraClearFlags::Nothing: return "Nothing";
  }
  return "SolidColor";
}

void ViewportRect::Fields(FieldList<ViewportRect>& f) {
  f.Field("x", &ViewportRect::x).Field("y", &ViewportRect::y).Field("width", &ViewportRect::width).Field("height", &ViewportRect::height);
}

void Camera::Fields(FieldList<Camera>& f) {
  f.Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor);
}
// Runs during static initialisation, so the component is registered under this name before main
// begins.
static const bool kCameraReg = RegisterComponent<Camera>("Camera");

void Cameras::Add(Camera* c) {
  if (std::find(all_.begin(), all_.end(), c) == all_.end()) all_.push_back(c);
}
void Cameras::Remove(Camera* c) { std::erase(all_, c); }

void Camera::OnEnable() { world().Service<Cameras>().Add(this); }
// Looks the list up without requiring it, since there is nothing to remove when the world has
// none.
void Camera::OnDisable() {
  if (auto* list = world().FindService<Cameras>()) list->Remove(this);
}

// The tag wins at once wherever it stands in the list. The two fallbacks are only remembered
// during the scan, because a later camera may still carry the tag.
Camera* Camera::Main(World& world) {
  auto* list = world.FindService<Cameras>();
  if (!list) return nullptr;
  Camera* named = nullptr;
  Camera* any = nullptr;
  for (Camera* c : list->all()) {
    if (c->destroyed()) continue;
    if (c->object().tag() == "MainCamera") return c;
    if (!named && c->object().name() == "Main Camera") named = c;
    if (!any) any = c;
  }
  return named ? named : any;
}

float Camera::pixelX() const { return rect.x * static_cast<float>(world().Service<Screen>().width()); }
float Camera::pixelY() const { return rect.y * static_cast<float>(world().Service<Screen>().height()); }
float Camera::pixelWidth() const { return rect.width * static_cast<float>(world().Service<Screen>().width()); }
float Camera::pixelHeight() const { return rect.height * static_cast<float>(world().Service<Screen>().height()); }
// A rect half the width of a 1920 by 1080 screen gives 960 / 1080, about 0.89. A viewport without
// height yields 1 to avoid dividing by zero.
float Camera::aspect() const {
  float h = pixelHeight();
  return h > 0 ? pixelWidth() / h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Left-handed: the camera looks along its +Z; scale never reaches the view.
  Mat4 m = glm::mat4_cast(transform().rotation());
  // Column 3 holds the translation. The matrix so far places the camera in the world; its inverse
  // brings world points into camera space.
  m[3] = Vec4(transform().position(), 1);
  return glm::inverse(m);
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Mat4 Camera::projectionMatrix(float a) const {
  if (orthographic) {
    // orthographicSize is half the height: size 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * a;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// The returned z is the depth in camera space, not the clip depth, so ViewportToWorldPoint can
// take the result straight back.
Vec3 Camera::WorldToViewportPoint(const Vec3& w) const {
  Vec4 v = viewMatrix() * Vec4(w, 1);
  Vec4 c = projectionMatrix() * v;
  // Points behind a perspective camera mirror through the centre, as the divide does.
  float wdiv = orthographic ? 1.0f : c.w;
  if (std::abs(wdiv) < 1e-12f) wdiv = 1e-12f;
  return {(c.x / wdiv + 1) * 0.5f, (c.y / wdiv + 1) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
  Vec3 vp = WorldToViewportPoint(w);
  return {pixelX() + vp.x * pixelWidth(), pixelY() + vp.y * pixelHeight(), vp.z};
}

// Undoes the projection by trigonometry instead of a matrix inverse. With a 90 degree view and
// aspect 1, viewport (1, 0.5) at depth 10 has a half-angle tangent of 1, which gives the local
// point (10, 0, 10).
Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
  // The point at view depth vp.z on the line through the viewport point.
  float ndcX = vp.x * 2 - 1, ndcY = vp.y * 2 - 1;
  Vec3 local;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    local = {ndcX * w, ndcY * h, vp.z};
  } else {
    float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    local = {ndcX * t * aspect() * vp.z, ndcY * t * vp.z, vp.z};
  }
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  float w = pixelWidth(), h = pixelHeight();
  // With a viewport starting at pixel 100 and 400 wide, pixel 300 maps to 0.5. A viewport of no
  // width or height maps to 0 on that axis.
  return ViewportToWorldPoint({w > 0 ? (s.x - pixelX()) / w : 0, h > 0 ? (s.y - pixelY()) / h : 0, s.z});
}

// Rays start on the near plane. A perspective ray takes its direction from the camera position to
// that start point, so nearClipPlane must be above 0 for the two to differ; orthographic rays all
// run parallel to forward.
Camera::Ray Camera::ViewportPointToRay(const Vec2& vp) const {
  Ray r;
  if (orthographic) {
    r.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    r.direction = transform().forward();
  } else {
    r.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    r.direction = math::Normalized(r.origin - transform().position());
  }
  return r;
}

Camera::Ray Camera::ScreenPointToRay(const Vec2& s) const {
  float w = pixelWidth(), h = pixelHeight();
  return ViewportPointToRay({w > 0 ? (s.x - pixelX()) / w : 0, h > 0 ? (s.y - pixelY()) / h : 0});
}

bool Camera::ScreenPointToPlane(const Vec2& screen, const Vec3& planePoint, const Vec3& planeNormal, Vec3& hit) const {
  Ray r = ScreenPointToRay(screen);
  float denom = glm::dot(planeNormal, r.direction);
  if (std::abs(denom) < 1e-6f) return false;
  // From height 10 with a direction y of -0.5 towards the ground plane, t is -10 / -0.5 = 20. It
  // counts from the near plane, so a crossing nearer than that gives a negative t and no hit; hit
  // is written only on success.
  float t = glm::dot(planePoint - r.origin, planeNormal) / denom;
  if (t < 0) return false;
  hit = r.GetPoint(t);
  return true;
}

}  // namespace engine
