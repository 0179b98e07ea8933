#pragma once
// Private to engine/physics: exact ray, overlap and sphere-sweep tests against the primitive
// Bullet shapes (sphere, box, capsule), which the queries use instead of Bullet's own
// margins and iterations. Distances `t` run along a unit direction; a ray that starts
// inside a shape does not hit it.
#include "engine/core/Math.h"
#include "engine/physics/BulletBridge.h"

namespace engine::physics_detail {

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n);
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& c, const Quat& rot, const Vec3& half, float maxT, float& t,
            Vec3& n);
bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t, Vec3& n);

// A ray against one primitive Bullet shape placed at `xf`.
bool RayShape(const Vec3& o, const Vec3& d, const btCollisionShape* shape, const btTransform& xf, float maxT, float& t,
              Vec3& n);

// One primitive as seen from a fixed ray origin: what the tests above work out from the origin
// alone, done once for many rays from that point (a vision cone). RayTarget::Hit answers
// exactly what RayShape answers for the same origin, shape and pose.
struct RaySphereFrom {
  Vec3 oc{0};  // origin - centre
  float cc = 0, r = 0;
  bool holds = false;  // the origin lies inside: no ray hits
};
struct RayBoxFrom {
  Quat rot{1, 0, 0, 0}, inv{1, 0, 0, 0};
  Vec3 lo{0}, half{0};  // the origin in the box's frame; half extents
  bool holds = false;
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

struct RayTarget {
  enum class Kind : uint8_t { None, Sphere, Box, Capsule };
  Kind kind = Kind::None;  // None: a shape no ray hits (not a primitive)
  RaySphereFrom sphere;
  RayBoxFrom box;
  RayCapsuleFrom capsule;

  static RayTarget Prepare(const Vec3& o, const btCollisionShape* shape, const btTransform& xf);
  bool Hit(const Vec3& d, float maxT, float& t, Vec3& n) const;
};

// Whether a ray from `o` starts inside a primitive Bullet shape placed at `xf` (and so hits
// it in no direction).
bool RayStartsInside(const Vec3& o, const btCollisionShape* shape, const btTransform& xf);

// A sphere of radius R at p touching or inside a primitive Bullet shape placed at `xf`.
bool SphereTouchesShape(const Vec3& p, float R, const btCollisionShape* shape, const btTransform& xf);

// A sphere of radius R swept from o along unit d against a primitive: the first touch at
// distance t, the surface normal there and the touching point on the shape.
bool SweepShape(const Vec3& o, const Vec3& d, float R, const btCollisionShape* shape, const btTransform& xf,
                float maxT, float& t, Vec3& n, Vec3& point);

}  // namespace engine::physics_detail
