#include "game/data/save/DataManager.h"

#include "engine/core/Log.h"

namespace game {

bool DataManager::Read(GameDataBase& record, const std::string& key, const std::string& text, JsonFlavour flavour) {
  if (record.FromJson(text, flavour)) {
    // A text without its key would stop every later save; it belongs to the key it came from.
    if (record.DataKey.empty()) record.DataKey = key;
    return true;
  }
  std::string aside = key + std::string(kCorruptSuffix);
  engine::Prefs::SetString(aside, text);
  engine::Log::Error("record '{}' could not be read; its text is kept under '{}' and an empty record replaces it", key,
                     aside);
  return false;
}

}  // namespace game
