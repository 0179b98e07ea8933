/*
 * Answers the slime farm's questions about levels, eggs, prices and random drops from lists read
 * out of a config asset. Fields maps the JSON names to members, CheckFields reports repeated keys,
 * and Init builds three maps from a level to a row's position, which the keyed lookups depend on.
 * The two weighted draws share one pattern: sum the weights, take a random number, then walk the
 * rows until the running sum passes it.
 */
#include "game/data/config/MergeResCreateSO.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DateUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

engine::Random& Rng() {
  if (engine::World* w = engine::World::Current()) return w->random();
  static engine::Random fallback;  // only outside a running world (tools)
  return fallback;
}

// Stores positions, not pointers, so a copied asset's maps still refer to its own lists. emplace
// leaves an existing key alone, so of two rows with the same key the first is found; reordering a
// list afterwards requires indexing again.
template <class Row, class Key>
void Index(const std::vector<Row>& rows, Key key, std::map<int, size_t>& out) {
  out.clear();
  for (size_t i = 0; i < rows.size(); ++i) out.emplace(rows[i].*key, i);
}

// Only reports; the rows stay in the list. The rule matches Index: emplace returns the first row's
// entry on a clash, so the message can name both positions.
template <class Row, class Key>
void CheckUnique(const std::vector<Row>& rows, Key key, const char* list, const char* name, engine::LoadContext& ctx) {
  std::map<int, size_t> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto [it, added] = seen.emplace(rows[i].*key, i);
    if (!added)
      ctx.Error(std::string(list) + "[" + std::to_string(i) + "]." + name,
                std::to_string(rows[i].*key) + " is listed again (first at [" + std::to_string(it->second) +
                    "]); the first row holds");
  }
}

}  // namespace

void MergeResCreateSO::EggData::Fields(engine::FieldList<EggData>& f) {
  f.Field("eggLevel", &EggData::eggLevel).Field("bornTime", &EggData::bornTime);
}
void MergeResCreateSO::BornEggWeight::Fields(engine::FieldList<BornEggWeight>& f) {
  f.Field("eggLevel", &BornEggWeight::eggLevel).Field("weight", &BornEggWeight::weight);
}
void MergeResCreateSO::SlimeEggData::Fields(engine::FieldList<SlimeEggData>& f) {
  f.Field("topLevel", &SlimeEggData::topLevel).Field("bornEggWeightList", &SlimeEggData::bornEggWeightList);
}
void MergeResCreateSO::MergeResData::Fields(engine::FieldList<MergeResData>& f) {
  f.Field("slimeLevel", &MergeResData::slimeLevel)
      .Field("resType", &MergeResData::resType)
      .Field("weight", &MergeResData::weight)
      .Field("baseCount", &MergeResData::baseCount)
      .Field("buySlimePrice", &MergeResData::buySlimePrice);
}
void MergeResCreateSO::MergeBuildingUpgrade::Fields(engine::FieldList<MergeBuildingUpgrade>& f) {
  f.Field("buildLevel", &MergeBuildingUpgrade::buildLevel)
      .Field("buildSkinNo", &MergeBuildingUpgrade::buildSkinNo)
      .Field("needMergeLevel", &MergeBuildingUpgrade::needMergeLevel)
      .Field("needCard", &MergeBuildingUpgrade::needCard)
      .Field("maxSlimeLevel", &MergeBuildingUpgrade::maxSlimeLevel);
}
void MergeResCreateSO::Fields(engine::FieldList<MergeResCreateSO>& f) {
  f.Field("EggDatas", &MergeResCreateSO::EggDatas)
      .Field("SlimeEggDatas", &MergeResCreateSO::SlimeEggDatas)
      .Field("mergeResList", &MergeResCreateSO::mergeResList)
      .Field("createIntervalTimeRange", &MergeResCreateSO::createIntervalTimeRange)
      .Field("offLineCreateIntervalTimeRange", &MergeResCreateSO::offLineCreateIntervalTimeRange)
      .Field("StartMergeLevel", &MergeResCreateSO::StartMergeLevel)
      .Field("MaxSlimeLevel", &MergeResCreateSO::MaxSlimeLevel)
      .Field("FastHatchCardPrice", &MergeResCreateSO::FastHatchCardPrice)
      .Field("MergeBuildingUpgrades", &MergeResCreateSO::MergeBuildingUpgrades);
}

template class ConfigAsset<MergeResCreateSO>;

void MergeResCreateSO::CheckFields(engine::LoadContext& ctx) {
  CheckUnique(mergeResList, &MergeResData::slimeLevel, "mergeResList", "slimeLevel", ctx);
  CheckUnique(SlimeEggDatas, &SlimeEggData::topLevel, "SlimeEggDatas", "topLevel", ctx);
  CheckUnique(MergeBuildingUpgrades, &MergeBuildingUpgrade::buildLevel, "MergeBuildingUpgrades", "buildLevel", ctx);
}

// Must run after the lists are filled and before any keyed lookup; until then every level appears
// to have no row.
void MergeResCreateSO::InitData() {
  Index(mergeResList, &MergeResData::slimeLevel, mergeResDict_);
  Index(SlimeEggDatas, &SlimeEggData::topLevel, slimeEggDict_);
  Index(MergeBuildingUpgrades, &MergeBuildingUpgrade::buildLevel, buildingDict_);
}

