// Property curves, holders, display assets and the hero's bought properties.
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/props/PropBase.h"
#include "game/data/props/PropCollect.h"
#include "game/data/config/PropConfig.h"
#include "game/data/props/PropHolder.h"
#include "tests/support/SaveStoreFixture.h"

#include <cmath>

using namespace game;
using save_store_test::SaveStoreTest;

namespace {

PropBase Curve(float base, float add, float c, int maxLevel, std::vector<int> list, bool normal) {
  PropBase p;
  p.propType = PropType::Hp;
  p.baseValue = base;
  p.addValue = add;
  p.constValue = c;
  p.maxLevel = maxLevel;
  p.updateLevelList = std::move(list);
  p.IsNormalSumFormula = normal;
  // Must come after the fields are set: it sorts the level list and works out whether the curve
  // grows at every level, which an empty list means.
  p.OnEnable();
  return p;
}

struct CurveCase {
  // Shown in the trace, so that a failing number can be matched to its curve.
  const char* name;
  PropBase curve;
  std::vector<std::pair<int, float>> levels;  // level -> value
  std::vector<std::pair<int, int>> next;      // level -> next growth level
};

TEST(Properties, CurvesGiveTheirValuesByLevel) {
  // With n growth steps, the normal formula gives base + add * (n - 1): 10 + 2 * 2 = 14 at level
  // 3. The other gives base + add * n + const * n * n: 10 + 2 * 3 + 1 * 9 = 25. Without a list n
  // is the level, capped at maxLevel, so level 9 equals level 5. Level 0 gives 0.
  const CurveCase cases[] = {
      {"EveryLevelNormal", Curve(10, 2, 0, 5, {}, true), {{0, 0}, {1, 10}, {3, 14}, {5, 18}, {9, 18}}, {{3, 4}, {4, 5}, {5, -1}}},
      {"EveryLevelOther", Curve(10, 2, 1, 5, {}, false), {{0, 0}, {1, 13}, {3, 25}, {5, 45}, {9, 45}}, {}},
      {"ListNormal", Curve(10, 2, 0, 20, {5, 10, 20}, true), {{4, 0}, {5, 10}, {9, 10}, {10, 12}, {25, 14}}, {{1, 5}, {6, 10}, {20, 20}, {21, -1}}},
      {"ListBeyondMaxLevel", Curve(10, 2, 0, 15, {5, 10, 20}, true), {{25, 14}}, {{11, -1}}},
      {"UnsortedListIsSorted", Curve(1, 1, 0, 20, {10, 5}, true), {{4, 0}, {7, 1}, {10, 2}}, {{6, 10}}},
      {"ListOther", Curve(0, 1, 0.5f, 20, {2, 4}, false), {{1, 0}, {2, 1.5f}, {4, 4}}, {}},
  };
  // With a list, n counts the listed levels reached: level 10 of 5, 10, 20 has two, so 10 + 2 =
  // 12, and below the first one the value is 0. maxLevel does not cap this count: with a limit of
  // 15, level 25 still gives 14.
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [level, value] : c.levels) EXPECT_FLOAT_EQ(c.curve.GetValue(level), value) << "level " << level;
    // The next growth level is searched differently: a list counts the current level itself, so 20
    // answers 20, while a curve without a list answers the level above. -1 means no more growth,
    // also when the next listed level lies beyond maxLevel, as 20 does with a limit of 15.
    for (auto [level, next] : c.next) EXPECT_EQ(c.curve.GetNextUpdateLevel(level), next) << "level " << level;
  }
  // The list was given as 10, 5, so OnEnable has put it in ascending order, which the counting and
  // searching above expect.
  EXPECT_EQ(Curve(1, 1, 0, 20, {10, 5}, true).updateLevelList, (std::vector<int>{5, 10}));
  EXPECT_FALSE(Curve(1, 1, 0, 20, {10, 5}, true).isUpdateEveryLevel);
}

