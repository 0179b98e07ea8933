/*
 * Turns a record into compact JSON and back, and stores that text under the record's own key.
 * Subclasses supply the fields through WriteFields and ReadFields, while the base handles DataKey
 * and its place in the object. Both public save methods meet in Save, which sets the string and
 * then flushes the store.
 */
#include "game/data/save/GameDataBase.h"

#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"

namespace game {

std::string GameDataBase::ToJson(JsonFlavour flavour) const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (flavour == JsonFlavour::Plain) out["DataKey"] = DataKey;
  WriteFields(out, flavour);
  if (flavour == JsonFlavour::Dict) out["DataKey"] = DataKey;
  // Replace, not throw, on text that is not UTF-8: a record must always be writable.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameDataBase::FromJson(std::string_view text, JsonFlavour flavour) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // A null or absent DataKey keeps the current key; another type, such as a number, rejects the
  // text before ReadFields has touched a field.
  if (auto it = j.find("DataKey"); it != j.end()) {
    if (it->is_string()) DataKey = it->get<std::string>();
    else if (!it->is_null()) return false;
  }
  return ReadFields(j, flavour);
}

void GameDataBase::SaveData() { Save(JsonFlavour::Plain); }

void GameDataBase::SaveDataWithDict() { Save(JsonFlavour::Dict); }

void GameDataBase::Save(JsonFlavour flavour) {
  if (DataKey.empty()) {
    engine::Log::Warn("SaveData Parameter Error empty id");
    return;
  }
  engine::Prefs::SetString(DataKey, ToJson(flavour));
  engine::Prefs::Save();
}

}  // namespace game
