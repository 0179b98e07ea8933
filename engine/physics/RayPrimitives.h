#pragma once
// Private to engine/physics: ray tests against a sphere, a box and a capsule with what depends
// only on the ray's origin worked out once, for many rays from one point (a vision cone).
// Distances `t` run along a unit direction; a ray that starts inside a shape does not hit it.
// PrimitiveTests' ray tests are these with the origin prepared for one ray.
#include "engine/core/Math.h"

namespace engine::physics_detail {

struct RaySphereFrom {
  Vec3 oc{0};  // origin - centre
  float cc = 0, r = 0;
  bool holds = false;  // the origin lies inside: no ray hits
};
struct RayBoxFrom {
  Quat rot{1, 0, 0, 0}, inv{1, 0, 0, 0};
  Vec3 lo{0}, half{0};  // the origin in the box's frame; half extents
  bool holds = false;
  // An unturned box (a wall): turning by it leaves every non-zero component as it is, and
  // only the signs of zeros, which the test does not read, can differ.
  bool unturned = false;
};
struct RayCapsuleFrom {
  Vec3 ba{0}, oa{0};
  float baba = 0, baoa = 0, C = 0, r = 0;
  RaySphereFrom capA, capB;
  bool holds = false;
};

RaySphereFrom PrepareRaySphere(const Vec3& o, const Vec3& c, float r);
RayBoxFrom PrepareRayBox(const Vec3& o, const Vec3& c, const Quat& rot, const Vec3& half);
RayCapsuleFrom PrepareRayCapsule(const Vec3& o, const Vec3& a, const Vec3& b, float r);
bool RaySphere(const RaySphereFrom& s, const Vec3& d, float maxT, float& t, Vec3& n);
bool RayBox(const RayBoxFrom& b, const Vec3& d, float maxT, float& t, Vec3& n);
bool RayCapsule(const RayCapsuleFrom& c, const Vec3& d, float maxT, float& t, Vec3& n);

}  // namespace engine::physics_detail