TEST(Properties, HoldersRoundHalvesToEvenAndFallBackToTheCallersDefault) {
  testing_support::TestWorld w;
  auto* holder = w.Create("Actor")->AddComponent<PropHolder>();
  PropBase hp = Curve(2.5f, 1, 0, 20, {}, true);
  PropBase speed = Curve(-2.5f, 1, 0, 20, {}, true);
  speed.propType = PropType::MoveSpeed;
  PropBase secondHp = Curve(100, 0, 0, 20, {}, true);
  // Two entries share the type Hp. The first one counts, so the 100 of the second must not appear
  // in any result.
  holder->PropList = {hp, speed, secondHp};
  // A half goes to the even neighbour: 2.5 becomes 2, while 3.5 and 4.5 both become 4. On the
  // negative side -2.5 and -1.5 both become -2. Rounding halves away from zero would give 3 for
  // the first row.
  const struct {
    PropType type;
    int level;
    int asInt;
    float asFloat;
  } rows[] = {{PropType::Hp, 1, 2, 2.5f},          {PropType::Hp, 2, 4, 3.5f},   {PropType::Hp, 3, 4, 4.5f},
              {PropType::MoveSpeed, 1, -2, -2.5f}, {PropType::MoveSpeed, 2, -2, -1.5f}};
  for (const auto& r : rows) {
    EXPECT_EQ(holder->GetPropValueInt(r.type, r.level), r.asInt) << EnumName(r.type) << " " << r.level;
    EXPECT_FLOAT_EQ(holder->GetPropValueF(r.type, r.level), r.asFloat);
  }
  // No curve has this type, so the third argument comes back unchanged.
  EXPECT_EQ(holder->GetPropValueInt(PropType::AttackRange, 3, 7), 7);
  EXPECT_FLOAT_EQ(holder->GetPropValueF(PropType::AttackRange, 3, 1.5f), 1.5f);
}

TEST(Properties, HoldersReadTheirCurvesFromPrefabJson) {
  testing_support::TestWorld w;
  w->resources().AddText("Prefabs/Test/Actor", R"({"name": "Actor", "components": [{"type": "PropHolder",
      "PropList": [{"propType": "AttackRange", "baseValue": 3, "addValue": 1, "updateLevelList": [4, 2],
                    "IsNormalSumFormula": true}]}]})");
  engine::SceneObject* o = w->Instantiate("Prefabs/Test/Actor");
  ASSERT_NE(o, nullptr);
  auto* holder = o->GetComponent<PropHolder>();
  ASSERT_NE(holder, nullptr);
  // The prefab lists 4, 2, so the curve was prepared on loading without a call to OnEnable here.
  EXPECT_EQ(holder->PropList[0].updateLevelList, (std::vector<int>{2, 4}));
  // Level 3 has reached only the growth level 2, so the value is still the base of 3; the step to
  // 4 comes at level 4.
  EXPECT_FLOAT_EQ(holder->GetPropValueF(PropType::AttackRange, 3), 3);
  EXPECT_TRUE(w->resources().errors().empty());
}

TEST_F(SaveStoreTest, DisplayAssetsListAndDescribeProperties) {
  Asset("Config/PropCollect", R"({"props": [
    {"UserType": "Player", "RoleType": "Soldier", "PropType": "MoveSpeed", "PropBase": {"propType": "MoveSpeed"}},
    {"UserType": "Enemy", "RoleType": "Soldier", "PropType": "Hp", "PropBase": {"propType": "Hp"}},
    {"UserType": "Player", "RoleType": "Soldier", "PropType": "Hp", "PropBase": {"propType": "Hp", "baseValue": 50, "IsNormalSumFormula": true}},
    {"UserType": "Player", "RoleType": "Tank", "PropType": "Hp", "PropBase": {"propType": "Hp"}}]})");
  Asset("Config/PropConfig", R"({"propDataList": [{"PropType": "Hp", "ShowName": "Health", "ShowFormat": "f_int"},
    {"PropType": "DamageBonus", "ShowName": "Bonus", "ShowFormat": "f_percent"},
    {"PropType": "Hp", "ShowName": "Again", "ShowFormat": "f_float1"}]})");
  // The enemy and tank entries are filtered out. Hp comes before MoveSpeed although the asset
  // lists them the other way round, so the result is ordered by type.
  auto list = PropCollect::Instance().GetPlayerPropList(RoleType::Soldier);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].PropType, PropType::Hp);
  EXPECT_FLOAT_EQ(list[0].PropBase.GetValue(1), 50);
  EXPECT_EQ(list[1].PropType, PropType::MoveSpeed);
  EXPECT_EQ(PropCollect::Instance().Search(UserType::Enemy, RoleType::Soldier).size(), 1u);
  // Changes the shared instance in memory, after which only MoveSpeed is left for the player's
  // soldier.
  PropCollect::Instance().RemoveProp(UserType::Player, RoleType::Soldier, PropType::Hp);
  EXPECT_EQ(PropCollect::Instance().GetPlayerPropList(RoleType::Soldier).size(), 1u);

  PropConfig& config = PropConfig::Instance();
  EXPECT_TRUE(config.IsPropNeedShow(PropType::DamageBonus));
  EXPECT_FALSE(config.IsPropNeedShow(PropType::AimTime));
  EXPECT_EQ(config.GetPropData(PropType::Hp).ShowName, "Health");  // the first entry counts
  EXPECT_EQ(config.GetPropData(PropType::DamageBonus).ShowFormat, PropConfig::ShowFormat::f_percent);
  // An unknown type gives an entry with an empty name, so IsPropNeedShow is the way to ask whether
  // an entry exists.
  EXPECT_EQ(config.GetPropData(PropType::AimTime).ShowName, "");
  EXPECT_EQ(log().Errors(), 1);  // the repeated Hp entry
}

