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
#include <bit>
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

uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

bool SameBits(const engine::Vec3& a, const engine::Vec3& b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }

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

void FOVMesh::DirectionOf(size_t k, float theta, engine::Vec3& dir, engine::Vec3& unit) {
  const uint32_t bits = std::bit_cast<uint32_t>(theta);
  // The same angle to the bit gives the same sine and cosine (+0 and -0 differ); the flat
  // directions' y is +0 in both.
  if (k < kKeptRays && rayDirs_[k].known && rayDirs_[k].angleBits == bits) {
    const RayDir& r = rayDirs_[k];
    dir = engine::Vec3(r.x, 0, r.z);
    unit = engine::Vec3(r.unitX, 0, r.unitZ);
    return;
  }
  dir = engine::Vec3(std::sin(theta), 0, std::cos(theta));
  unit = engine::math::Normalized(dir);
  if (k < kKeptRays) rayDirs_[k] = RayDir{bits, true, dir.x, dir.z, unit.x, unit.z};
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
  // Nothing below turns the parent: its angles serve the rays and the undoing turn alike.
  const engine::Vec3 parentAngles = parent ? parent->transform().eulerAngles() : engine::Vec3(0);
  const float yaw = parent ? parentAngles.y : transform().eulerAngles().y;
  CastRays(yaw);
  if (needUpdateMesh) BuildMesh(yaw);
  if (parent) {
    const engine::Vec3 undo = -parentAngles;
    if (!undoMade_ || !SameBits(undo, undoAngles_)) {
      undo_ = engine::math::Euler(undo);
      undoAngles_ = undo;
      undoMade_ = true;
    }
    transform().SetLocalRotation(undo_);
  }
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
  size_t k = 0;
  for (int s = 0; s < angle; s += step, ++k) {
    const float degrees = yaw - static_cast<float>(angle / 2) + static_cast<float>(s + step >= angle ? angle : s);
    const float theta = degrees * engine::math::kDeg2Rad;
    engine::Vec3 dir, unit;
    DirectionOf(k, theta, dir, unit);
    // Once one ray has seen the player the rest cannot change the answer.
    if (!needUpdateMesh && (IsHitPlayer || (nearCount >= 0 && !PassesNear(engine::Vec2(dir.x, dir.z), nearAt, nearRadius, nearCount)))) {
      ++index;
      ++rays_;
      continue;
    }
    engine::RaycastHit hit;
    engine::Vec3 end;
    if (fan.RaycastUnit(unit, hit)) {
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
  // Counted in a local: stores into tris would otherwise reload the member every time.
  int written = 0;
  int* out = tris.data();
  for (int i = 1, n = segment; i < n; ++i) {
    out[written++] = 0;
    out[written++] = i;
    out[written++] = i + 1;
  }
  triIndex = written;
  if (uvYawBits_ != Bits(yaw)) {
    const float r = (yaw - 90) * engine::math::kDeg2Rad;
    uvCos_ = std::cos(r);
    uvSin_ = std::sin(r);
    uvYawBits_ = Bits(yaw);
  }
  const float c = uvCos_, s = uvSin_;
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
