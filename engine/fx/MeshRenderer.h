#pragma once
// Shapes: a mesh filter names a primitive (or holds a small mesh) and a mesh renderer draws it
// with its material colour. Primitive sizes: box 1×1×1, sphere of diameter 1, capsule and
// cylinder 2 high with radius 0.5 (along Y), plane 10×10 on XZ, quad 1×1 on XY facing -Z.
#include "engine/fx/Renderer.h"

namespace engine {

enum class PrimitiveType : uint8_t { None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Custom };
template <> struct EnumText<PrimitiveType> { static bool Parse(std::string_view, PrimitiveType&); static std::string Name(PrimitiveType); };

class MeshFilter : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Box;
  // With mesh = Custom: triangles over these vertices (local space, clockwise seen from the front).
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  // Bumped when a custom mesh changes, so the renderer uploads it again.
  uint32_t version = 0;

  void SetCustomMesh(std::vector<Vec3> v, std::vector<int> i);
  // Moves the custom mesh's vertices in place (same count: no allocation; the version moves
  // only when one changed); another count replaces the mesh.
  void UpdateVertices(const std::vector<Vec3>& v);
  // Local-space bounds of the shape.
  void LocalBounds(Vec3& min, Vec3& max) const;

  static void Fields(FieldList<MeshFilter>& f);
};

class MeshRenderer : public Renderer {
 public:
  static void Fields(FieldList<MeshRenderer>& f) { Renderer::Fields(f); }
};

// A flat quad lying on the object's local XZ plane (ground marks, shadows, splashes).
class Decal : public Renderer {
 public:
  Vec2 size{1, 1};
  std::string sprite;  // optional; without it the quad is the material colour
  static void Fields(FieldList<Decal>& f);
};

}  // namespace engine
