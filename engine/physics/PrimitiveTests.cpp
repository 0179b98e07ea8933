/*
 * Solves ray, overlap and sphere-sweep queries in closed form for spheres, boxes and capsules.
 * Each ray test is split in two: a Prepare step computes what depends on the origin alone, and the
 * cast adds the direction, so RayTarget can reuse the first half for many rays. The direct
 * overloads and RayShape go through the same two halves and give the same answers. Sweeps and
 * overlaps reduce to these ideas by growing the shape by the sphere's radius. Directions must be
 * unit length, and t and n are meaningful only when a test returns true.
 */
#include "engine/physics/PrimitiveTests.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Where a ray starts inside its shape it hits nothing; these say so for any direction.
bool SphereHolds(const Vec3& o, const Vec3& c, float r) {
  const Vec3 oc = o - c;
  return glm::dot(oc, oc) - r * r <= 0;
}

// Expects the point already in the box's frame, relative to its centre. As in the other two, a
// point exactly on the surface counts as inside.
bool BoxHolds(const Vec3& lo, const Vec3& half) {
  return std::abs(lo.x) <= half.x && std::abs(lo.y) <= half.y && std::abs(lo.z) <= half.z;
}

bool CapsuleHolds(const Vec3& o, const Vec3& a, const Vec3& b, float r) {
  const Vec3 ba = b - a, oa = o - a;
  const float baba = glm::dot(ba, ba);
  // Nearest point on the segment as a fraction from a to b. A capsule of zero length takes 0 and
  // is tested as a sphere around a.
  const float k = baba > 0 ? math::Clamp01(glm::dot(oa, ba) / baba) : 0;
  const Vec3 q = a + ba * k;
  return glm::dot(o - q, o - q) <= r * r;
}

}  // namespace

RaySphereFrom PrepareRaySphere(const Vec3& o, const Vec3& c, float r) {
  RaySphereFrom s;
  s.oc = o - c;
  // Constant term of t² + 2bt + cc = 0, the equation for where the ray meets the sphere; it is
  // positive when the origin is outside.
  s.cc = glm::dot(s.oc, s.oc) - r * r;
  s.r = r;
  s.holds = SphereHolds(o, c, r);
  return s;
}

bool RaySphere(const RaySphereFrom& s, const Vec3& d, float maxT, float& t, Vec3& n) {
  if (s.holds) return false;
  float b = glm::dot(s.oc, d);
  float disc = b * b - s.cc;
  if (disc < 0) return false;
  // The smaller root is the entry point. From 5 away towards the centre of a sphere of radius 1: b
  // = -5, cc = 24, disc = 1, so t = 4. A negative root means the sphere lies behind the origin.
  float tt = -b - std::sqrt(disc);
  if (tt < 0 || tt > maxT) return false;
  t = tt;
  n = (s.oc + d * tt) / s.r;
  return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n) {
  return RaySphere(PrepareRaySphere(o, c, r), d, maxT, t, n);
}

RayBoxFrom PrepareRayBox(const Vec3& o, const Vec3& c, const Quat& rot, const Vec3& half) {
  RayBoxFrom b;
  b.rot = rot;
  b.inv = glm::inverse(rot);
  // Moving the ray into the box's frame makes the box axis-aligned; rotation keeps lengths, so
  // distances need no conversion back.
  b.lo = b.inv * (o - c);
  b.half = half;
  b.holds = BoxHolds(b.lo, half);
  return b;
}

// Intersects the ray's intervals between the three pairs of faces. The latest entry is the hit,
// and its axis gives the normal. With lo.x = -5, half.x = 1 and direction +x, that pair spans 4 to
// 6, so the ray enters at 4 through the -x face.
bool RayBox(const RayBoxFrom& b, const Vec3& d, float maxT, float& t, Vec3& n) {
  if (b.holds) return false;
  const Vec3& lo = b.lo;
  const Vec3& half = b.half;
  Vec3 ld = b.inv * d;
  float tmin = -kInfinity, tmax = kInfinity;
  int axis = -1;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces never crosses them, and dividing would blow up: it either
    // misses outright or this axis sets no limit.
    if (std::abs(ld[i]) < 1e-12f) {
      if (std::abs(lo[i]) > half[i]) return false;
      continue;
    }
    float inv_d = 1.0f / ld[i];
    float t1 = (-half[i] - lo[i]) * inv_d, t2 = (half[i] - lo[i]) * inv_d;
    float s = -1;
    // Travelling in the negative direction meets the positive face first, so the times swap and
    // the normal flips.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    // The ray leaves one pair of faces before entering another, so it passes the box by.
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0 || tmin > maxT) return false;
  Vec3 ln(0);
  ln[axis] = sign;
  t = tmin;
  n = b.rot * ln;
  return true;
}

