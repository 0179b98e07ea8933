/*
 * Turns the enabled particles, lines, trails and decals in the camera's layer mask into coloured
 * triangles. Corners are moved to clip space here on the CPU, so all four kinds share one batch
 * and one texture. The component lists must already be filled; lines and trails go through one
 * shared point buffer, which is refilled for each of them.
 */
#include "engine/render/GlRendererImpl.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

#include <vector>

// Camera-facing particles and ribbons (lines and trails) and flat decals, batched with the
// unlit program after the shapes.

namespace engine {

void GlRenderer::Impl::DrawEffects(World&, const Camera& cam, const Mat4& vp, uint32_t mask) {
  const Vec3 right = cam.transform().right(), up = cam.transform().up(), eye = cam.transform().position();
  const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  UseTexture(white.id, false);
  for (ParticleSystem* ps : particleSystems) {
    if (!ps->enabled() || !Layers::InMask(ps->object().layer(), mask)) continue;
    Color mc = ps->material.drawColor();
    for (const Particle& p : ps->particles()) {
      Vec3 w = ps->WorldPosition(p);
      float h = p.size * 0.5f;
      Vec4 c[4] = {vp * Vec4(w - right * h - up * h, 1), vp * Vec4(w - right * h + up * h, 1), vp * Vec4(w + right * h + up * h, 1),
                   vp * Vec4(w + right * h - up * h, 1)};
      Quad(c, uv, {p.color.r * mc.r, p.color.g * mc.g, p.color.b * mc.b, p.color.a * mc.a});
      ++stats.particles;
    }
  }
  // Ribbons facing the camera through a list of points.
  auto ribbon = [&](const std::vector<Vec3>& pts, float w0, float w1, Color c0, Color c1, const Color& tint) {
    if (pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      // Width and colour follow the point's index, not the distance: with 5 points, segment 1 runs
      // from 0.25 to 0.5 however long it is.
      float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
      Vec3 a = pts[i], b = pts[i + 1], d = b - a;
      // A repeated point gives no direction, and a segment aimed straight at the eye gives a zero
      // cross product; both are skipped, because normalising a zero vector would yield NaN.
      if (glm::length(d) < 1e-6f) continue;
      Vec3 side = glm::cross(d, eye - a);
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side);
      float wa = math::Lerp(w0, w1, t0) * 0.5f, wb = math::Lerp(w0, w1, t1) * 0.5f;
      auto mix = [&](float t) {
        return Color(math::Lerp(c0.r, c1.r, t) * tint.r, math::Lerp(c0.g, c1.g, t) * tint.g, math::Lerp(c0.b, c1.b, t) * tint.b,
                     math::Lerp(c0.a, c1.a, t) * tint.a);
      };
      Color ca = mix(t0), cb = mix(t1);
      Vec4 q0 = vp * Vec4(a - side * wa, 1), q1 = vp * Vec4(a + side * wa, 1), q2 = vp * Vec4(b + side * wb, 1), q3 = vp * Vec4(b - side * wb, 1);
      // Two triangles, q0 q1 q2 and q0 q2 q3, written out here because the two ends differ in
      // colour and Quad takes a single one.
      batch.push_back({q0.x, q0.y, q0.z, q0.w, 0, 0, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q1.x, q1.y, q1.z, q1.w, 0, 1, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q2.x, q2.y, q2.z, q2.w, 1, 1, cb.r, cb.g, cb.b, cb.a});
      batch.push_back({q0.x, q0.y, q0.z, q0.w, 0, 0, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q2.x, q2.y, q2.z, q2.w, 1, 1, cb.r, cb.g, cb.b, cb.a});
      batch.push_back({q3.x, q3.y, q3.z, q3.w, 1, 0, cb.r, cb.g, cb.b, cb.a});
    }
    ++stats.lines;
  };
  std::vector<Vec3>& pts = linePoints;
  for (LineRenderer* l : lineRenderers) {
    if (!l->enabled() || !Layers::InMask(l->object().layer(), mask)) continue;
    pts.clear();
    for (int i = 0; i < l->positionCount(); ++i) pts.push_back(l->WorldPosition(i));
    // Repeating the first point draws the closing segment, so 3 points become 3 segments and the
    // end width and colour are reached back at the start.
    if (l->loop && !pts.empty()) pts.push_back(pts.front());
    ribbon(pts, l->startWidth, l->endWidth, l->startColor, l->endColor, l->material.drawColor());
  }
  for (TrailRenderer* t : trailRenderers) {
    if (!t->enabled() || !Layers::InMask(t->object().layer(), mask)) continue;
    pts.clear();
    // Newest first, so the start width sits at the object.
    for (auto it = t->points().rbegin(); it != t->points().rend(); ++it) pts.push_back(it->position);
    ribbon(pts, t->startWidth, t->endWidth, t->startColor, t->endColor, t->material.drawColor());
  }
  for (Decal* d : decals) {
    if (!d->enabled() || !Layers::InMask(d->object().layer(), mask)) continue;
    const Mat4& m = d->transform().localToWorldMatrix();
    float hx = d->size.x * 0.5f, hz = d->size.y * 0.5f;
    // The decal lies in its local XZ plane, so size.y runs along Z. The lift of 0.01 along local Y
    // keeps it off a surface through its origin, where the two would compete for the same depth.
    Vec4 c[4] = {vp * m * Vec4(-hx, 0.01f, -hz, 1), vp * m * Vec4(-hx, 0.01f, hz, 1), vp * m * Vec4(hx, 0.01f, hz, 1), vp * m * Vec4(hx, 0.01f, -hz, 1)};
    Quad(c, uv, d->material.drawColor());
  }
  // Sends out what is still batched, so this pass leaves nothing pending for the next.
  Flush();
}

}  // namespace engine
