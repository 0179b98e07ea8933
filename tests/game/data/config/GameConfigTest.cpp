/*
 * Tests the game settings asset: its defaults, how it treats bad input, its weighted loot draws
 * and its daily time windows. Most tests build a private GameConfig from a JSON text through the
 * Load helper and read the reported errors from the test world. The draws take a random source,
 * which ScriptedRandom replaces so that exact rolls can be tried at the borders between entries.
 * Time windows are checked both as plain times of day and as tick counts tied to a date.
 */
#include "game/data/config/GameConfig.h"

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/DateTime.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using namespace std::chrono_literals;

namespace {

// Answers the integer draws it was given, in order.
class ScriptedRandom : public engine::Random {
 public:
  explicit ScriptedRandom(std::vector<int> rolls) : rolls_(std::move(rolls)) {}
  int Range(int min, int maxExclusive) override {
    // The range is noted before the roll is taken, so it is recorded even if the rolls have run
    // out and at() throws.
    ranges.push_back({min, maxExclusive});
    return rolls_.at(next_++);
  }
  std::vector<std::pair<int, int>> ranges;

 private:
  std::vector<int> rolls_;
  size_t next_ = 0;
};

GameConfig Load(testing_support::TestWorld& w, const char* text) {
  GameConfig c;
  // The result of Load is ignored, because tests with bad fields still want the object; they look
  // at the world's errors instead.
  c.Load(nlohmann::json::parse(text), w.world(), "GameConfig.json");
  return c;
}

}  // namespace

TEST(GameConfig, AbsentFieldsKeepTheirDefaults) {
  testing_support::TestWorld w;
  GameConfig c = Load(w, R"({"maxLevel": 25, "timeRangeList": [{"startTime": "12:00", "endTime": "13:00"}]})");
  EXPECT_EQ(c.maxLevel, 25);
  EXPECT_FALSE(c.isReleaseAttack);
  EXPECT_EQ(c.startDiamond, 100);
  EXPECT_EQ(c.mergeAddSlimePrice, 50);
  EXPECT_FLOAT_EQ(c.enemyHurtTime, 0.1f);
  EXPECT_FLOAT_EQ(c.playerHurtTime, 0.1f);
  EXPECT_FLOAT_EQ(c.enemyDeadForceMulti, 10);
  EXPECT_FLOAT_EQ(c.StageRefreshTime, 180);
  EXPECT_FLOAT_EQ(c.heartDropRatio, 0.1f);
  EXPECT_EQ(c.weaponSlimeMaxCount, 30);
  EXPECT_EQ(c.weaponSlimeMaxLevel, 5);
  EXPECT_EQ(c.FirstSmallWeaponCount, 1);
  EXPECT_EQ(c.DropSmallWeaponCount, 5);
  EXPECT_FALSE(c.IsNewEnemyLevelConfig);
  EXPECT_EQ(c.buildRepairTime, 43200);
  // The weight totals stay at -1 until a draw works them out; the draw test below finds 100 and 4.
  EXPECT_EQ(c.totalResWeight, -1);
  EXPECT_EQ(c.totalItemWeight, -1);
  EXPECT_EQ(c.i_TowerUpgradeStar, 10);
  EXPECT_EQ(c.GetTowerUnlockLevel(GradesType::TowerC), 10);
  EXPECT_EQ(c.GetTowerUnlockLevel(GradesType::Bullet), 10);
  // A grade outside the known ones gives 0 instead of the default level 10.
  EXPECT_EQ(c.GetTowerUnlockLevel(static_cast<GradesType>(9)), 0);
  // A resource without an entry in the ratio list drops at the full ratio of 1.
  EXPECT_FLOAT_EQ(c.GetDropRatio(ResType::Coin), 1);
  // The text is the repair time in hours: 43200 s / 3600 = 12.
  EXPECT_EQ(c.buildRepairHour(), "12 小时");
  EXPECT_EQ(c.timeRangeList.size(), 1u);
  EXPECT_TRUE(w->resources().errors().empty());
}

