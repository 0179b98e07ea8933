/*
 * Implements the rotation, vector and scalar helpers on GLM, converting between the degrees of the
 * API and the radians of GLM. The functions keep no state. Most of the branches guard degenerate
 * input: zero vectors, parallel directions, and cosines that rounding has pushed past 1.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quat Euler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // The rightmost factor acts on a vector first, hence Z, then X, then Y.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which this brings back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
  auto M = [&](int row, int col) { return m[col][row]; };
  // In the matrix of Y * X * Z this element is minus the sine of the X angle; the other two angles
  // come from elements scaled by its cosine, which vanishes near 90 degrees.
  float sx = -M(1, 2);
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // Gimbal lock: put all of the yaw into Y.
    z = 0;
    y = std::atan2(-M(2, 0), M(0, 0));
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (SqrMagnitude(forward) < 1e-12f) return Identity();
  Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (SqrMagnitude(x) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right.
    x = glm::cross(std::fabs(z.y) < 0.999f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  // The cross product is only as long as the sine of the angle between up and forward. Once x is
  // unit length, y needs no scaling.
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (SqrMagnitude(a) == 0 || SqrMagnitude(b) == 0) return Identity();
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite directions have no single shortest turn, so this makes a half turn about a
  // perpendicular axis. The X axis gives one unless the direction itself lies along X.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  Vec3 c = glm::cross(a, b);
  // 1 + cos and the sine-long cross product point along the half-angle quaternion, so normalizing
  // is enough. For 90 degrees, (1, axis) becomes (0.707, 0.707 * axis).
  Quat q(1 + d, c.x, c.y, c.z);
  return glm::normalize(q);
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // Nearly equal rotations answer exactly 0, which RotateTowards tests before it divides by the
  // angle.
  return d > 0.9999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // Flips b to the side of a so that the blend follows the shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // With 90 degrees between them and a limit of 30, t is 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) return 0;
  float d = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(d) * kRad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  float u = Angle(a, b);
  float s = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
  return u * s;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = Magnitude(d);
  if (len <= maxDistance || len == 0) return target;
  return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The ends may be reversed: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// floor makes negative input wrap upward: -30 over 360 gives -30 + 360 = 330. Rounding can leave
// the result equal to length.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Magnitude(const Vec3& v) { return std::sqrt(SqrMagnitude(v)); }
Vec3 Normalized(const Vec3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vec3(0);
}
float Distance(const Vec3& a, const Vec3& b) { return Magnitude(a - b); }
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  float sq = SqrMagnitude(n);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length means that n need not be a unit vector.
  return v - n * (glm::dot(v, n) / sq);
}
Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
bool Approximately(float a, float b) {
  // The tolerance is 1e-6 up to magnitude 1 and grows with the values beyond it: about 0.001 at
  // 1000.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine::math
