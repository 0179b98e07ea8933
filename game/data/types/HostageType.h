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
