#pragma once
// A source of camera impulses (screen shake). Each impulse moves the live camera along its
// velocity with the source's envelope and is recorded by the rig.
#include "engine/core/FieldRegistry.h"

namespace engine {

enum class ImpulseShape : uint8_t { Bump, Rumble, Explosion, Recoil };
template <> struct EnumText<ImpulseShape> { static bool Parse(std::string_view, ImpulseShape&); static std::string Name(ImpulseShape); };

class ImpulseSource : public Component {
 public:
  ImpulseShape shape = ImpulseShape::Bump;
  float duration = 0.2f;          // seconds
  Vec3 defaultVelocity{0, -1, 0}; // units of shake at full strength
  float amplitudeGain = 1;

  void GenerateImpulse();
  void GenerateImpulse(float force);  // defaultVelocity × force
  void GenerateImpulseWithVelocity(const Vec3& velocity);

  static void Fields(FieldList<ImpulseSource>& f);
};

}  // namespace engine
