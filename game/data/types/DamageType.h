/*
 * Defines the kinds of hit and their text names. EnumEntries hands the table to the generic
 * helpers by argument-dependent lookup, and the EnumText specialisation passes data text through
 * them into a kind and back.
 */
#pragma once
// The kind of a hit.
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

enum class DamageType : int { None = 0, Melee = 1, Bullet = 2, Explosion = 3, Fire = 4, Poison = 5, Dot = 6 };

inline constexpr EnumEntry<DamageType> kDamageTypeNames[] = {
    {DamageType::None, "None"},
    {DamageType::Melee, "Melee"},
    {DamageType::Bullet, "Bullet"},
    {DamageType::Explosion, "Explosion"},
    {DamageType::Fire, "Fire"},
    {DamageType::Poison, "Poison"},
    {DamageType::Dot, "Dot"},
};
constexpr std::span<const EnumEntry<DamageType>> EnumEntries(DamageType) { return kDamageTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Data fields name the kind ("DamageType": "Fire").
template <>
struct EnumText<game::DamageType> {
  // A name outside the table returns false and leaves v unchanged; "4" is refused too, although
  // Fire is 4.
  static bool Parse(std::string_view t, game::DamageType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::DamageType v) { return game::EnumName(v); }
};
}  // namespace engine
