/*
 * Stores a triangle mesh and answers its bounds and nearest point straight from the stored arrays.
 * SetMesh marks the physics shape for a rebuild, while UpdateVertices with an equal count asks
 * PhysicsWorld to move the vertices in place. Triangles with bad indices stay in the array, so
 * code that reads it has to check them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

static const bool kMeshColliderReg = RegisterComponent<MeshCollider>("MeshCollider");

namespace {

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // The nearest point lies on edge ab. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is
  // 4 and d3 is -12, so the fraction is 4 / 16 and the answer (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The projection falls inside the triangle, and va, vb and vc weigh its corners. For the same
  // triangle and p (1,1,5) they are 128, 64 and 64, which gives (1,1,0).
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  size_t bad = 0;
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) ++bad;
  if (bad || triangles.size() % 3 != 0)
    Log::ErrorOnce("MeshCollider.bad:" + object().name(),
                   fmt::format("MeshCollider on '{}': {} bad indices, {} indices in all; bad triangles are dropped",
                               object().name(), bad, triangles.size()));
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Rebuild();
}

void MeshCollider::UpdateVertices(const std::vector<Vec3>& vertices) {
  if (vertices.size() != vertices_.size()) {
    // The current triangles are copied into the by-value parameter, so SetMesh can move them back
    // into the member.
    SetMesh(vertices, triangles_);
    return;
  }
  if (vertices == vertices_) return;
  std::copy(vertices.begin(), vertices.end(), vertices_.begin());
  // Comes after the copy because MeshMoved reads the new vertices from this collider.
  if (PhysicsWorld* w = physics_detail::Access::WorldOf(this)) w->MeshMoved(this);
}

void MeshCollider::LocalBounds(Vec3& min, Vec3& max) const {
  if (vertices_.empty()) {
    min = max = center_;
    return;
  }
  min = Vec3(kInfinity);
  max = Vec3(-kInfinity);
  for (const Vec3& v : vertices_) {
    min = glm::min(min, v + center_);
    max = glm::max(max, v + center_);
  }
}

Vec3 MeshCollider::ClosestPoint(const Vec3& point) const {
  const Mat4& m = transform().localToWorldMatrix();
  // Distances are measured in world space, since a non-uniform scale would change which triangle
  // is nearest.
  auto world = [&](int i) { return Vec3(m * Vec4(vertices_[static_cast<size_t>(i)] + center_, 1)); };
  // Stays the answer when the mesh has no usable triangle.
  Vec3 best = transform().position();
  float bestD = kInfinity;
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int i0 = triangles_[i], i1 = triangles_[i + 1], i2 = triangles_[i + 2];
    auto ok = [&](int k) { return k >= 0 && static_cast<size_t>(k) < vertices_.size(); };
    if (!ok(i0) || !ok(i1) || !ok(i2)) continue;
    Vec3 q = ClosestOnTriangle(point, world(i0), world(i1), world(i2));
    float d = glm::dot(q - point, q - point);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

}  // namespace engine
