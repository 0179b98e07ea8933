/*
 * Builds a flat floor mesh with a hole and moves the hole under tran_Target on every update. Awake
 * makes the vertices, Start records which of them form the hole and their offsets, and MoveHole
 * places them from those offsets and the current innerRadius. SetLevel only tweens innerRadius and
 * the target's scale, so a growing hole shows through the next MoveHole. For a square floor, four
 * fixed boxes can take over most of the collision, leaving the mesh collider a small patch around
 * the hole.
 */
#include "game/stages/modes/clean/Ring.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/tween/Tween.h"
#include "game/framework/sound/Sound2D.h"

#include <cmath>

namespace game {

static const bool kRingReg = engine::RegisterComponent<Ring>("Ring");

void Ring::RingData::Fields(engine::FieldList<RingData>& f) {
  f.Field("innerRadius", &RingData::innerRadius).Field("innerTarget", &RingData::innerTarget);
}

void Ring::Fields(engine::FieldList<Ring>& f) {
  f.Field("landShape", &Ring::landShape)
      .Field("radius", &Ring::radius)
      .Field("ringDatas", &Ring::ringDatas)
      .Field("innerRadius", &Ring::innerRadius)
      .Field("segments", &Ring::segments)
      .Field("meshFilter", &Ring::meshFilter)
      .Field("meshCollider", &Ring::meshCollider)
      .Field("tran_Target", &Ring::tran_Target);
}

void Ring::Awake() {
  preSegments = segments;
  BuildMesh();
  SetLevel(0);
}

void Ring::BuildMesh() {
  // Fewer than three segments cannot enclose a hole.
  const int n = std::max(3, segments);
  vertices.assign(static_cast<size_t>(2 * n), engine::Vec3(0));
  uvs.assign(vertices.size(), engine::Vec2(0));
  triangles.clear();
  triangles.reserve(static_cast<size_t>(6 * n));
  for (int i = 0; i < n; ++i) {
    // The negative step goes round so that the triangles below face up; a positive one would turn
    // them over.
    const float a = -static_cast<float>(i) * 2 * static_cast<float>(M_PI) / static_cast<float>(n);
    const float c = std::cos(a), s = std::sin(a);
    vertices[static_cast<size_t>(i)] = {c * innerRadius, 0, s * innerRadius};
    engine::Vec3 outer;
    if (landShape == LandShape::round) {
      outer = {c * radius, 0, s * radius};
    } else {
      // Each quadrant's edge vertices meet at its corner.
      outer = {c > 0 ? radius : -radius, 0, s > 0 ? radius : -radius};
    }
    // The first n vertices are the hole's edge and the next n the outer edge at the same angles.
    // MoveHole and HoleInsideSolid rely on this split.
    vertices[static_cast<size_t>(n + i)] = outer;
    // The last segment joins back to the first. With n = 4, segment 3 uses vertices 3, 7, 4 and 3,
    // 4, 0.
    const int j = (i + 1) % n;
    for (int k : {i, n + i, n + j, i, n + j, j}) triangles.push_back(k);
  }
  // Maps -radius..radius to 0..1: with a radius of 10, x = 5 gives 0.75.
  for (size_t v = 0; v < vertices.size(); ++v) uvs[v] = engine::Vec2(vertices[v].x, vertices[v].z) / radius * 0.5f + 0.5f;
  if (engine::MeshFilter* mf = meshFilter.Get()) mf->SetCustomMesh(vertices, triangles);
  if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetMesh(vertices, triangles);
}

// Needs the vertices from Awake. On a square floor the outer vertices stand exactly at plus or
// minus radius, so the strict comparison leaves them out; on a round one the distance to the
// centre decides.
void Ring::Start() {
  lis_vertIndexes.clear();
  lis_offsets.clear();
  const engine::Vec3 centre = transform().position();
  for (size_t v = 0; v < vertices.size(); ++v) {
    const engine::Vec3& p = vertices[v];
    const bool hole = landShape == LandShape::Square ? (-radius < p.x && p.x < radius)
                                                     : glm::length(p - centre) <= innerRadius + 0.5f;
    if (!hole) continue;
    lis_vertIndexes.push_back(static_cast<int>(v));
    lis_offsets.push_back(p - centre);
  }
}

void Ring::Update() { MoveHole(); }

void Ring::MoveHole() {
  const engine::Transform* target = tran_Target.Get();
  const engine::Vec3 centre = target ? target->position() : transform().position();
  for (size_t k = 0; k < lis_vertIndexes.size(); ++k) {
    const size_t v = static_cast<size_t>(lis_vertIndexes[k]);
    // An offset of length 1 with an innerRadius of 2 puts the vertex 2 units from the centre.
    vertices[v] = centre + lis_offsets[k] * innerRadius;
    uvs[v] = engine::Vec2(vertices[v].x, vertices[v].z) / radius * 0.5f + 0.5f;
  }
  if (engine::MeshFilter* mf = meshFilter.Get()) mf->UpdateVertices(vertices);
  engine::MeshCollider* mc = meshCollider.Get();
  if (!mc) return;
  // While the hole stays inside the current patch, the boxes are left alone and only the patch's
  // vertices change. A new patch is sought once the hole touches its border, or on every update
  // while there is none.
  if (landShape == LandShape::Square && (!solidSplit || !HoleInsideSolid())) {
    const bool was = solidSplit;
    solidSplit = PlaceSolid(centre);
    // The patch no longer fits, so the collider gets the whole floor back now that the boxes are
    // off.
    if (was && !solidSplit) mc->SetMesh(vertices, triangles);
  }
  if (!solidSplit) {
    mc->UpdateVertices(vertices);
    return;
  }
  const size_t n = vertices.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    colliderVertices[i] = vertices[i];
    const engine::Vec3& edge = vertices[n + i];
    // Pulls each outer vertex in to the matching corner of the patch, so the mesh collider fills
    // just the square the boxes leave open.
    colliderVertices[n + i] = solidCentre + engine::Vec3(edge.x > 0 ? solidHalf : -solidHalf, 0, edge.z > 0 ? solidHalf : -solidHalf);
  }
  mc->UpdateVertices(colliderVertices);
}

