#include "game/stages/modes/clean/Ring.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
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
  const int n = std::max(3, segments);
  vertices.assign(static_cast<size_t>(2 * n), engine::Vec3(0));
  uvs.assign(vertices.size(), engine::Vec2(0));
  triangles.clear();
  triangles.reserve(static_cast<size_t>(6 * n));
  for (int i = 0; i < n; ++i) {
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
    vertices[static_cast<size_t>(n + i)] = outer;
    const int j = (i + 1) % n;
    for (int k : {i, n + i, n + j, i, n + j, j}) triangles.push_back(k);
  }
  for (size_t v = 0; v < vertices.size(); ++v) uvs[v] = engine::Vec2(vertices[v].x, vertices[v].z) / radius * 0.5f + 0.5f;
  if (engine::MeshFilter* mf = meshFilter.Get()) mf->SetCustomMesh(vertices, triangles);
  if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetMesh(vertices, triangles);
}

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
    vertices[v] = centre + lis_offsets[k] * innerRadius;
    uvs[v] = engine::Vec2(vertices[v].x, vertices[v].z) / radius * 0.5f + 0.5f;
  }
  if (engine::MeshFilter* mf = meshFilter.Get()) mf->UpdateVertices(vertices);
  if (engine::MeshCollider* mc = meshCollider.Get()) mc->UpdateVertices(vertices);
}

void Ring::SetLevel(int level) {
  if (level < 0 || level >= static_cast<int>(ringDatas.size())) return;
  const RingData& data = ringDatas[static_cast<size_t>(level)];
  if (engine::Transform* target = tran_Target.Get())
    engine::Tween::Scale(target, data.innerTarget, kTweenSeconds).SetClock(engine::TweenClock::Scaled).SetTarget(target);
  const engine::Ref<Ring> self(this);
  engine::Tween::Float(innerRadius, data.innerRadius, kTweenSeconds, [self](float v) {
    if (Ring* r = self.Get()) r->innerRadius = v;
  }).SetClock(engine::TweenClock::Scaled).SetTarget(this);
  if (level != i_level) {
    i_level = level;
    Sound2D::PlayEffect("Audio/expand");
  }
}

}  // namespace game
