// libFuzzer target for what reads outside text: the text-table reader (the whole parse of a
// table, its list lookups and the lenient numbers), the JSON record reader in both
// flavours, through DataManager as the game loads a stored record, and the JSON content
// readers: a resource's parse, the prefab builder (the tree built, held inactive), the
// animator controller, the configuration assets, and the desktop's "platform.json".
#include "game/data/tables/ConfigManager.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/MergeGameData.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/TableReader.h"

#include "game/data/config/GameConfig.h"
#include "game/data/config/PropConfig.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/props/PropCollect.h"
#include "game/framework/bridge/DesktopPlatformBackend.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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

template <class T>
void Asset(const nlohmann::json& j, engine::World& world) {
  T asset;
  asset.Load(j, world, "fuzz.json");
}

void Content(engine::World& world, const std::string& text) {
  engine::Resources& r = world.resources();
  r.AddText("Fuzz/Input", text);
  engine::World::InstantiateOptions inactive;
  inactive.active = false;
  if (engine::SceneObject* o = world.Instantiate("Fuzz/Input", inactive)) world.DestroyImmediate(o);
  if (auto j = r.LoadJson("Fuzz/Input")) {
    std::vector<std::string> errors;
    engine::AnimatorController::Parse(*j, "fuzz.json", errors);
    Asset<GameConfig>(*j, world);
    Asset<PropConfig>(*j, world);
    Asset<PropCollect>(*j, world);
    Asset<RoleClassSO>(*j, world);
    Asset<RoleTypeSO>(*j, world);
    Asset<SmallWeaponSO>(*j, world);
  }
  r.ClearErrors();
  DesktopPlatformBackend::ReadSettings(text, "platform.json");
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
  static engine::World* world = [] {
    engine::WorldOptions o;
    o.contentDir = "/nonexistent-fuzz-content";
    return new engine::World(o);
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  Tables(text);
  Records(*store, text);
  Content(*world, text);
  return 0;
}
