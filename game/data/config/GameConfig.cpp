/*
 * Reads the game-wide settings and answers questions about them: weighted drops, daily time
 * windows, tower unlock levels and the repair time text. After each read, CheckFields drops
 * unreadable windows and then Init clears the cached weight totals. The first draw from a list
 * sums its weights and keeps the total, so code that changes a list later must call Init again.
 * Draws use the caller's random source or the current world's.
 */
#include "game/data/config/GameConfig.h"

#include "game/data/config/ConfigAssetLoader.h"  // enumerations in assets are written by member name

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"

#include <charconv>
#include <fmt/format.h>


namespace game {
namespace {

// Picks an entry with a chance proportional to its weight. With weights 10, 30 and 60 the total is
// 100, and a roll of 25 passes the first sum, 10, and stops at the second, 40. A zero weight never
// wins, since it does not raise the sum.
template <class Entry>
Entry Draw(const std::vector<Entry>& list, int& total, engine::Random& random) {
  // -1 means not summed yet; 0 would not do, as it is the real total of an empty list.
  if (total == -1) {
    total = 0;
    for (const Entry& e : list) total += e.weight;
  }
  int roll = total > 0 ? random.Range(0, total) : 0;
  int sum = 0;
  for (const Entry& e : list) {
    sum += e.weight;
    if (roll < sum) return e;
  }
  // Reached when the list is empty or all weights are zero.
  return Entry{};
}

engine::Random* CurrentRandom() {
  engine::World* w = engine::World::Current();
  if (!w) engine::Log::Error("GameConfig: no world to draw from");
  return w ? &w->random() : nullptr;
}

}  // namespace

// --- records ---------------------------------------------------------------------------

void GameConfig::ResDropRatio::Fields(engine::FieldList<ResDropRatio>& f) {
  f.Field("resType", &ResDropRatio::resType).Field("ratio", &ResDropRatio::ratio);
}

// Grows linearly from baseCount at level 1 and drops the fraction: base 5 with addRatio 0.1 at
// level 2 is 5.5, so 5.
int GameConfig::ResDropWeight::DropCount(int rewardLevel) const {
  return static_cast<int>(static_cast<float>(baseCount) + addRatio * static_cast<float>(baseCount * (rewardLevel - 1)));
}

void GameConfig::ResDropWeight::Fields(engine::FieldList<ResDropWeight>& f) {
  f.Field("lootObject", &ResDropWeight::lootObject)
      .Field("baseCount", &ResDropWeight::baseCount)
      .Field("weight", &ResDropWeight::weight)
      .Field("addRatio", &ResDropWeight::addRatio);
}

void GameConfig::ItemDropWeight::Fields(engine::FieldList<ItemDropWeight>& f) {
  f.Field("lootObject", &ItemDropWeight::lootObject).Field("weight", &ItemDropWeight::weight);
}

// The same growth by chapter: base 4 with addRatio 0.25 in chapter 4 is 4 + 0.25 * 12 = 7.
int GameConfig::LootRes::DropCount(int chapter) const {
  return static_cast<int>(static_cast<float>(baseCount) + addRatio * static_cast<float>((chapter - 1) * baseCount));
}

void GameConfig::LootRes::Fields(engine::FieldList<LootRes>& f) {
  f.Field("lootObject", &LootRes::lootObject).Field("baseCount", &LootRes::baseCount).Field("addRatio", &LootRes::addRatio);
}

void GameConfig::RewardDropBase::Fields(engine::FieldList<RewardDropBase>& f) {
  f.Field("chestName", &RewardDropBase::chestName).Field("resList", &RewardDropBase::resList);
}

// --- TimeRange -------------------------------------------------------------------------

bool GameConfig::TimeRange::TryParseTimeString(std::string_view text, TimeOfDay& out) {
  // Takes "8:5" as well as "08:05". On failure out is left as it was.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  auto part = [](std::string_view p, int max, int& v) {
    auto r = std::from_chars(p.data(), p.data() + p.size(), v);
    // The whole part must be consumed, so "8:30:00" fails on its second colon; v >= 0 is needed
    // because from_chars accepts a minus sign.
    return !p.empty() && r.ec == std::errc() && r.ptr == p.data() + p.size() && v >= 0 && v <= max;
  };
  int h = 0, m = 0;
  if (!part(text.substr(0, colon), 23, h) || !part(text.substr(colon + 1), 59, m)) return false;
  out = std::chrono::hours{h} + std::chrono::minutes{m};
  return true;
}