TEST_F(SaveStoreTest, BoughtPropertiesLevelUp) {
  PlayerPropManager& m = *PlayerPropManager::Instance();
  EXPECT_FLOAT_EQ(m.GetCurrentProp(PropType::Hp), 100);
  EXPECT_EQ(m.GetCurrentPropLevel(PropType::Hp), 1);
  EXPECT_EQ(m.GetCurrentPropLevel(PropType::MoveSpeed), 0);  // never read
  ASSERT_NE(m.GetNextLevelPropTem(PropType::Hp), nullptr);
  EXPECT_EQ(m.GetNextLevelPropTem(PropType::Hp)->price, 200);

  // The return value is the gain, not the new value: 100 + 20 + 30.5 = 150.5, which is the value
  // read below at level 3.
  EXPECT_FLOAT_EQ(m.PropLevelUp(PropType::Hp), 20);
  EXPECT_FLOAT_EQ(m.PropLevelUp(PropType::Hp), 30.5f);
  EXPECT_EQ(store().GetInt("PropLevel_Hp"), 3);
  EXPECT_EQ(m.GetCurrentPropLevel(PropType::Hp), 3);
  EXPECT_FLOAT_EQ(m.GetCurrentProp(PropType::Hp), 150.5f);
  EXPECT_EQ(m.GetNextLevelPropTem(PropType::Hp), nullptr);  // top level
  EXPECT_EQ(recorder_->Count("EVENT_PROP_LEVEL_UP"), 2);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].name, "propUp");
  // The analytics event carries the level reached, 3, and not the one before the purchase.
  EXPECT_EQ(sent()[1].parameters, (AnalyticsSink::Parameters{{"type", game::PropType::Hp}, {"level", 3}}));

  EXPECT_FLOAT_EQ(m.GetPropByLevel(PropType::CollectRange, 2), 3.5f);
  // A missing row gives 0 and an error in the log, so 0 alone does not tell it from a row with the
  // value 0.
  EXPECT_FLOAT_EQ(m.GetPropByLevel(PropType::AttachDuration, 2), 0);
  EXPECT_TRUE(log().ContainsError("GetPropByLevel ErrorAttachDuration"));
}

TEST_F(SaveStoreTest, AMissingRowNeverSendsALevelBackTo1) {
  // Both levels must be stored before Instance is called here, because that call already looks up
  // the rows and logs the missing one.
  store().SetInt("PropLevel_Hp", 7);  // rows end at 3
  store().SetInt("PropLevel_DamageBonus", 0);
  PlayerPropManager& m = *PlayerPropManager::Instance();
  EXPECT_TRUE(log().ContainsError("GetCurrentProp ErrorHp"));
  EXPECT_FLOAT_EQ(m.GetCurrentProp(PropType::Hp), 0);
  EXPECT_EQ(m.GetCurrentPropLevel(PropType::Hp), 0);
  EXPECT_EQ(m.GetNextLevelPropTem(PropType::Hp), nullptr);
  // With no next row the purchase does nothing: the gain is 0, the stored 7 stays and no event
  // goes out. Counting up from the reported level 0 would overwrite 7 with 1.
  EXPECT_FLOAT_EQ(m.PropLevelUp(PropType::Hp), 0);
  EXPECT_EQ(store().GetInt("PropLevel_Hp"), 7);
  EXPECT_TRUE(events().empty());
  // Below the table, the next row is there and the level rises from the stored one.
  ASSERT_NE(m.GetNextLevelPropTem(PropType::DamageBonus), nullptr);
  EXPECT_FLOAT_EQ(m.PropLevelUp(PropType::DamageBonus), 1);
  EXPECT_EQ(store().GetInt("PropLevel_DamageBonus"), 1);
}

}  // namespace
