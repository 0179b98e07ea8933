#pragma once
// Kinds of rescued slimes.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class HostageType : int { buildingWorker = 0, normal = 1, son = 2 };

inline constexpr EnumEntry<HostageType> kHostageTypeNames[] = {
    {HostageType::buildingWorker, "buildingWorker"},
    {HostageType::normal, "normal"},
    {HostageType::son, "son"},
};
constexpr std::span<const EnumEntry<HostageType>> EnumEntries(HostageType) { return kHostageTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Data fields name the kind by member.
template <>
struct EnumText<game::HostageType> {
  static bool Parse(std::string_view t, game::HostageType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::HostageType v) { return game::EnumName(v); }
};
}  // namespace engine