TEST(GameConfig, BadFieldsAndMalformedWindowsAreReportedAndSkipped) {
  testing_support::TestWorld w;
  // Of the five windows, number 1 has no minutes, number 2 has hour 25 and number 3 has letters.
  // Each is dropped alone, so numbers 0 and 4 remain, and the errors use the positions in the
  // JSON, not those in the shortened list.
  GameConfig c = Load(w, R"({"maxLevel": "many", "buildRepairTime": 5400, "typo": 1,
    "resDropWeight": [{"lootObject": "Gold", "weight": 5}],
    "resDropRatio": [{"resType": "Diamond", "ratio": 0.5}],
    "timeRangeList": [{"startTime": "9:00", "endTime": "10:30"}, {"startTime": "12", "endTime": "13:00"},
                      {"startTime": "25:00", "endTime": "26:00"}, {"startTime": "a:b", "endTime": "1:00"},
                      {"startTime": "20:00", "endTime": "21:00"}]})");
  EXPECT_EQ(c.maxLevel, 20);
  // 5400 s / 3600 = 1.5, so a fraction is shown where 12 hours had none.
  EXPECT_EQ(c.buildRepairHour(), "1.5 小时");
  EXPECT_FLOAT_EQ(c.GetDropRatio(ResType::Diamond), 0.5f);
  ASSERT_EQ(c.timeRangeList.size(), 2u);
  EXPECT_EQ(c.timeRangeList[0].startTime, "9:00");
  EXPECT_EQ(c.timeRangeList[1].startTime, "20:00");
  std::string all;
  for (auto& e : w->resources().errors()) all += e + "\n";
  for (const char* field : {"maxLevel", "typo", "lootObject", "timeRangeList[1]", "timeRangeList[2]", "timeRangeList[3]"})
    EXPECT_NE(all.find(field), std::string::npos) << field << " in\n" << all;
  EXPECT_NE(all.find("GameConfig.json"), std::string::npos);
}

TEST(GameConfig, NumbersOutOfRangeAreErrorsAndTheDefaultsStay) {
  testing_support::TestWorld w;
  // 3000000000 is above the int limit of 2147483647, and 1e300 is far above the largest float,
  // about 3.4e38. Neither is clamped or wrapped.
  GameConfig c = Load(w, R"({"maxLevel": 3000000000, "enemyHurtTime": 1e300, "buildRepairTime": 600})");
  EXPECT_EQ(c.maxLevel, 20);
  EXPECT_FLOAT_EQ(c.enemyHurtTime, 0.1f);
  EXPECT_EQ(c.buildRepairTime, 600);
  std::string all;
  for (auto& e : w->resources().errors()) all += e + "\n";
  for (const char* field : {"maxLevel", "enemyHurtTime"}) EXPECT_NE(all.find(field), std::string::npos) << field << " in\n" << all;

  // A number JSON cannot hold: the asset loads as missing, with its defaults.
  GameConfig::ResetInstance();
  // 1e999 does not fit a double, so parsing fails for the whole text and even the valid maxLevel
  // of 25 is lost.
  w->resources().AddText("Config/GameConfig", R"({"maxLevel": 25, "enemyHurtTime": 1e999})");
  EXPECT_EQ(GameConfig::Instance().maxLevel, 20);
  ASSERT_FALSE(w->resources().errors().empty());
  EXPECT_NE(w->resources().errors().back().find("invalid JSON"), std::string::npos);
  // Drops the shared copy, which would otherwise stay for whatever uses Instance next.
  GameConfig::ResetInstance();
}

TEST(GameConfig, WeightedDrawsFollowTheRolls) {
  testing_support::TestWorld w;
  GameConfig c = Load(w, R"({"resDropWeight": [
      {"lootObject": "None", "weight": 70},
      {"lootObject": "Coin", "baseCount": 3, "weight": 25, "addRatio": 0.5},
      {"lootObject": "Diamond", "baseCount": 1, "weight": 5}],
    "itemDropWeight": [{"lootObject": "Heart", "weight": 1}, {"lootObject": "Magnet", "weight": 3}]})");
  struct Case {
    int roll;
    LootObject expected;
  };
  // Weights 70, 25 and 5 split the rolls into 0..69 for None, 70..94 for Coin and 95..99 for
  // Diamond. The rolls sit on both ends of each span.
  const Case cases[] = {{0, LootObject::None},  {69, LootObject::None},    {70, LootObject::Coin},
                        {94, LootObject::Coin}, {95, LootObject::Diamond}, {99, LootObject::Diamond}};
  std::vector<int> rolls;
  for (const Case& k : cases) rolls.push_back(k.roll);
  ScriptedRandom random(rolls);
  for (const Case& k : cases) EXPECT_EQ(c.GetDropRes(random).lootObject, k.expected) << k.roll;
  EXPECT_EQ(c.totalResWeight, 100);
  for (auto& r : random.ranges) EXPECT_EQ(r, (std::pair<int, int>{0, 100}));

  // Weights 1 and 3 give Heart roll 0 and Magnet rolls 1..3.
  ScriptedRandom items({0, 1, 3});
  EXPECT_EQ(c.GetDropItem(items).lootObject, LootObject::Heart);
  EXPECT_EQ(c.GetDropItem(items).lootObject, LootObject::Magnet);
  EXPECT_EQ(c.GetDropItem(items).lootObject, LootObject::Magnet);
  EXPECT_EQ(c.totalItemWeight, 4);

  // The draw through the world's generator.
  w->SetRandom(std::make_unique<ScriptedRandom>(std::vector<int>{80}));
  // Roll 80 lies in Coin's span of 70..94.
  EXPECT_EQ(c.GetDropRes().lootObject, LootObject::Coin);

  GameConfig::ResDropWeight coin = c.resDropWeight[1];
  EXPECT_EQ(coin.DropCount(1), 3);
  // The count grows with addRatio for each step above 1: 3 * (1 + 0.5 * 2) = 6.
  EXPECT_EQ(coin.DropCount(3), 6);
  GameConfig::LootRes chest{LootObject::Coin, 10, 0.35f};
  EXPECT_EQ(chest.DropCount(1), 10);
  EXPECT_EQ(chest.DropCount(2), 13);  // 13.5 truncated
}

