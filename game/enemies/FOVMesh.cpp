#include "game/enemies/FOVMesh.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayFan.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kFOVMeshReg = engine::RegisterComponent<FOVMesh>("FOVMesh");

namespace {

constexpr int kNearPlayers = 8;      // more than this near a cone: cast every ray
constexpr float kRayMargin = 0.05f;  // slack on the bounding spheres against rounding

// Whether a flat ray from the cone (unit direction d, any length) comes within reach of one
// of the bounding circles around the players near it: a ray passing wider cannot hit them.
bool PassesNear(const engine::Vec2& d, const engine::Vec2* at, const float* radius, int count) {
  for (int i = 0; i < count; ++i) {
    const float along = d.x * at[i].x + d.y * at[i].y;
    if (along < -radius[i]) continue;
    const float across = d.x * at[i].y - d.y * at[i].x;
    if (std::fabs(across) <= radius[i]) return true;
  }
  return false;
}

}  // namespace

int FOVMesh::Step() const { return lod < 1 ? 1 : lod; }

void FOVMesh::Setup() {
  if (lod < 1 && !warnedLod_) {
    // A step of 0 degrees would never end the fan.
    warnedLod_ = true;
    engine::Log::Error("{}: FOVMesh lod {} is below 1; rays every 1 degree", object().name(), lod);
  }
  width = range;
  segment = angle > 0 ? angle / Step() : 0;
  verts.assign(static_cast<size_t>(segment + 2), engine::Vec3(0));
  tris.assign(static_cast<size_t>(segment * 3), 0);
  uvs.assign(verts.size(), engine::Vec2(0));
}

void FOVMesh::Start() {
  go = &object();
  engine::Transform* parent = transform().parent();
  pGo = parent ? &parent->object() : nullptr;
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  mesh = filter;
  if (filter) filter->mesh = engine::PrimitiveType::Custom;
  const engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
  needUpdateMesh = filter && renderer && renderer->enabled();
  Setup();
}

float FOVMesh::RayAngle(int k) const {
  const int step = Step();
  const int s = k * step;
  return static_cast<float>(-(angle / 2) + (s + step >= angle ? angle : s));
}

void FOVMesh::Update() {
  IsHitPlayer = false;
  worldPos = transform().position();
  if (!verts.empty()) verts[0] = engine::Vec3(0);
  const engine::SceneObject* parent = pGo.Get();
  const float yaw = parent ? parent->transform().eulerAngles().y : transform().eulerAngles().y;
  CastRays(yaw);
  if (needUpdateMesh) BuildMesh(yaw);
  if (parent) transform().SetLocalEulerAngles(-parent->transform().eulerAngles());
}

void FOVMesh::CastRays(float yaw) {
  rays_ = 0;
  index = 1;
  if (angle <= 0) return;
  // Undrawn, only the answer matters: a cone with no player within reach sees nothing, and a
  // ray that passes wide of every player collider near it cannot be the one that sees.
  int nearCount = -1;  // players to aim at; -1 casts every ray
  engine::Vec2 nearAt[kNearPlayers];
  float nearRadius[kNearPlayers];
  if (!needUpdateMesh) {
    engine::Collider* near[kNearPlayers];
    const uint32_t playerMask = engine::Layers::Bit(engine::Layers::kPlayer) & layerMask.value;
    const int n = playerMask == 0 ? 0 : engine::Physics::OverlapSphereNonAlloc(worldPos, width, near, kNearPlayers, playerMask);
    if (n == 0) return;
    if (n < kNearPlayers) {
      nearCount = n;
      for (int i = 0; i < n; ++i) {
        const engine::Bounds b = near[i]->bounds();
        nearAt[i] = engine::Vec2(b.center.x - worldPos.x, b.center.z - worldPos.z);
        nearRadius[i] = glm::length(b.extents) + kRayMargin;
      }
    }
  }
  const int step = Step();
  // Every ray starts here and reaches as far: the colliders within reach are gathered once.
  const engine::RayFan fan(worldPos, width, layerMask.value);
  for (int s = 0; s < angle; s += step) {
    const float degrees = yaw - static_cast<float>(angle / 2) + static_cast<float>(s + step >= angle ? angle : s);
    const float theta = degrees * engine::math::kDeg2Rad;
    const engine::Vec3 dir(std::sin(theta), 0, std::cos(theta));
    // Once one ray has seen the player the rest cannot change the answer.
    if (!needUpdateMesh && (IsHitPlayer || (nearCount >= 0 && !PassesNear(engine::Vec2(dir.x, dir.z), nearAt, nearRadius, nearCount)))) {
      ++index;
      ++rays_;
      continue;
    }
    engine::RaycastHit hit;
    engine::Vec3 end;
    if (fan.Raycast(dir, hit)) {
      end = hit.point - worldPos;
      if (hit.collider && hit.collider->object().layer() == engine::Layers::kPlayer) IsHitPlayer = true;
    } else {
      end = dir * width;
    }
    if (index < static_cast<int>(verts.size())) verts[static_cast<size_t>(index)] = end;
    ++index;
    ++rays_;
  }
}

void FOVMesh::BuildMesh(float yaw) {
  triIndex = 0;
  for (int i = 1; i < segment; ++i) {
    tris[static_cast<size_t>(triIndex++)] = 0;
    tris[static_cast<size_t>(triIndex++)] = i;
    tris[static_cast<size_t>(triIndex++)] = i + 1;
  }
  const float r = (yaw - 90) * engine::math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  for (size_t i = 0; i < verts.size(); ++i) {
    const engine::Vec2 p = engine::Vec2(verts[i].x, verts[i].z) - halfVector;
    uvs[i] = halfVector + engine::Vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  }
  engine::MeshFilter* filter = mesh.Get();
  if (!filter) return;
  filter->vertices.assign(verts.begin(), verts.end());
  filter->indices.assign(tris.begin(), tris.end());
  ++filter->version;
}

}  // namespace game
