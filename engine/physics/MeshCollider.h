#pragma once
// A static triangle mesh (level geometry, procedural floors). Solid meshes never move with a
// dynamic body; on a kinematic body they follow it. Rebuilt by SetMesh.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
 public:
  Shape shape() const override { return Shape::Mesh; }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Three indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  // Replaces the mesh; bad indices drop their triangle (logged once).
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  // Moves the vertices, keeping the triangles: with the same count the physics shape is
  // updated in place (its tree refitted, no allocation) and bodies over it are woken, so
  // they fall where the mesh opened; unchanged vertices cost a comparison. Another count
  // rebuilds as SetMesh.
  void UpdateVertices(const std::vector<Vec3>& vertices);
  Vec3 ClosestPoint(const Vec3& point) const override;

  static void Fields(FieldList<MeshCollider>& f) {
    BaseFields(f);
    f.Field("vertices", &MeshCollider::vertices_).Field("triangles", &MeshCollider::triangles_);
  }

 protected:
  void LocalBounds(Vec3& min, Vec3& max) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
