#pragma once
// Loads JSON records by key. An absent or empty key gets a new empty record, saved at once.
// A stored text that is not a record is never overwritten silently: it is kept under the
// key + "_corrupt", the error is logged, and the load goes on with an empty record.
#include "game/data/save/GameDataBase.h"
#include "engine/prefs/PrefsStore.h"

#include <string>
#include <type_traits>

namespace game {

class DataManager {
 public:
  static constexpr std::string_view kCorruptSuffix = "_corrupt";

  template <class T>
  static T LoadData(const std::string& key) {
    return Load<T>(key, JsonFlavour::Plain);
  }
  template <class T>
  static T LoadDataWithDict(const std::string& key) {
    return Load<T>(key, JsonFlavour::Dict);
  }

 private:
  // Whether `text` read into `record`; on false the text has been kept aside.
  static bool Read(GameDataBase& record, const std::string& key, const std::string& text, JsonFlavour flavour);

  template <class T>
  static T Load(const std::string& key, JsonFlavour flavour) {
    static_assert(std::is_base_of_v<GameDataBase, T>, "records derive from GameDataBase");
    std::string text = engine::Prefs::GetString(key, "");
    if (!text.empty()) {
      T record;
      if (Read(record, key, text, flavour)) return record;
    }
    T fresh;
    fresh.DataKey = key;
    if (flavour == JsonFlavour::Plain) fresh.SaveData();
    else fresh.SaveDataWithDict();
    return fresh;
  }
};

}  // namespace game
