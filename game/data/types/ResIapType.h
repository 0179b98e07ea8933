/*
 * Defines the shop's packs and links their names to data text through EnumEntries and EnumText.
 */
#pragma once
// The shop's resource packs; their names key the IapResTemplate rows.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class ResIapType : int { card0 = 0, card1 = 1, card2 = 2, card3 = 3, card4 = 4, card5 = 5, diamond1 = 6, diamond2 = 7, diamond3 = 8, coin1 = 9, coin2 = 10, coin3 = 11 };

inline constexpr EnumEntry<ResIapType> kResIapTypeNames[] = {
    {ResIapType::card0, "card0"},
    {ResIapType::card1, "card1"},
    {ResIapType::card2, "card2"},
    {ResIapType::card3, "card3"},
    {ResIapType::card4, "card4"},
    {ResIapType::card5, "card5"},
    {ResIapType::diamond1, "diamond1"},
    {ResIapType::diamond2, "diamond2"},
    {ResIapType::diamond3, "diamond3"},
    {ResIapType::coin1, "coin1"},
    {ResIapType::coin2, "coin2"},
    {ResIapType::coin3, "coin3"},
};
constexpr std::span<const EnumEntry<ResIapType>> EnumEntries(ResIapType) { return kResIapTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Data fields name the pack by member.
template <>
struct EnumText<game::ResIapType> {
  // Accepts a decimal number besides a member's name: "coin1" and "9" both give coin1. A number
  // without a member, such as "40", also succeeds and keeps its value, so a true result does not
  // prove that the pack exists; text that is neither returns false and leaves v unchanged.
  static bool Parse(std::string_view text, game::ResIapType& v) { return game::EnumTryParse(text, v); }
  static std::string Name(game::ResIapType v) { return game::EnumName(v); }
};
}  // namespace engine
