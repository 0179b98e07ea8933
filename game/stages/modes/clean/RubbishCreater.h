#pragma once
// A spawner on a cleaning floor: before its first frame it scatters i_Count copies of its
// templates (one drawn at random each time) around itself, at the top of the scene, each in
// a random pose and worth 1 point. The goal counts i_Count toward the stage's total.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <vector>

namespace game {

class RubbishCreater : public engine::Component {
 public:
  enum class CreaterRandom : int { Sphere = 0, Cube = 1, Plane = 2, Line = 3 };

  int i_Count = 10;
  float f_Radius = 3;
  CreaterRandom createrRandom = CreaterRandom::Sphere;
  std::vector<std::string> lis_Rubbishs;  // template resource paths

  // Where piece i goes, drawn from the world's generator.
  engine::Vec3 RandomPosition();

  void Start() override;

  static void Fields(engine::FieldList<RubbishCreater>& f);
};

inline constexpr EnumEntry<RubbishCreater::CreaterRandom> kCreaterRandomNames[] = {
    {RubbishCreater::CreaterRandom::Sphere, "Sphere"},
    {RubbishCreater::CreaterRandom::Cube, "Cube"},
    {RubbishCreater::CreaterRandom::Plane, "Plane"},
    {RubbishCreater::CreaterRandom::Line, "Line"},
};
constexpr std::span<const EnumEntry<RubbishCreater::CreaterRandom>> EnumEntries(RubbishCreater::CreaterRandom) {
  return kCreaterRandomNames;
}

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Spawners name their pattern in data.
template <>
struct EnumText<game::RubbishCreater::CreaterRandom> {
  static bool Parse(std::string_view t, game::RubbishCreater::CreaterRandom& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RubbishCreater::CreaterRandom v) { return game::EnumName(v); }
};
}  // namespace engine
