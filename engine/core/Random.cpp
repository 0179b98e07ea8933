/*
 * Expands one seed into two state words and steps them to produce 32-bit draws, from which the
 * integer and float ranges are derived. Equal seeds and equal call orders give equal results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// Advances x, so successive calls yield different words. SetSeed's two words therefore cannot both
// be zero, a state the generator would never leave.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::SetSeed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  s_[0] = SplitMix(x);
  s_[1] = SplitMix(x);
}

// xoroshiro128+: small, fast, and the same sequence on every platform and compiler.
uint32_t Random::NextU32() {
  uint64_t s0 = s_[0], s1 = s_[1];
  uint64_t r = s0 + s1;
  s1 ^= s0;
  s_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  s_[1] = Rotl(s1, 37);
  // The upper half is used because the low bits of this generator's sum are the weaker ones.
  return static_cast<uint32_t>(r >> 32);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-shift keeps the mapping exact and portable.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

// Dividing by the largest draw makes 1 reachable.
float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
