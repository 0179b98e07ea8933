/*
 * Keeps the farm's three lists and converts them to and from the record's JSON. The nest methods
 * change the egg list and save at once, whereas code that edits the level lists directly must save
 * for itself. Reading checks each value's type and range before taking it, and fills the lists in
 * place, so a failed read can leave some already changed.
 */
#include "game/data/save/MergeGameData.h"

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace game {
namespace {

// Unsigned values are tested on their own because a huge one would wrap when read as int64_t:
// 18446744073709551615 would become -1 and pass. Numbers with a fraction part, even 3.0, are
// refused.
bool IsInt32(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

bool ReadInts(const nlohmann::json& in, const char* name, std::vector<int>& out) {
  auto it = in.find(name);
  if (it == in.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  // Reached only for a real array, so an absent or null member keeps the old list while [] empties
  // it.
  out.clear();
  for (const auto& v : *it) {
    if (!IsInt32(v)) return false;
    out.push_back(v.get<int>());
  }
  return true;
}

bool ReadInt(const nlohmann::json& o, const char* name, int& out) {
  auto it = o.find(name);
  if (it == o.end()) return true;
  // Null is refused here, unlike in ReadInts; only an absent member keeps the default.
  if (!IsInt32(*it)) return false;
  out = it->get<int>();
  return true;
}

}  // namespace

bool MergeGameData::CanPair() const {
  std::unordered_set<int> seen;
  for (int level : slimeLevelList)
    if (!seen.insert(level).second) return true;
  return false;
}

void MergeGameData::AddNestData(const HatchingEggData& data) {
  hatchingEggDatas.push_back(data);
  SaveDataWithDict();
}

void MergeGameData::RemoveNestData(int nestNo) {
  auto it = std::find_if(hatchingEggDatas.begin(), hatchingEggDatas.end(),
                         [nestNo](const HatchingEggData& e) { return e.nestNo == nestNo; });
  if (it != hatchingEggDatas.end()) hatchingEggDatas.erase(it);
  SaveDataWithDict();
}

void MergeGameData::ReplaceNestData(const HatchingEggData& data) {
  // The new egg goes to the end of the list, whatever place the old one had. Each call saves, so
  // the record is written twice, first without the egg.
  RemoveNestData(data.nestNo);
  AddNestData(data);
}

void MergeGameData::WriteFields(nlohmann::ordered_json& out, JsonFlavour) const {
  out["slimeLevelList"] = slimeLevelList;
  out["shitLevelList"] = shitLevelList;
  auto eggs = nlohmann::ordered_json::array();
  for (const HatchingEggData& e : hatchingEggDatas)
    eggs.push_back({{"nestNo", e.nestNo}, {"eggLevel", e.eggLevel}, {"bornDateTime", engine::DateTime::FormatStamp(e.bornDateTime)}});
  out["hatchingEggDatas"] = std::move(eggs);
}

bool MergeGameData::ReadFields(const nlohmann::json& in, JsonFlavour) {
  if (!ReadInts(in, "slimeLevelList", slimeLevelList) || !ReadInts(in, "shitLevelList", shitLevelList)) return false;
  auto it = in.find("hatchingEggDatas");
  if (it == in.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  hatchingEggDatas.clear();
  for (const auto& o : *it) {
    if (!o.is_object()) return false;
    HatchingEggData e;
    if (!ReadInt(o, "nestNo", e.nestNo) || !ReadInt(o, "eggLevel", e.eggLevel)) return false;
    // An absent date keeps the minimum date from the initializer without a log line; a null, a
    // number or unparsable text is logged below.
    if (auto d = o.find("bornDateTime"); d != o.end()) {
      // One unreadable date must not cost the whole farm: that egg hatches at once.
      std::optional<int64_t> t;
      if (d->is_string()) t = engine::DateTime::ParseStamp(d->get_ref<const std::string&>());
      if (t) {
        e.bornDateTime = *t;
      } else {
        engine::Log::Error("{}: egg in nest {} has no readable hatch time ({}); it hatches at once", DataKey, e.nestNo,
                           d->dump());
        e.bornDateTime = engine::DateTime::kMinTicks;
      }
    }
    hatchingEggDatas.push_back(e);
  }
  return true;
}

}  // namespace game
