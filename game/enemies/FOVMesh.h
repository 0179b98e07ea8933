#pragma once
// The vision cone of a ScanArea enemy: every frame it casts a fan of rays along its parent's
// facing (the enemy's scan line holder), sees the player when a ray's first hit is a
// "Player" collider (so walls cut the cone), and, when its renderer was on at its first
// frame, rebuilds a flat fan mesh from the ray ends. The mesh's vertices are world-aligned
// offsets, so the cone object undoes its parent's turn.
//
// Rays: for s = 0, lod, 2 lod, ... below angle, at yaw - angle / 2 (integer division) + s,
// the last one at yaw - angle / 2 + angle; lod below 1 counts as 1 and an angle of 0 or less
// casts nothing. The arrays are made only in Setup and reused every frame.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class MeshFilter;
class Renderer;
}  // namespace engine

namespace game {

class FOVMesh : public engine::Component {
 public:
  float range = 4;              // ray length (the enemy's SearchRange)
  engine::LayerMask layerMask;  // obstacles and the player
  int lod = 2;                  // degrees between rays
  int angle = 90;               // cone angle in degrees (the enemy's searchAngle)
  engine::Ref<engine::SceneObject> go, pGo;
  int index = 0, triIndex = 0;
  engine::Ref<engine::MeshFilter> mesh;
  int segment = 0;
  std::vector<int> tris;
  std::vector<engine::Vec2> uvs;
  std::vector<engine::Vec3> verts;
  float width = 0;
  engine::Vec3 worldPos{0};
  bool IsHitPlayer = false;
  bool needUpdateMesh = true;
  engine::Vec2 halfVector{0.5f, 0.5f};

  void Start() override;
  void Update() override;

  // width = range; segment = angle / lod; the arrays at their new sizes.
  void Setup();
  // The rays cast by the last Update (their count, and their angles in degrees from the
  // parent's yaw).
  int RayCount() const { return rays_; }
  // The yaw offset of ray k for the current angle and lod.
  float RayAngle(int k) const;

  static void Fields(engine::FieldList<FOVMesh>& f) {
    f.Field("range", &FOVMesh::range)
        .Field("layerMask", &FOVMesh::layerMask)
        .Field("lod", &FOVMesh::lod)
        .Field("angle", &FOVMesh::angle);
  }

 private:
  int Step() const;
  void CastRays(float yaw);
  void BuildMesh(float yaw);

  // Ray k's flat direction and unit direction with the angle (its bits) they were worked out
  // for: a cone that did not turn casts last frame's directions again. Kept in the component
  // for the first rays, so that no enemy spawn allocates for it.
  struct RayDir {
    uint32_t angleBits = 0;
    bool known = false;
    float x = 0, z = 0, unitX = 0, unitZ = 0;
  };
  static constexpr size_t kKeptRays = 48;
  void DirectionOf(size_t k, float theta, engine::Vec3& dir, engine::Vec3& unit);

  int rays_ = 0;
  bool warnedLod_ = false;
  std::array<RayDir, kKeptRays> rayDirs_{};
  uint64_t uvYawBits_ = ~uint64_t{0};  // the yaw the uv turn below was worked out for
  float uvCos_ = 1, uvSin_ = 0;
  bool undoMade_ = false;
  engine::Vec3 undoAngles_{0};  // the angles (bit for bit) the undoing turn was made from
  engine::Quat undo_{1, 0, 0, 0};
};

}  // namespace game
