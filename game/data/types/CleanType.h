#pragma once
// The two Clean variants; their names begin the keys of their stage levels and table rows.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class CleanType : int { Clean = 0, Sweeping = 1 };

inline constexpr EnumEntry<CleanType> kCleanTypeNames[] = {
    {CleanType::Clean, "Clean"},
    {CleanType::Sweeping, "Sweeping"},
};
constexpr std::span<const EnumEntry<CleanType>> EnumEntries(CleanType) { return kCleanTypeNames; }

}  // namespace game
