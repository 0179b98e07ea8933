// libFuzzer target for what reads outside text: the text-table reader (the whole parse of a
// table, its list lookups and the lenient numbers) and the JSON record reader in both
// flavours, through DataManager as the game loads a stored record.
#include "game/data/tables/ConfigManager.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/MergeGameData.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/TableReader.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace game;

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void Numbers(std::string_view text) {
  int i = 0;
  if (TableReader::TryParseInt(text, i)) {
    int back = 1;
    Require(TableReader::TryParseInt(std::to_string(i), back) && back == i);
  }
  float f = 0;
  TableReader::TryParseFloat(text, f);
  bool b = false;
  TableReader::TryParseBool(text, b);
}

void Tables(const std::string& text) {
  StringTemplate::SetSerializeCsv(text);
  StageTemplate::SetSerializeCsv(text);
  const auto& stages = StageTemplate::Dic();
  for (const StageTemplate& s : stages) {
    Require(StageTemplate::Tem(s.key) == &s);
    Require(s.chapterNameList.empty() ? s.chapterName == nullptr : s.chapterName == s.chapterNameList.front());
  }
  if (!stages.empty()) StageTemplate::Lis(stages[0].key);
  for (std::string_view row : TableReader::SplitRows(text))
    for (std::string_view col : TableReader::SplitColumns(row)) Numbers(col);
}

void Records(engine::PrefsStore& store, const std::string& text) {
  for (JsonFlavour flavour : {JsonFlavour::Plain, JsonFlavour::Dict}) {
    store.DeleteAll();
    store.SetString("MergeGameData", text);
    MergeGameData d = flavour == JsonFlavour::Plain ? DataManager::LoadData<MergeGameData>("MergeGameData")
                                                    : DataManager::LoadDataWithDict<MergeGameData>("MergeGameData");
    Require(!d.DataKey.empty());
    // Whatever was read is written so that both flavours read it back the same.
    std::string written = d.ToJson(flavour);
    for (JsonFlavour reader : {JsonFlavour::Plain, JsonFlavour::Dict}) {
      MergeGameData again;
      Require(again.FromJson(written, reader));
      Require(again.ToJson(flavour) == written);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::PrefsStore* store = [] {
    engine::Log::SetEnabled(false);
    ConfigManager::Initialize();  // no world: every table starts empty, the input fills two
    auto* s = engine::PrefsStore::InMemory().release();
    engine::Prefs::SetStore(s);
    return s;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  Tables(text);
  Records(*store, text);
  return 0;
}