// Text that cannot be read is logged and counts as midnight.
GameConfig::TimeRange::TimeOfDay GameConfig::TimeRange::ParseTimeString(std::string_view text) {
  TimeOfDay t{0};
  if (!TryParseTimeString(text, t)) engine::Log::Error("GameConfig: time of day '{}' is not H:m", text);
  return t;
}

int GameConfig::TimeRange::IsTimeInRange(TimeOfDay t) const {
  return IsTimeInRange(t, ParseTimeString(startTime), ParseTimeString(endTime));
}

// Returns 0 inside the window, both ends included, 1 before it and -1 after it. For 08:00 to
// 10:00, 07:00 gives 1, 10:00 gives 0 and 11:00 gives -1. A start later than the end is logged and
// answered with 0.
int GameConfig::TimeRange::IsTimeInRange(TimeOfDay t, TimeOfDay start, TimeOfDay end) {
  if (start > end) {
    engine::Log::Error("时间区间配置错误start大于end");
    return 0;
  }
  if (start <= t && t <= end) return 0;
  // t is already known to be outside the window, so being past the start means being past the end.
  if (t > start) return -1;
  return 1;
}

// Takes ticks and returns true when inside, whereas the TimeOfDay overloads return 0 for inside;
// the argument's type decides which meaning the caller gets. The window is laid on d's own date,
// so only its time of day matters.
bool GameConfig::TimeRange::IsTimeInRange(int64_t d) const {
  return CombineDateTime(d, startTime) <= d && d <= CombineDateTime(d, endTime);
}

// Puts the time of day on d's date. The count is in seconds, so "01:30" adds 5400 times the ticks
// per second.
int64_t GameConfig::TimeRange::CombineDateTime(int64_t d, std::string_view text) {
  return engine::DateTime::Date(d) + ParseTimeString(text).count() * engine::DateTime::kTicksPerSecond;
}

// Here the window lies on the device's current local date, so a d from yesterday is before it (1)
// and one from tomorrow is after it (-1).
int GameConfig::TimeRange::IsDateTimeInRange(int64_t d) const {
  return IsDateTimeInRange(d, engine::Device::Current().LocalNowTicks());
}

int GameConfig::TimeRange::IsDateTimeInRange(int64_t d, int64_t today) const {
  int64_t start = CombineDateTime(today, startTime);
  int64_t end = CombineDateTime(today, endTime);
  // Testing against both ends makes the answer the same whichever of the two is the earlier.
  if (d > end && d > start) return -1;
  if (d < start && d < end) return 1;
  return 0;
}

void GameConfig::TimeRange::Fields(engine::FieldList<TimeRange>& f) {
  f.Field("startTime", &TimeRange::startTime).Field("endTime", &TimeRange::endTime);
}

// --- GameConfig ------------------------------------------------------------------------

void GameConfig::Fields(engine::FieldList<GameConfig>& f) {
  f.Field("maxLevel", &GameConfig::maxLevel)
      .Field("isReleaseAttack", &GameConfig::isReleaseAttack)
      .Field("startDiamond", &GameConfig::startDiamond)
      .Field("mergeAddSlimePrice", &GameConfig::mergeAddSlimePrice)
      .Field("leavingWarningTipColor", &GameConfig::leavingWarningTipColor)
      .Field("enemyHurtColor", &GameConfig::enemyHurtColor)
      .Field("enemyHurtTime", &GameConfig::enemyHurtTime)
      .Field("playerHurtColor", &GameConfig::playerHurtColor)
      .Field("playerHurtTime", &GameConfig::playerHurtTime)
      .Field("enemyDeadForceMulti", &GameConfig::enemyDeadForceMulti)
      .Field("resDropRatio", &GameConfig::resDropRatio)
      .Field("StageRefreshTime", &GameConfig::StageRefreshTime)
      .Field("collectCurve", &GameConfig::collectCurve)
      .Field("heartDropRatio", &GameConfig::heartDropRatio)
      .Field("slimeSkinMats", &GameConfig::slimeSkinMats)
      .Field("slaveSkinMats", &GameConfig::slaveSkinMats)
      .Field("vipSlaveSkinMats", &GameConfig::vipSlaveSkinMats)
      .Field("resDropWeight", &GameConfig::resDropWeight)
      .Field("itemDropWeight", &GameConfig::itemDropWeight)
      .Field("rewardDrop", &GameConfig::rewardDrop)
      .Field("weaponSlimeMaxCount", &GameConfig::weaponSlimeMaxCount)
      .Field("weaponSlimeMaxLevel", &GameConfig::weaponSlimeMaxLevel)
      .Field("FirstSmallWeaponCount", &GameConfig::FirstSmallWeaponCount)
      .Field("DropSmallWeaponCount", &GameConfig::DropSmallWeaponCount)
      .Field("IsNewEnemyLevelConfig", &GameConfig::IsNewEnemyLevelConfig)
      .Field("timeRangeList", &GameConfig::timeRangeList)
      .Field("buildRepairTime", &GameConfig::buildRepairTime)
      .Field("i_TowerUpgradeStar", &GameConfig::i_TowerUpgradeStar)
      .Field("i_TowerUnlockLevelA", &GameConfig::i_TowerUnlockLevelA)
      .Field("i_TowerUnlockLevelB", &GameConfig::i_TowerUnlockLevelB)
      .Field("i_TowerUnlockLevelC", &GameConfig::i_TowerUnlockLevelC)
      .Field("i_TowerUnlockLevelD", &GameConfig::i_TowerUnlockLevelD)
      .Field("i_TowerUnlockLevelBullet", &GameConfig::i_TowerUnlockLevelBullet);
}