const MergeResCreateSO::MergeResData* MergeResCreateSO::GetMergeResData(int slimeLevel) const {
  auto it = mergeResDict_.find(slimeLevel);
  if (it != mergeResDict_.end()) return &mergeResList[it->second];
  engine::Log::Error("MergeResCreateSO: no mergeResList row for slime level {}", slimeLevel);
  return nullptr;
}

const MergeResCreateSO::SlimeEggData* MergeResCreateSO::GetSlimeEggData(int topLevel) const {
  auto it = slimeEggDict_.find(topLevel);
  return it == slimeEggDict_.end() ? nullptr : &SlimeEggDatas[it->second];
}

float MergeResCreateSO::GetNextWaitTime() const {
  return Rng().Range(createIntervalTimeRange.x, createIntervalTimeRange.y);
}

float MergeResCreateSO::GetNextOfflineWaitTime() const {
  return Rng().Range(offLineCreateIntervalTimeRange.x, offLineCreateIntervalTimeRange.y);
}

bool MergeResCreateSO::CheckRandomCreate(int slimeLevel) const {
  const MergeResData* row = GetMergeResData(slimeLevel);
  if (!row) return false;
  return Rng().Range(0, 100) <= row->weight;
}

// A level listed twice counts twice, one weight per slime. A level without a row is logged and
// adds nothing.
int64_t MergeResCreateSO::SumWeight(const std::vector<int>& levels) const {
  int64_t sum = 0;
  for (int level : levels)
    if (const MergeResData* row = GetMergeResData(level)) sum += row->weight;
  return sum;
}

int MergeResCreateSO::DrawRandomShitLevel(const std::vector<int>& levels) const {
  // 64-bit sums: a huge farm of heavy rows must not wrap into a negative range.
  const int64_t sum = SumWeight(levels);
  // Below 100 the extra 100 leaves room for no drop. Weights 30 and 20 give a span of 150: r 0..29
  // picks the first, 30..49 the second, and 50..149 returns 0. Weights 80 and 40 give 120, so one
  // of the two is always picked.
  const int64_t span = sum >= 100 ? sum : sum + 100;
  // Range takes int bounds here, so the 64-bit span is capped before the cast, which could
  // otherwise turn negative.
  const int64_t r = Rng().Range(0, static_cast<int>(std::min<int64_t>(span, INT32_MAX)));
  int64_t running = 0;
  for (int level : levels) {
    const MergeResData* row = GetMergeResData(level);
    // Skips the same levels SumWeight left out, so the running sum ends at the same total.
    if (!row) continue;
    running += row->weight;
    if (running > r) return row->slimeLevel;
  }
  return 0;
}

int64_t MergeResCreateSO::GetBornDateTime(int eggLevel) const {
  const int64_t now = DateUtils::GetDateTimeNowCheckCheat();
  // The first matching row counts; EggDatas has neither a map nor a duplicate check. The halving
  // is done in int, so 45 becomes 22 seconds, and the cast then widens it so that the ticks are
  // computed in 64 bits.
  for (const EggData& e : EggDatas)
    if (e.eggLevel == eggLevel) return now + static_cast<int64_t>(e.bornTime / 2) * engine::DateTime::kTicksPerSecond;
  return now;
}

int MergeResCreateSO::GetRandomEggByTopLevel(int topLevel) const {
  const SlimeEggData* row = GetSlimeEggData(topLevel);
  if (!row) return 0;
  int64_t total = 0;
  for (const BornEggWeight& w : row->bornEggWeightList) total += w.weight;
  // Range is called only with a positive total. When the weights are all 0, r is 0 and no running
  // sum exceeds it, so the function ends at 0. Weights 3 and 1 give r 0..3: 0..2 takes the first
  // egg, 3 the second.
  const int64_t r = total > 0 ? Rng().Range(0, static_cast<int>(std::min<int64_t>(total, INT32_MAX))) : 0;
  int64_t running = 0;
  for (const BornEggWeight& w : row->bornEggWeightList) {
    running += w.weight;
    if (running > r) return w.eggLevel;
  }
  return 0;
}

MergeResCreateSO::MergeBuildingUpgrade MergeResCreateSO::GetBuildingLevelData(int buildingLevel) const {
  auto it = buildingDict_.find(buildingLevel);
  return it == buildingDict_.end() ? MergeBuildingUpgrade{} : MergeBuildingUpgrades[it->second];
}

MergeResCreateSO::MergeBuildingUpgrade MergeResCreateSO::GetCurrentBuildingLevelData() const {
  return GetBuildingLevelData(GameData::Instance().GetMergeBuildingLevel());
}

// Past the last level there is no row, so the result has buildLevel 0, which tells the caller that
// no upgrade follows.
MergeResCreateSO::MergeBuildingUpgrade MergeResCreateSO::GetNextBuildingLevelData() const {
  return GetBuildingLevelData(GameData::Instance().GetMergeBuildingLevel() + 1);
}

int MergeResCreateSO::GetSlimePrice(int slimeLevel) const {
  const MergeResData* row = GetMergeResData(slimeLevel);
  return row ? row->buySlimePrice : 0;
}

int MergeResCreateSO::GetMaxSlimeBuyLevel(int buildingLevel) const {
  return GetBuildingLevelData(buildingLevel).maxSlimeLevel;
}

}  // namespace game
