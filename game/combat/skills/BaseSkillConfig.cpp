/*
 * Finds, parses and caches the configuration of a skill type. The "kind" text in the JSON selects
 * the C++ class to build, and callers get a read-only pointer that the cache continues to own.
 * Failed attempts are cached as well, as null entries.
 */
#include "game/combat/skills/BaseSkillConfig.h"

#include "game/combat/skills/SkillShieldConfig.h"
#include "game/combat/skills/SkillSlotConfig.h"
#include "game/combat/skills/SkillWingConfig.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/framework/core/WorldStatics.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <map>
#include <memory>

namespace game {

namespace {

struct SkillConfigCache {
  std::map<SkillType, std::unique_ptr<BaseSkillConfig>> loaded;  // null: tried, unusable
};

// The object starts with the defaults of T before the JSON is read into it. Handing it back as a
// base pointer keeps the real class, so a later dynamic_cast can still tell the kinds apart.
template <class T>
std::unique_ptr<BaseSkillConfig> Read(const nlohmann::json& j, engine::World& world, const std::string& file) {
  auto config = std::make_unique<T>();
  ConfigAssetLoader::Read(j, *config, world, file, "BaseSkillConfig");
  return config;
}

}  // namespace

std::string BaseSkillConfig::PathOf(SkillType type) { return std::string(kFolder) + EnumName(type); }

const BaseSkillConfig* BaseSkillConfig::Load(SkillType type) {
  engine::World* world = engine::World::Current();
  // Having no current world is not remembered as a failure, so a later call can still load the
  // asset.
  if (!world) return nullptr;
  auto& cache = WorldStatics::For<SkillConfigCache>(*world).loaded;
  if (auto it = cache.find(type); it != cache.end()) return it->second.get();

  // The entry is created before anything can fail. Each early return below therefore leaves a null
  // behind, and the next call finds it and neither reads the file nor logs again.
  std::unique_ptr<BaseSkillConfig>& slot = cache[type];
  const std::string path = PathOf(type);
  auto j = world->resources().LoadJson(path);
  if (!j || !j->is_object()) {
    engine::Log::Error("BaseSkillConfig: '{}' could not be loaded", path);
    return nullptr;
  }
  std::string file = world->resources().ResolveFile(path);
  if (file.empty()) file = path;
  // A missing "kind" reads as empty text, matches no class and is reported like an unknown one.
  const std::string kind = j->value("kind", std::string());
  if (kind == "BaseSkillConfig") slot = Read<BaseSkillConfig>(*j, *world, file);
  else if (kind == "SkillShieldConfig") slot = Read<SkillShieldConfig>(*j, *world, file);
  else if (kind == "SkillWingConfig") slot = Read<SkillWingConfig>(*j, *world, file);
  else if (kind == "SkillSlotConfig") slot = Read<SkillSlotConfig>(*j, *world, file);
  else world->resources().ReportError(file + ": kind: \"" + kind + "\" is no skill configuration kind");
  // A type mismatch is only reported: the configuration stays cached under the requested type and
  // is returned.
  if (slot && slot->skillType != type)
    world->resources().ReportError(file + ": skillType: " + EnumName(slot->skillType) + " in the asset of " + EnumName(type));
  return slot.get();
}

}  // namespace game
