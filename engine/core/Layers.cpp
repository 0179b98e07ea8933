/*
 * Keeps one process-wide table of layer names, filled on first use, and computes the default
 * collision row of a layer. Lookups in both directions and SetName work on that same table, which
 * has no lock of its own.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
// The hub's attackers: found by queries (the towers' sight and bullets), touching nothing.
constexpr int kHubAttacker = 22;
// The hub's reload robot: the robot's feeding zones hear this layer alone.
constexpr int kReloadBot = 21;

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
    a[Layers::kDefault] = "Default";
    a[Layers::kUI] = "UI";
    a[Layers::kPlayer] = "Player";
    a[Layers::kEnemy] = "Enemy";
    a[Layers::kWeapon] = "Weapon";
    a[Layers::kObstacle] = "Obstacle";
    a[Layers::kWall] = "Wall";
    a[Layers::kGround] = "Ground";
    a[Layers::kUIModel] = "UIModel";
    a[Layers::kNoCollision] = "NoCollision";
    a[Layers::kBreakable] = "Breakable";
    a[Layers::kShatter] = "Shatter";
    a[Layers::kShatterActive] = "ShatterActive";
    a[Layers::kCollect] = "Collect";
    a[Layers::kCorpse] = "Corpse";
    a[kReloadBot] = "ReloadBot";
    a[kHubAttacker] = "HubAttacker";
    return a;
  }();
  return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& n = Names();
  // The lowest number wins when two layers share a name. Unnamed slots are skipped, so an empty
  // name finds nothing.
  for (int i = 0; i < kCount; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  // The reference points into the table, so a later SetName on this layer changes what the holder
  // reads.
  return Names()[layer];
}

uint32_t Layers::DefaultCollisionMask(int layer) {
  if (layer < 0 || layer >= kCount) return 0;
  const uint32_t corpse = Bit(kDefault) | Bit(kWall) | Bit(kGround);
  if (layer == kNoCollision || layer == kHubAttacker) return 0;
  if (layer == kCorpse) return corpse;
  uint32_t m = 0xFFFFFFFFu & ~Bit(kNoCollision) & ~Bit(kCorpse) & ~Bit(kHubAttacker);
  // Keeps the matrix symmetric: the corpse row holds Wall, so the Wall row must hold the corpse
  // bit cleared above.
  if (corpse & Bit(layer)) m |= Bit(kCorpse);
  return m;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

}  // namespace engine