bool RayBox(const Vec3& o, const Vec3& d, const Vec3& c, const Quat& rot, const Vec3& half, float maxT, float& t,
            Vec3& n) {
  return RayBox(PrepareRayBox(o, c, rot, half), d, maxT, t, n);
}

RayCapsuleFrom PrepareRayCapsule(const Vec3& o, const Vec3& a, const Vec3& b, float r) {
  RayCapsuleFrom c;
  c.holds = CapsuleHolds(o, a, b, r);
  c.ba = b - a;
  c.oa = o - a;
  c.baba = glm::dot(c.ba, c.ba);
  c.baoa = glm::dot(c.ba, c.oa);
  const float oaoa = glm::dot(c.oa, c.oa);
  // Constant term for the endless cylinder around the axis, with the whole equation multiplied by
  // baba so that the axis need not be normalised.
  c.C = c.baba * oaoa - c.baoa * c.baoa - r * r * c.baba;
  c.r = r;
  c.capA = PrepareRaySphere(o, a, r);
  c.capB = PrepareRaySphere(o, b, r);
  return c;
}

// Takes the nearest of three hits: the side, then the sphere at each end. For a = (0,0,0), b =
// (0,2,0), r = 1, a ray from (-5,1,0) along +x has A = 4, B = -20, C = 96 and h = 16, so t = (20 -
// 4) / 4 = 4.
bool RayCapsule(const RayCapsuleFrom& c, const Vec3& d, float maxT, float& t, Vec3& n) {
  if (c.holds) return false;
  const Vec3 &ba = c.ba, &oa = c.oa;
  const float baba = c.baba, baoa = c.baoa, r = c.r;
  float best = kInfinity;
  Vec3 bestN(0);
  if (baba > 1e-12f) {
    float bard = glm::dot(ba, d), rdoa = glm::dot(d, oa);
    float A = baba - bard * bard;
    // Close to zero when the ray runs along the axis; it can then enter only through an end, which
    // the spheres cover.
    if (A > 1e-9f) {
      float B = baba * rdoa - baoa * bard;
      float h = B * B - A * c.C;
      if (h >= 0) {
        float tt = (-B - std::sqrt(h)) / A;
        float y = baoa + tt * bard;
        // y is the position along the axis scaled by baba, so the side exists only between 0 and
        // baba. Beyond that the cylinder is imaginary and the end spheres decide.
        if (tt >= 0 && y > 0 && y < baba) {
          best = tt;
          bestN = (oa + d * tt - ba * (y / baba)) / r;
        }
      }
    }
  }
  float ts;
  Vec3 ns;
  // Parts of these spheres lie inside the capsule, but a ray reaching them has already entered
  // elsewhere, so keeping the smaller distance is enough.
  if (RaySphere(c.capA, d, maxT, ts, ns) && ts < best) {
    best = ts;
    bestN = ns;
  }
  if (RaySphere(c.capB, d, maxT, ts, ns) && ts < best) {
    best = ts;
    bestN = ns;
  }
  // The side hit was not checked against maxT above.
  if (best > maxT) return false;
  t = best;
  n = bestN;
  return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t, Vec3& n) {
  return RayCapsule(PrepareRayCapsule(o, a, b, r), d, maxT, t, n);
}

RayTarget RayTarget::Prepare(const Vec3& o, const btCollisionShape* shape, const btTransform& xf) {
  RayTarget target;
  Vec3 c = FromBt(xf.getOrigin());
  Quat rot = FromBt(xf.getRotation());
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      target.kind = Kind::Sphere;
      target.sphere = PrepareRaySphere(o, c, static_cast<const btSphereShape*>(shape)->getRadius());
      break;
    case BOX_SHAPE_PROXYTYPE:
      target.kind = Kind::Box;
      // Bullet keeps a box's margin apart from its core, so the extents with margin give the full
      // size.
      target.box = PrepareRayBox(o, c, rot, FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      // The half height covers the straight part only; its two ends are the centres of the round
      // caps.
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      target.kind = Kind::Capsule;
      target.capsule = PrepareRayCapsule(o, c - rot * axis, c + rot * axis, cap->getRadius());
      break;
    }
    default: break;
  }
  return target;
}

bool RayTarget::Hit(const Vec3& d, float maxT, float& t, Vec3& n) const {
  switch (kind) {
    case Kind::Sphere: return RaySphere(sphere, d, maxT, t, n);
    case Kind::Box: return RayBox(box, d, maxT, t, n);
    case Kind::Capsule: return RayCapsule(capsule, d, maxT, t, n);
    case Kind::None: break;
  }
  return false;
}

