#pragma once
// The floor of a cleaning stage: a flat mesh (square or round, `radius` its half-size) with a
// hole round tran_Target, the goal. Each goal level widens the hole and grows the marker over
// 0.3 s; every frame the hole's edge follows the marker and its current radius, and the mesh
// collider takes the moved vertices in place, so pieces at the old edge fall through. The
// floor is meant to stand at the world origin, unrotated and unscaled; an edit-time
// innerRadius of 1 makes the level values the hole's radius.
//
//   ring->SetLevel(2);   // the scene driver, on every score
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/EnumNames.h"

#include <span>
#include <vector>

namespace engine {
class BoxCollider;
class MeshCollider;
class MeshFilter;
class Transform;
}  // namespace engine

namespace game {

class Ring : public engine::Component {
 public:
  enum class LandShape : int { Square = 0, round = 1 };
  struct RingData {
    float innerRadius = 0.3f;  // the hole's radius factor at this level
    float innerTarget = 0.3f;  // the marker's scale at this level
    static void Fields(engine::FieldList<RingData>& f);
  };
  static constexpr float kTweenSeconds = 0.3f;

  LandShape landShape = LandShape::Square;
  float radius = 1;
  std::vector<RingData> ringDatas;
  float innerRadius = 0.3f;  // the hole's current radius factor
  int segments = 50;
  int preSegments = 50;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshCollider> meshCollider;
  engine::Ref<engine::Transform> tran_Target;
  std::vector<engine::Vec3> vertices;  // the mesh: 2 × segments vertices
  std::vector<int> triangles;
  std::vector<engine::Vec2> uvs;
  std::vector<int> lis_vertIndexes;          // the hole's vertices
  std::vector<engine::Vec3> lis_offsets;     // their offsets from the ring's position
  int i_level = 0;
  engine::Vec3 nor{0, 1, 0};

  // Tweens the hole and the marker to `level`'s sizes; a level past the data changes nothing.
  void SetLevel(int level);

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<Ring>& f);

 private:
  void BuildMesh();
  void MoveHole();
  // A square floor collides as four flat boxes round a square about the hole, and only that
  // square keeps triangles (the same fan, to its own corners): contacts against the long
  // triangles from the hole to the floor's corners cost most of a busy frame. The surface is
  // the same. A round floor, or a hole too wide to leave a square inside the floor, keeps
  // the whole mesh.
  bool PlaceSolid(const engine::Vec3& centre);
  bool HoleInsideSolid() const;

  bool solidSplit = false;
  engine::Vec3 solidCentre{0};
  float solidHalf = 0;  // the meshed square's half-size
  std::vector<engine::Ref<engine::BoxCollider>> solidBoxes;
  std::vector<engine::Vec3> colliderVertices;  // the hole's edge, then each one's corner
};

inline constexpr EnumEntry<Ring::LandShape> kLandShapeNames[] = {
    {Ring::LandShape::Square, "Square"},
    {Ring::LandShape::round, "round"},
};
constexpr std::span<const EnumEntry<Ring::LandShape>> EnumEntries(Ring::LandShape) { return kLandShapeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
template <>
struct EnumText<game::Ring::LandShape> {
  static bool Parse(std::string_view t, game::Ring::LandShape& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::Ring::LandShape v) { return game::EnumName(v); }
};
}  // namespace engine
