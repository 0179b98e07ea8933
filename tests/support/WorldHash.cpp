/*
 * Turns a world into text and folds that text byte by byte into a 64-bit number. DescribeWorld
 * visits the loaded scenes and their roots, and Describe recurses from each root through its
 * children. HashWorld hashes just that text, so whatever the text omits cannot change the hash.
 */
#include "tests/support/WorldHash.h"

#include "engine/core/FieldRegistry.h"

#include <cstring>
#include <fmt/format.h>
#include <typeindex>

namespace testing_support {
namespace {

// Exact bits, not a rounded decimal: 1.0f prints as 3f800000, and 0 and -0 differ.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

void Describe(const engine::SceneObject& o, int depth, std::string& out) {
  const auto& t = o.transform();
  auto p = t.localPosition();
  auto q = t.localRotation();
  auto s = t.localScale();
  // Pads an empty string to depth * 2 spaces, so a change of depth alone changes the hash.
  out += fmt::format("{:{}}{} a={} l={} p={:08x},{:08x},{:08x} r={:08x},{:08x},{:08x},{:08x} s={:08x},{:08x},{:08x}\n", "", depth * 2,
                     o.name(), o.activeSelf(), o.layer(), Bits(p.x), Bits(p.y), Bits(p.z), Bits(q.x), Bits(q.y), Bits(q.z),
                     Bits(q.w), Bits(s.x), Bits(s.y), Bits(s.z));
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    const engine::Component& comp = *c;
    const auto* type = engine::FieldRegistry::Find(std::type_index(typeid(comp)));
    // An unregistered component type shows only its name, so changes in its fields go unnoticed.
    out += fmt::format("{:{}}  [{}] {}\n", "", depth * 2, type ? type->name : typeid(comp).name(),
                       type ? type->writeFields(*c).dump() : std::string());
  }
  for (auto* ch : t.children()) Describe(ch->object(), depth + 1, out);
}

}  // namespace

std::string DescribeWorld(const engine::World& world) {
  std::string out;
  for (auto& s : world.scenes().loadedScenes()) {
    out += "scene " + s->name() + "\n";
    for (auto* r : s->roots()) Describe(*r, 1, out);
  }
  return out;
}

uint64_t HashWorld(const engine::World& world) {
  std::string text = DescribeWorld(world);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // Unsigned, so bytes above 127 are not sign-extended before the XOR.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace testing_support
