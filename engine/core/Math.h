#pragma once
// Vector and rotation helpers over GLM. The world is left-handed, Y up, +Z forward, +X right;
// angles are degrees at the API; Euler angles apply Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Right() { return {1, 0, 0}; }

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (applied Z, X, Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward answers the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Shortest rotation taking direction `from` to direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);

// Angle in degrees between two directions, in [0, 180].
float Angle(const Vec3& a, const Vec3& b);
// Signed angle in degrees from `a` to `b` about `axis`.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
// Difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
Vec3 Normalized(const Vec3& v);  // zero stays zero
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 Cross(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
bool Approximately(float a, float b);

}  // namespace math
}  // namespace engine
