#pragma once
// The tutorial's lessons, in the order they are taught; the argument of the tutorial's bus
// events and the "type" of its analytics event.
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

enum class LearningType : int {
  None = 0,
  Move = 1,
  StartAttach = 2,
  Attaching = 3,
  Attack = 4,
  Leave = 5,
  Attaching2 = 6,
  Attack2 = 7,
  Leave2 = 8,
  Finish = 9,
};

inline constexpr EnumEntry<LearningType> kLearningTypeNames[] = {
    {LearningType::None, "None"},         {LearningType::Move, "Move"},
    {LearningType::StartAttach, "StartAttach"}, {LearningType::Attaching, "Attaching"},
    {LearningType::Attack, "Attack"},     {LearningType::Leave, "Leave"},
    {LearningType::Attaching2, "Attaching2"}, {LearningType::Attack2, "Attack2"},
    {LearningType::Leave2, "Leave2"},     {LearningType::Finish, "Finish"},
};
constexpr std::span<const EnumEntry<LearningType>> EnumEntries(LearningType) { return kLearningTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Scene data names the lesson ("LearningType": "Attack2").
template <>
struct EnumText<game::LearningType> {
  static bool Parse(std::string_view t, game::LearningType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::LearningType v) { return game::EnumName(v); }
};
}  // namespace engine
