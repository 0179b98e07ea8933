#pragma once
// Reading the game's configuration assets: JSON under content/ (resource path
// "Config/..."), fields by name over the defaults of the C++ record, enumerations by member
// name. Bad or unknown fields are reported with the file and field to the world's
// resources and skipped; a missing asset leaves the defaults.
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/SkillType.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class ConfigAssetLoader {
 public:
  // Reads `j` into `asset`, then lets `check(ctx)` report what the fields alone cannot show;
  // false when anything was reported.
  template <class T, class Check>
  static bool Read(const nlohmann::json& j, T& asset, engine::World& world, std::string_view file,
                   std::string_view rootName, Check&& check) {
    engine::LoadContext ctx(world);
    ctx.file = std::string(file);
    engine::FieldTraits<T>::Read(j, asset, ctx, std::string(rootName));
    check(ctx);
    return ctx.errorCount == 0;
  }
  template <class T>
  static bool Read(const nlohmann::json& j, T& asset, engine::World& world, std::string_view file,
                   std::string_view rootName) {
    return Read(j, asset, world, file, rootName, [](engine::LoadContext&) {});
  }

  // Loads the asset at `path` from the current world's resources into `asset`; false (with
  // an error in the log) when there is no world or no such asset.
  template <class T, class Check>
  static bool Load(T& asset, std::string_view path, std::string_view rootName, Check&& check) {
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
    return Read(*j, asset, *world, file.empty() ? path : std::string_view(file), rootName, check);
  }
  template <class T>
  static bool Load(T& asset, std::string_view path, std::string_view rootName) {
    return Load(asset, path, rootName, [](engine::LoadContext&) {});
  }
};

// ConfigAsset's members; each asset's own source instantiates them after its enumeration
// texts, so that no other file reads the asset without them.

template <class T>
std::unique_ptr<T>& ConfigAsset<T>::Shared() {
  static std::unique_ptr<T> instance;
  return instance;
}

template <class T>
T& ConfigAsset<T>::Instance() {
  std::unique_ptr<T>& shared = Shared();
  if (!shared) {
    shared = std::make_unique<T>();
    T& asset = *shared;
    ConfigAssetLoader::Load(asset, T::kResourcePath, T::kAssetName,
                            [&asset](engine::LoadContext& ctx) { asset.CheckFields(ctx); });
    asset.Init();
  }
  return *shared;
}

template <class T>
void ConfigAsset<T>::ResetInstance() {
  Shared().reset();
}

template <class T>
bool ConfigAsset<T>::Load(const nlohmann::json& j, engine::World& world, std::string_view file) {
  T& self = static_cast<T&>(*this);
  bool ok = ConfigAssetLoader::Read(j, self, world, file, T::kAssetName,
                                    [&self](engine::LoadContext& ctx) { self.CheckFields(ctx); });
  self.Init();
  return ok;
}

}  // namespace game