// Tests the hole's edge against the square patch by the larger of the x and z distances; touching
// the border counts as outside.
bool Ring::HoleInsideSolid() const {
  const size_t n = vertices.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec3 d = vertices[i] - solidCentre;
    if (std::max(std::abs(d.x), std::abs(d.z)) >= solidHalf) return false;
  }
  return true;
}

// Centres a new patch on the hole and lays the boxes around it, or returns false with all boxes
// off when the patch would reach the floor's edge. With offsets of length 1 and a widest hole of
// 3, half is 4: on a floor of radius 20 a hole at x 10 fits (14 < 20), one at x 17 does not (21).
bool Ring::PlaceSolid(const engine::Vec3& centre) {
  // Room for the widest hole of the data, with a margin, wherever the hole stands now.
  float edge = 0;
  for (const engine::Vec3& o : lis_offsets) edge = std::max(edge, glm::length(o));
  float widest = innerRadius;
  // Sized for the largest level, so that the hole can grow without leaving the patch.
  for (const RingData& d : ringDatas) widest = std::max(widest, d.innerRadius);
  const float half = edge * widest + 1.0f;
  const engine::Vec3 c(centre.x, 0, centre.z);
  const bool fits = std::max(std::abs(c.x), std::abs(c.z)) + half < radius && !lis_offsets.empty();
  for (const auto& b : solidBoxes)
    if (engine::BoxCollider* box = b.Get()) box->SetEnabled(false);
  if (!fits) return false;
  solidCentre = c;
  solidHalf = half;
  // The boxes are made once, on the floor's own layer, and later only resized.
  if (solidBoxes.empty()) {
    engine::SceneObject* go = world().CreateObject("FloorSolid", &transform());
    go->SetLayer(object().layer());
    for (int k = 0; k < 4; ++k) solidBoxes.emplace_back(go->AddComponent<engine::BoxCollider>());
  }
  // Left and right strips the floor's full depth, front and back between them; 1 deep, their
  // tops at the floor's surface.
  const float x0 = c.x - half, x1 = c.x + half, z0 = c.z - half, z1 = c.z + half;
  const struct {
    float minX, maxX, minZ, maxZ;
  } strips[4] = {{-radius, x0, -radius, radius}, {x1, radius, -radius, radius}, {x0, x1, -radius, z0}, {x0, x1, z1, radius}};
  for (int k = 0; k < 4; ++k) {
    engine::BoxCollider* box = solidBoxes[static_cast<size_t>(k)].Get();
    if (!box) continue;
    const auto& s = strips[k];
    box->SetSize(engine::Vec3(s.maxX - s.minX, 1, s.maxZ - s.minZ));
    box->SetCenter(engine::Vec3((s.minX + s.maxX) / 2, -0.5f, (s.minZ + s.maxZ) / 2));
    box->SetEnabled(true);
  }
  // Needed for the first patch only. The patch shares the floor's vertex order and triangles, so
  // afterwards updating the positions is enough.
  if (engine::MeshCollider* mc = meshCollider.Get(); mc && colliderVertices.size() != vertices.size()) {
    colliderVertices = vertices;
    mc->SetMesh(colliderVertices, triangles);
  }
  return true;
}

// A level outside the data is ignored. Target scale and hole radius run over the same time on the
// same clock, so they grow together.
void Ring::SetLevel(int level) {
  if (level < 0 || level >= static_cast<int>(ringDatas.size())) return;
  const RingData& data = ringDatas[static_cast<size_t>(level)];
  if (engine::Transform* target = tran_Target.Get())
    engine::Tween::Scale(target, data.innerTarget, kTweenSeconds).SetClock(engine::TweenClock::Scaled).SetTarget(target);
  const engine::Ref<Ring> self(this);
  engine::Tween::Float(innerRadius, data.innerRadius, kTweenSeconds, [self](float v) {
    if (Ring* r = self.Get()) r->innerRadius = v;
  }).SetClock(engine::TweenClock::Scaled).SetTarget(this);
  // Asking for the current level again restarts the tweens but stays silent.
  if (level != i_level) {
    i_level = level;
    Sound2D::PlayEffect("Audio/expand");
  }
}

}  // namespace game
