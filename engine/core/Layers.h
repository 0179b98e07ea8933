#pragma once
// The 32 layers by number and name, and masks over them.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kPlayer = 8;
  static constexpr int kEnemy = 9;
  static constexpr int kWeapon = 10;
  static constexpr int kObstacle = 11;
  static constexpr int kWall = 12;
  static constexpr int kGround = 13;
  static constexpr int kUIModel = 14;
  static constexpr int kNoCollision = 15;  // touches nothing (corpses fading out)
  static constexpr int kBreakable = 16;
  static constexpr int kShatter = 17;
  static constexpr int kShatterActive = 18;
  static constexpr int kCollect = 19;
  static constexpr int kCorpse = 20;  // loose limbs: only Default, Wall and Ground

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer.
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // Mask of the named layers; unknown names are skipped.
  template <class... N>
  static uint32_t GetMask(N... names) {
    uint32_t m = 0;
    ((m |= Bit(NameToLayer(names))), ...);
    return m;
  }
  static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static bool InMask(int layer, uint32_t mask) { return (Bit(layer) & mask) != 0; }

  // The project's collision matrix row of `layer`: which layers it touches before anyone
  // changes the matrix (every pair, except for the corpse layers above).
  static uint32_t DefaultCollisionMask(int layer);
};

}  // namespace engine