bool RayShape(const Vec3& o, const Vec3& d, const btCollisionShape* shape, const btTransform& xf, float maxT, float& t,
              Vec3& n) {
  return RayTarget::Prepare(o, shape, xf).Hit(d, maxT, t, n);
}

// Uses the same inside tests as the Prepare functions, so it agrees with the rays that RayTarget
// refuses. Other shapes give false.
bool RayStartsInside(const Vec3& o, const btCollisionShape* shape, const btTransform& xf) {
  const Vec3 c = FromBt(xf.getOrigin());
  const Quat rot = FromBt(xf.getRotation());
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return SphereHolds(o, c, static_cast<const btSphereShape*>(shape)->getRadius());
    case BOX_SHAPE_PROXYTYPE:
      return BoxHolds(glm::inverse(rot) * (o - c), FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      return CapsuleHolds(o, c - rot * axis, c + rot * axis, cap->getRadius());
    }
    default: return false;
  }
}

// Compares the distance from p to the nearest point of the shape with R, squared to avoid a root.
// Just touching counts.
bool SphereTouchesShape(const Vec3& p, float R, const btCollisionShape* shape, const btTransform& xf) {
  Vec3 c = FromBt(xf.getOrigin());
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius() + R;
      return glm::dot(p - c, p - c) <= r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
      Vec3 h = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      Vec3 local = glm::inverse(FromBt(xf.getRotation())) * (p - c);
      // Clamping gives the nearest point of the box, or the point itself when inside. For half
      // extents of 1 and local (2, 0.5, 0) it is (1, 0.5, 0), so R = 1 just touches.
      Vec3 q = glm::clamp(local, -h, h);
      return glm::dot(local - q, local - q) <= R * R;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      Vec3 off = FromBt(xf.getRotation()) * axis;
      Vec3 a = c - off, ab = off * 2.0f;
      float len2 = glm::dot(ab, ab);
      Vec3 q = len2 > 1e-12f ? a + ab * math::Clamp01(glm::dot(p - a, ab) / len2) : a;
      float r = cap->getRadius() + R;
      return glm::dot(p - q, p - q) <= r * r;
    }
    default: return false;
  }
}

// A moving sphere touches a shape when its centre reaches that shape grown by R, so the sweep
// becomes a ray against the grown shape.
bool SweepShape(const Vec3& o, const Vec3& d, float R, const btCollisionShape* shape, const btTransform& xf,
                float maxT, float& t, Vec3& n, Vec3& point) {
  Vec3 c = FromBt(xf.getOrigin());
  Quat rot = FromBt(xf.getRotation());
  bool hit = false;
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(o, d, c, static_cast<const btSphereShape*>(shape)->getRadius() + R, maxT, t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      hit = RayCapsule(o, d, c - rot * axis, c + rot * axis, cap->getRadius() + R, maxT, t, n);
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      // The box grown by R with rounded edges: three slabs and twelve edge capsules.
      Vec3 h = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      float tt;
      Vec3 nn;
      // This box encloses the rounded one, so a miss here saves the fifteen tests below.
      if (!RayBox(o, d, c, rot, h + Vec3(R), maxT, tt, nn)) return false;
      float best = kInfinity;
      for (int i = 0; i < 3; ++i) {
        Vec3 hi = h;
        // Growing one axis at a time puts the flat faces R further out without filling in the
        // edges and corners.
        hi[i] += R;
        if (RayBox(o, d, c, rot, hi, maxT, tt, nn) && tt < best) {
          best = tt;
          n = nn;
        }
      }
      for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int k = 0; k < 4; ++k) {
          Vec3 a(0), b(0);
          a[axis] = -h[axis];
          b[axis] = h[axis];
          // The two bits of k pick the signs on the other axes, giving the four edges parallel to
          // this one. The capsules' round ends form the corners.
          a[u] = b[u] = (k & 1) ? h[u] : -h[u];
          a[v] = b[v] = (k & 2) ? h[v] : -h[v];
          if (RayCapsule(o, d, c + rot * a, c + rot * b, R, maxT, tt, nn) && tt < best) {
            best = tt;
            n = nn;
          }
        }
      }
      hit = best <= maxT;
      t = best;
      break;
    }
    default: return false;
  }
  if (!hit) return false;
  // The sphere's centre at contact, moved back by R against the normal. With R = 0.5, t = 3.5
  // along +x from the origin and n = -x, the point is at x = 4.
  point = o + d * t - n * R;
  return true;
}

}  // namespace engine::physics_detail
