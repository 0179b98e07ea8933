#pragma once
// City-defence upgrade lines: the ammunition and the four towers.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class GradesType : int { Bullet = 0, TowerA = 1, TowerB = 2, TowerC = 3, TowerD = 4 };

inline constexpr EnumEntry<GradesType> kGradesTypeNames[] = {
    {GradesType::Bullet, "Bullet"},
    {GradesType::TowerA, "TowerA"},
    {GradesType::TowerB, "TowerB"},
    {GradesType::TowerC, "TowerC"},
    {GradesType::TowerD, "TowerD"},
};
constexpr std::span<const EnumEntry<GradesType>> EnumEntries(GradesType) { return kGradesTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Content names tower types.
template <>
struct EnumText<game::GradesType> {
  static bool Parse(std::string_view t, game::GradesType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::GradesType v) { return game::EnumName(v); }
};
}  // namespace engine