template class ConfigAsset<GameConfig>;

void GameConfig::CheckFields(engine::LoadContext& ctx) {
  // A window that cannot be read would fail every frame the Crazy clock asks; drop it now.
  std::vector<TimeRange> windows;
  for (size_t i = 0; i < timeRangeList.size(); ++i) {
    // s and e only prove that the texts parse; the window keeps its texts, and the queries parse
    // them again.
    TimeRange::TimeOfDay s, e;
    const TimeRange& r = timeRangeList[i];
    if (TimeRange::TryParseTimeString(r.startTime, s) && TimeRange::TryParseTimeString(r.endTime, e)) {
      windows.push_back(r);
      continue;
    }
    // The report makes Load return false, though the remaining windows stay in use.
    ctx.Error(fmt::format("timeRangeList[{}]", i),
              fmt::format("window '{}'-'{}' is not H:m to H:m; dropped", r.startTime, r.endTime));
  }
  // Replaced only after the loop, so the reported indices match the list as it was read and r
  // stays valid.
  timeRangeList = std::move(windows);
}

// Runs after every read, as totals summed from the previous lists would skew the next draws.
void GameConfig::Init() {
  totalResWeight = -1;
  totalItemWeight = -1;
}

GameConfig::ResDropWeight GameConfig::GetDropRes(engine::Random& random) {
  return Draw(resDropWeight, totalResWeight, random);
}

GameConfig::ResDropWeight GameConfig::GetDropRes() {
  engine::Random* r = CurrentRandom();
  // With no current world the result is a default entry, and the cached total is left alone.
  return r ? GetDropRes(*r) : ResDropWeight{};
}

GameConfig::ItemDropWeight GameConfig::GetDropItem(engine::Random& random) {
  return Draw(itemDropWeight, totalItemWeight, random);
}

GameConfig::ItemDropWeight GameConfig::GetDropItem() {
  engine::Random* r = CurrentRandom();
  return r ? GetDropItem(*r) : ItemDropWeight{};
}

// The first entry for the type wins; a type that is not listed gets 1.
float GameConfig::GetDropRatio(ResType type) const {
  for (const ResDropRatio& r : resDropRatio)
    if (r.resType == type) return r.ratio;
  return 1;
}

int GameConfig::GetTowerUnlockLevel(GradesType type) const {
  switch (type) {
    case GradesType::Bullet: return i_TowerUnlockLevelBullet;
    case GradesType::TowerA: return i_TowerUnlockLevelA;
    case GradesType::TowerB: return i_TowerUnlockLevelB;
    case GradesType::TowerC: return i_TowerUnlockLevelC;
    case GradesType::TowerD: return i_TowerUnlockLevelD;
  }
  // Reached only for a value outside the cases above. Without a default label, compilers can warn
  // when a new GradesType is not handled.
  return 0;
}

std::string GameConfig::buildRepairHour() const {
  return fmt::format("{:.7g} 小时", static_cast<float>(buildRepairTime) / 3600.0f);
}

}  // namespace game
