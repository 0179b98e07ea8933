#pragma once
// Reading the game's configuration assets: JSON under content/ (resource path
// "Config/..."), fields by name over the defaults of the C++ record, enumerations by member
// name. Bad or unknown fields are reported with the file and field to the world's
// resources and skipped; a missing asset leaves the defaults.
#include "game/data/types/GameConstant.h"
#include "game/data/types/SkillType.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
// The same text forms GameConfig uses.
template <>
struct EnumText<game::ResType> {
  static bool Parse(std::string_view t, game::ResType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::ResType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::LootObject> {
  static bool Parse(std::string_view t, game::LootObject& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::LootObject v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::RoleType> {
  static bool Parse(std::string_view t, game::RoleType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RoleType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::RoleClass> {
  static bool Parse(std::string_view t, game::RoleClass& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RoleClass v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::UserType> {
  static bool Parse(std::string_view t, game::UserType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::UserType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::SkillType> {
  static bool Parse(std::string_view t, game::SkillType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::SkillType v) { return game::EnumName(v); }
};
}  // namespace engine

namespace game {

class ConfigAssetLoader {
 public:
  // Reads `j` into `asset`; false when anything was reported.
  template <class T>
  static bool Read(const nlohmann::json& j, T& asset, engine::World& world, std::string_view file,
                   std::string_view rootName) {
    engine::LoadContext ctx(world);
    ctx.file = std::string(file);
    engine::FieldTraits<T>::Read(j, asset, ctx, std::string(rootName));
    return ctx.errorCount == 0;
  }

  // Loads the asset at `path` from the current world's resources into `asset`; false (with
  // an error in the log) when there is no world or no such asset.
  template <class T>
  static bool Load(T& asset, std::string_view path, std::string_view rootName) {
    engine::World* world = engine::World::Current();
    if (!world) {
      engine::Log::Error("{}: no world to load '{}' from; using the defaults", rootName, path);
      return false;
    }
    auto j = world->resources().LoadJson(path);
    if (!j) {
      engine::Log::Error("{}: '{}' could not be loaded; using the defaults", rootName, path);
      return false;
    }
    std::string file = world->resources().ResolveFile(path);
    return Read(*j, asset, *world, file.empty() ? path : std::string_view(file), rootName);
  }
};

}  // namespace game
