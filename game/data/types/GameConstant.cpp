/*
 * Builds the weapon loot list at compile time and resolves eight named layers at run time. The
 * first layer getter called fills one shared NamedLayers through Lookup, and later calls read the
 * stored numbers.
 */
#include "game/data/types/GameConstant.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <array>

namespace game {
namespace {

constexpr std::array<LootObject, 21> kWeaponObject = [] {
  std::array<LootObject, 21> a{};
  // Relies on the weapon values being consecutive: i = 0 gives 100 (Assault) and i = 20 gives 120
  // (Darts).
  for (int i = 0; i < 21; ++i) a[i] = static_cast<LootObject>(100 + i);
  return a;
}();

// The initialiser in Layers fills these by position, so both orders must match.
struct NamedLayers {
  int defaultLayer, player, enemy, weapon, obstacle, wall, ground, uiModel;
};

int Lookup(const char* name) {
  int n = engine::Layers::NameToLayer(name);
  if (n < 0) engine::Log::Error("GameConstant: no layer named '{}'", name);
  return n;
}

// Computed on first use, after the engine's layer table exists.
const NamedLayers& Layers() {
  // A layer that is not found is logged, and its negative number stays stored for the rest of the
  // run.
  static const NamedLayers l{Lookup("Default"), Lookup("Player"),   Lookup("Enemy"),
                             Lookup("Weapon"),  Lookup("Obstacle"), Lookup("Wall"),
                             Lookup("Ground"),  Lookup("UIModel")};
  return l;
}

}  // namespace

std::span<const LootObject> GameConstant::WeaponObject() { return kWeaponObject; }

int GameConstant::LayerMask_Default() { return Layers().defaultLayer; }
int GameConstant::LayerMask_Player() { return Layers().player; }
int GameConstant::LayerMask_Enemy() { return Layers().enemy; }
int GameConstant::LayerMask_Weapon() { return Layers().weapon; }
int GameConstant::LayerMask_Obstacle() { return Layers().obstacle; }
int GameConstant::LayerMask_Wall() { return Layers().wall; }
int GameConstant::LayerMask_Ground() { return Layers().ground; }
int GameConstant::LayerMask_UIModel() { return Layers().uiModel; }

}  // namespace game
