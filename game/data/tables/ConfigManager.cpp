/*
 * Loads the game's text tables from the current world's resources and hands each template class
 * its text. Initialize does this in one pass and a static flag makes later calls return at once,
 * so a world must be current before the first call. Reset lowers the flag and empties the tables,
 * which lets the next Initialize load them again. A table added to one of the two lists belongs in
 * the other as well.
 */
#include "game/data/tables/ConfigManager.h"

#include "game/data/tables/CleanStageTemplate.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/data/tables/EnemyExpTemplate.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/data/tables/IapResTemplate.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/data/tables/PlayerLevelUpTemplate.h"
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/data/tables/ShopTemplate.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/SoundTemplate.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/data/tables/TemplateLanguage.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace game {

std::string_view ConfigManager::StringTableName(std::string_view language) {
  // The match is exact and case-sensitive: "Chinese" or an empty name gets the default table.
  return language == "chinese" ? "StringTemplate_Chinese" : "StringTemplate";
}

std::string ConfigManager::GetConfigText(std::string_view name) {
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Log::Error("ConfigManager: no world to load the table '{}' from", name);
    return {};
  }
  // For "StageTemplate" the path is "Tables/StageTemplate", with no file extension.
  std::string path = std::string(kTableFolder) + std::string(name);
  const std::string* text = world->resources().LoadText(path);  // logs a missing asset once
  // Returns a copy, so the caller's text does not depend on how long the resource stays loaded.
  return text ? *text : std::string();
}

void ConfigManager::Initialize() {
  if (sInitialized) return;
  // Set before the loads, so a call that comes back here while they run returns instead of
  // starting over. It also means a table whose asset was missing stays empty until Reset.
  sInitialized = true;
  std::string language = TemplateLanguage::Get();
  // The converted name is used only to pick the string table. The language is read once, so a
  // later change has no effect on the strings until Reset and a new Initialize.
  if (onLanguageConvert) language = onLanguageConvert(language);
  CleanStageTemplate::SetSerializeCsv(GetConfigText("CleanStageTemplate"));
  CrazyStageOutTemplate::SetSerializeCsv(GetConfigText("CrazyStageOutTemplate"));
  CrazyStageSimulateTemplate::SetSerializeCsv(GetConfigText("CrazyStageSimulateTemplate"));
  CrazyStageTemplate::SetSerializeCsv(GetConfigText("CrazyStageTemplate"));
  EnemyExpTemplate::SetSerializeCsv(GetConfigText("EnemyExpTemplate"));
  GameUnlockTemplate::SetSerializeCsv(GetConfigText("GameUnlockTemplate"));
  IapResTemplate::SetSerializeCsv(GetConfigText("IapResTemplate"));
  MainEnemyUpgradeTemplate::SetSerializeCsv(GetConfigText("MainEnemyUpgradeTemplate"));
  PlayerLevelUpTemplate::SetSerializeCsv(GetConfigText("PlayerLevelUpTemplate"));
  PlayerPropTemplate::SetSerializeCsv(GetConfigText("PlayerPropTemplate"));
  RaceStageTemplate::SetSerializeCsv(GetConfigText("RaceStageTemplate"));
  ShopTemplate::SetSerializeCsv(GetConfigText("ShopTemplate"));
  SlimeLevelTemplate::SetSerializeCsv(GetConfigText("SlimeLevelTemplate"));
  SoundTemplate::SetSerializeCsv(GetConfigText("SoundTemplate"));
  StageTemplate::SetSerializeCsv(GetConfigText("StageTemplate"));
  StringTemplate::SetSerializeCsv(GetConfigText(StringTableName(language)));
  SurviveTemplate::SetSerializeCsv(GetConfigText("SurviveTemplate"));
}

void ConfigManager::Reset() {
  sInitialized = false;
  // The pointer argument only carries the type T, since a plain lambda call has no other simple
  // way to name it; it is null and never dereferenced.
  auto reset = []<class T>(T*) {
    T::SetSerializeCsv({});
    // Rows are cleared as well as the text, so that none from the earlier load remain. The
    // installed onLanguageConvert is left in place and applies to the next load too.
    T::msData.clear();
  };
  reset(static_cast<CleanStageTemplate*>(nullptr));
  reset(static_cast<CrazyStageOutTemplate*>(nullptr));
  reset(static_cast<CrazyStageSimulateTemplate*>(nullptr));
  reset(static_cast<CrazyStageTemplate*>(nullptr));
  reset(static_cast<EnemyExpTemplate*>(nullptr));
  reset(static_cast<GameUnlockTemplate*>(nullptr));
  reset(static_cast<IapResTemplate*>(nullptr));
  reset(static_cast<MainEnemyUpgradeTemplate*>(nullptr));
  reset(static_cast<PlayerLevelUpTemplate*>(nullptr));
  reset(static_cast<PlayerPropTemplate*>(nullptr));
  reset(static_cast<RaceStageTemplate*>(nullptr));
  reset(static_cast<ShopTemplate*>(nullptr));
  reset(static_cast<SlimeLevelTemplate*>(nullptr));
  reset(static_cast<SoundTemplate*>(nullptr));
  reset(static_cast<StageTemplate*>(nullptr));
  reset(static_cast<StringTemplate*>(nullptr));
  reset(static_cast<SurviveTemplate*>(nullptr));
}

}  // namespace game