TEST(GameConfig, NothingToDrawGivesTheEmptyEntry) {
  testing_support::TestWorld w;
  // A missing list and a list whose weights sum to 0 both leave no range to draw from, so None
  // with count 0 comes back without a roll.
  const char* configs[] = {R"({})", R"({"resDropWeight": [{"lootObject": "Coin", "baseCount": 2, "weight": 0}]})"};
  for (const char* text : configs) {
    GameConfig c = Load(w, text);
    ScriptedRandom random({});  // any draw would throw
    GameConfig::ResDropWeight r = c.GetDropRes(random);
    EXPECT_EQ(r.lootObject, LootObject::None) << text;
    EXPECT_EQ(r.baseCount, 0) << text;
    EXPECT_EQ(c.GetDropItem(random).lootObject, LootObject::None) << text;
  }
}

TEST(GameConfig, TimeWindows) {
  testing_support::TestWorld w;
  TimeRange noon{"12:00", "13:00"};
  struct Case {
    TimeRange::TimeOfDay t;
    int expected;
  };
  // The result is 0 inside the window, 1 before its start and -1 after its end. Both ends belong
  // to it: 13:00 gives 0 and 13:01 gives -1.
  const Case cases[] = {{12h, 0}, {13h, 0}, {12h + 30min, 0}, {13h + 1min, -1}, {11h + 59min, 1}, {0h, 1}, {23h + 59min, -1}};
  for (const Case& c : cases) EXPECT_EQ(noon.IsTimeInRange(c.t), c.expected) << c.t.count();

  // With start after end, 13:30 still counts as inside, as if the window ran from 13:00 to 14:00,
  // and the mistake is logged.
  TimeRange backwards{"14:00", "13:00"};
  EXPECT_EQ(backwards.IsTimeInRange(13h + 30min), 0);
  EXPECT_TRUE(w.log().ContainsError("时间区间配置错误start大于end"));

  auto at = [](std::chrono::seconds s) { return s.count() * engine::DateTime::kTicksPerSecond; };
  int64_t day = *engine::DateTime::Ticks(2026, 5, 4);
  // The date of the first argument is kept and its time replaced: 17:00 becomes 9:05 on the same
  // day.
  EXPECT_EQ(TimeRange::CombineDateTime(day + at(17h), "9:05"), day + at(9h + 5min));
  // Given ticks, IsTimeInRange answers true for inside, whereas the time-of-day form answers 0 for
  // inside. Mixing them up inverts a condition.
  EXPECT_TRUE(noon.IsTimeInRange(day + at(12h)));
  EXPECT_TRUE(noon.IsTimeInRange(day + at(13h)));
  EXPECT_FALSE(noon.IsTimeInRange(day + at(13h + 1s)));
  EXPECT_EQ(noon.IsDateTimeInRange(day + at(12h + 30min), day), 0);
  EXPECT_EQ(noon.IsDateTimeInRange(day + at(14h), day), -1);
  EXPECT_EQ(noon.IsDateTimeInRange(day + at(8h), day), 1);
  EXPECT_EQ(noon.IsDateTimeInRange(day - at(24h) + at(12h + 30min), day), 1);  // yesterday's window time
  // Today is the device's local date.
  testing_support::FakeDevice device;
  // Without a day argument the window is placed on the device's local date. The 9:00 here lies
  // outside the window and does not matter.
  device.SetLocalNow(2026, 5, 4, 9, 0, 0);
  EXPECT_EQ(noon.IsDateTimeInRange(day + at(12h + 30min)), 0);
  EXPECT_EQ(noon.IsDateTimeInRange(day + at(24h + 12h + 30min)), -1);
}
