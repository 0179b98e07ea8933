// The shipped tables and the tuning asset load cleanly; a seeded bad copy is caught with its
// file, row and column.
#include "game/data/tables/CleanStageTemplate.h"
#include "game/data/types/CleanType.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/data/tables/EnemyExpTemplate.h"
#include "game/data/config/GameConfig.h"
#include "game/data/types/GameConstant.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/data/tables/IapResTemplate.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/data/tables/PlayerLevelUpTemplate.h"
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/data/props/PropCollect.h"
#include "game/data/config/PropConfig.h"
#include "game/data/props/PropType.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/data/types/ResIapType.h"
#include "game/data/tables/ShopTemplate.h"
#include "game/data/types/SkillType.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/SoundTemplate.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/data/tables/TemplateLanguage.h"

#include "engine/core/Resources.h"
#include "tests/game/data/tables/TableChecker.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using testing_support::TableChecker;

namespace {

using Rule = TableChecker::Rule;

// Puts each error on its own indented line, starting with a line break so the list stands below
// the message it is streamed into. No errors give an empty string.
std::string Joined(const std::vector<std::string>& errors) {
  std::string s;
  for (auto& e : errors) s += "\n  " + e;
  return s;
}

// Digits only: an empty text, a sign, a blank or a decimal point all fail. The size of the number
// is not looked at.
bool IsDecimal(std::string_view v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A rule receives the cell and all cells of its row. It answers nullopt when the cell is fine, or
// else the end of an error message, in front of which the checker puts the file, row, key and
// column.
Rule Decimal() {
  return [](std::string_view v, auto&) -> std::optional<std::string> {
    if (IsDecimal(v)) return std::nullopt;
    return "\"" + std::string(v) + "\" is not a whole number";
  };
}

// Integers joined by ","; `count` of them unless 0.
Rule IntList(size_t count) {
  // Captured by value because the rule is called long after this function has returned.
  return [count](std::string_view v, auto&) -> std::optional<std::string> {
    size_t n = 0;
    size_t start = 0;
    for (;;) {
      size_t comma = v.find(',', start);
      std::string_view p = v.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      // An empty piece is not a number either, so an empty cell, a doubled comma and a comma at
      // the end are all refused here.
      if (!IsDecimal(p)) return "\"" + std::string(v) + "\" is not integers joined by \",\"";
      ++n;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // Counting 0 switches this test off. With a count of 4, "50,100,150" has three pieces and is
    // reported as having 3 numbers.
    if (count && n != count) return "\"" + std::string(v) + "\" has " + std::to_string(n) + " numbers, needs " + std::to_string(count);
    return std::nullopt;
  };
}

// Member names of E joined by ","; empty allowed when `optional`.
template <class E>
Rule NameList(const char* what, bool optional) {
  // The label is kept as a bare pointer, so callers must pass text that outlives the rule; string
  // literals do.
  return [what, optional](std::string_view v, auto&) -> std::optional<std::string> {
    if (v.empty()) return optional ? std::nullopt : std::optional<std::string>("no " + std::string(what) + " names");
    size_t start = 0;
    for (;;) {
      size_t comma = v.find(',', start);
      std::string_view p = v.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      E e;
      // Reports the single piece that failed and not the whole cell, so "Rascal,Sodlier" complains
      // about "Sodlier" alone. The parsed value itself is not needed.
      if (!EnumFromName(p, e)) return "\"" + std::string(p) + "\" is not a " + what;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return std::nullopt;
  };
}

// The entire cell must be one member name. Unlike NameList it does not split at commas, so a list
// is refused.
template <class E>
Rule Name(const char* what) {
  return [what](std::string_view v, auto&) -> std::optional<std::string> {
    E e;
    if (EnumFromName(v, e)) return std::nullopt;
    return "\"" + std::string(v) + "\" is not a " + what;
  };
}

// Compares exactly, including case, and lists the permitted values in the message so a typing
// error can be corrected from the test output.
Rule OneOf(std::vector<std::string> allowed) {
  return [allowed](std::string_view v, auto&) -> std::optional<std::string> {
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return std::nullopt;
    std::string all;
    for (auto& a : allowed) all += (all.empty() ? "" : ", ") + a;
    return "\"" + std::string(v) + "\" is not one of " + all;
  };
}

// The whole set of shipped texts, by asset name.
struct Content {
  // Held as plain copied text, so a test can copy the whole set, damage one table and check it
  // without touching the shipped one.
  std::map<std::string, std::string> texts;
  // Taken from the rewardDrop entries of GameConfig, which ties the chest names in the stage table
  // to the tuning asset.
  std::set<std::string> chestNames;

  // A label for error messages only; nothing is opened under this name.
  std::string File(const std::string& name) const { return "Tables/" + name + ".txt"; }
  // Throws if the table was never loaded, so every name used in Check has to be in kTables as
  // well.
  const std::string& Text(const std::string& name) const { return texts.at(name); }

  // Runs every table through one checker and collects all errors instead of stopping at the first.
  // The rules for a table are keyed by column number, counted from 0. The tables are also checked
  // against each other: chests, shop keys and string keys must exist where they are defined.
  std::vector<std::string> Check() const {
    TableChecker c;
    // Must be filled before the first table is checked, as cells that name a string are looked up
    // in this set. That is how "SlimeName:22" is found to have no string.
    for (const std::string& k : TableChecker::Keys(Text("StringTemplate"))) c.stringKeys.insert(k);
    auto stageKey = TableChecker::Rules{{0, {Decimal()}}};
    auto roles = NameList<RoleType>("RoleType", false);
    std::set<std::string> chests = chestNames;
    Rule chest = [chests](std::string_view v, auto&) -> std::optional<std::string> {
      // The builder's cage throws the first chest's list.
      if (chests.count(v == "builder" ? std::string("chest1") : std::string(v))) return std::nullopt;
      return "\"" + std::string(v) + "\" has no rewardDrop entry in Config/GameConfig";
    };
    auto shopKeys = TableChecker::Keys(Text("ShopTemplate"));
    // The one rule here that looks at a neighbouring cell: column 1 decides what column 2 may
    // hold. An "iap" pack needs a key that exists in ShopTemplate, while "ad" and "exchange" packs
    // must leave the cell empty.
    Rule iapKey = [shopKeys](std::string_view v, const std::vector<std::string_view>& row) -> std::optional<std::string> {
      // The size test keeps a row that is too short from being read past its end; such a row then
      // counts as not "iap".
      bool iap = row.size() > 1 && row[1] == "iap";
      bool known = std::find(shopKeys.begin(), shopKeys.end(), v) != shopKeys.end();
      if (iap && !known) return "\"" + std::string(v) + "\" is not a ShopTemplate key";
      if (!iap && !v.empty()) return "only \"iap\" packs name a ShopTemplate key";
      return std::nullopt;
    };
    // Tries each CleanType name as a prefix and wants only digits after it, as in "Clean12". A
    // name without a number fails, because an empty rest is not a decimal.
    Rule cleanKey = [](std::string_view v, auto&) -> std::optional<std::string> {
      for (const auto& e : EnumEntries(CleanType{}))
        if (v.substr(0, e.name.size()) == e.name && IsDecimal(v.substr(e.name.size()))) return std::nullopt;
      return "\"" + std::string(v) + "\" is not Clean or Sweeping followed by a stage number";
    };
    // Splits at the first colon. "Hp:1" passes; ":1" fails for want of a name, and "Hp:1:2" fails
    // because "1:2" is not a number.
    Rule propKey = [](std::string_view v, auto&) -> std::optional<std::string> {
      size_t colon = v.find(':');
      if (colon != std::string_view::npos && colon > 0 && IsDecimal(v.substr(colon + 1))) return std::nullopt;
      return "\"" + std::string(v) + "\" is not a property name, \":\" and a level";
    };

    // Column 4 names the chest given as a reward, and columns 15 and 16 are role lists that may
    // not be empty.
    c.Check<StageTemplate>(File("StageTemplate"), Text("StageTemplate"), {{0, {Decimal()}}, {4, {chest}}, {15, {roles}}, {16, {roles}}});
    // These two lists may have any length; a count of 0 asks only that each entry is a number.
    c.Check<SurviveTemplate>(File("SurviveTemplate"), Text("SurviveTemplate"), {{0, {Decimal()}}, {9, {IntList(0)}}, {10, {IntList(0)}}});
    c.Check<CrazyStageTemplate>(File("CrazyStageTemplate"), Text("CrazyStageTemplate"), stageKey);
    c.Check<CrazyStageOutTemplate>(File("CrazyStageOutTemplate"), Text("CrazyStageOutTemplate"), stageKey);
    c.Check<CrazyStageSimulateTemplate>(File("CrazyStageSimulateTemplate"), Text("CrazyStageSimulateTemplate"), stageKey);
    c.Check<RaceStageTemplate>(File("RaceStageTemplate"), Text("RaceStageTemplate"),
                               {{0, {Decimal()}}, {3, {IntList(4)}}, {4, {IntList(4)}}, {5, {IntList(4)}}, {7, {roles}}});
    c.Check<CleanStageTemplate>(File("CleanStageTemplate"), Text("CleanStageTemplate"),
                                {{0, {cleanKey}}, {3, {IntList(4)}}, {4, {IntList(4)}}});
    c.Check<GameUnlockTemplate>(File("GameUnlockTemplate"), Text("GameUnlockTemplate"), {{0, {Name<GameType>("GameType")}}});
    c.Check<MainEnemyUpgradeTemplate>(File("MainEnemyUpgradeTemplate"), Text("MainEnemyUpgradeTemplate"), stageKey);
    c.Check<PlayerPropTemplate>(File("PlayerPropTemplate"), Text("PlayerPropTemplate"), {{0, {propKey}}});
    c.Check<SlimeLevelTemplate>(File("SlimeLevelTemplate"), Text("SlimeLevelTemplate"),
                                {{0, {Decimal()}}, {2, {NameList<SkillType>("SkillType", true)}}});
    // Without extra rules a table still gets the checker's general tests, such as the column
    // count, repeated keys, stray white space and number formats.
    c.Check<SoundTemplate>(File("SoundTemplate"), Text("SoundTemplate"));
    c.Check<IapResTemplate>(File("IapResTemplate"), Text("IapResTemplate"),
                            {{0, {Name<ResIapType>("ResIapType")}},
                             {1, {OneOf({"ad", "exchange", "iap"})}},
                             {2, {iapKey}},
                             {4, {OneOf({"coin", "diamond", "card"})}}});
    c.Check<ShopTemplate>(File("ShopTemplate"), Text("ShopTemplate"));
    for (const char* s : {"StringTemplate", "StringTemplate_Chinese"}) c.Check<StringTemplate>(File(s), Text(s));
    // These two are loaded with the rest only to confirm that they are empty; a single character
    // in them counts as an error.
    for (const char* s : {"EnemyExpTemplate", "PlayerLevelUpTemplate"})
      if (!Text(s).empty()) c.errors.push_back(File(s) + ": must be empty, nothing reads it");

    // Both string tables hold the same keys.
    auto en = TableChecker::Keys(Text("StringTemplate"));
    auto zh = TableChecker::Keys(Text("StringTemplate_Chinese"));
    // The sets answer whether a key exists, while the vectors keep the file order from which the
    // row number i + 1 is taken.
    std::set<std::string> enSet(en.begin(), en.end()), zhSet(zh.begin(), zh.end());
    // Both directions are needed. If "Race:Combo" is renamed to "Race:Kombo" in the Chinese table,
    // this loop reports the lost key and the next one reports the extra key.
    for (size_t i = 0; i < en.size(); ++i)
      if (!zhSet.count(en[i]))
        c.errors.push_back(fmt::format("{}: row {} (key \"{}\"): missing from {}", File("StringTemplate"), i + 1, en[i],
                                       File("StringTemplate_Chinese")));
    for (size_t i = 0; i < zh.size(); ++i)
      if (!enSet.count(zh[i]))
        c.errors.push_back(fmt::format("{}: row {} (key \"{}\"): missing from {}", File("StringTemplate_Chinese"), i + 1,
                                       zh[i], File("StringTemplate")));
    return c.errors;
  }
};

// The fixture loads exactly these names, so a table added to Check must be added here too, or
// looking up its text throws.
const char* const kTables[] = {"CleanStageTemplate", "CrazyStageOutTemplate", "CrazyStageSimulateTemplate",
                               "CrazyStageTemplate", "EnemyExpTemplate", "GameUnlockTemplate", "IapResTemplate",
                               "MainEnemyUpgradeTemplate", "PlayerLevelUpTemplate", "PlayerPropTemplate",
                               "RaceStageTemplate", "ShopTemplate", "SlimeLevelTemplate", "SoundTemplate",
                               "StageTemplate", "StringTemplate", "StringTemplate_Chinese", "SurviveTemplate"};

class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tables and configuration are cached for the whole process, so an earlier test's copies have
    // to go before this world's resources are read.
    ConfigManager::Reset();
    GameConfig::ResetInstance();
    for (const char* name : kTables) {
      const std::string* text = w->resources().LoadText(std::string(ConfigManager::kTableFolder) + name);
      // A failed assertion in SetUp keeps the test body from running, so no test works on a
      // half-filled set.
      ASSERT_NE(text, nullptr) << name << " is not shipped (did the build generate content/Tables?)";
      content.texts[name] = *text;
    }
    // Needs the reset above, so that the chest names come from the asset in this world.
    for (const auto& r : GameConfig::Instance().rewardDrop) content.chestNames.insert(r.chestName);
  }
  // Clears the process-wide state again, including the language that a test may have chosen, so
  // later tests start from their own setup.
  void TearDown() override {
    ConfigManager::Reset();
    GameConfig::ResetInstance();
    TemplateLanguage::Set("");
  }
  testing_support::TestWorld w;
  Content content;
};

}  // namespace

TEST_F(ShippedContent, TablesFollowTheRules) {
  auto errors = content.Check();
  EXPECT_TRUE(errors.empty()) << Joined(errors);
}

// Compares the number of parsed records with the number of keys counted in the raw text. A row
// that the parser drops therefore shows up as a difference, even if nothing was logged.
TEST_F(ShippedContent, EveryTableParsesWithAllItsRows) {
  // Has to precede the first use of StringTemplate, because the language selects which of the two
  // string tables is loaded and then cached.
  TemplateLanguage::Set("english");
  auto rows = [&](const char* name) { return TableChecker::Keys(content.Text(name)).size(); };
  EXPECT_EQ(CleanStageTemplate::Dic().size(), rows("CleanStageTemplate"));
  EXPECT_EQ(CrazyStageOutTemplate::Dic().size(), rows("CrazyStageOutTemplate"));
  EXPECT_EQ(CrazyStageSimulateTemplate::Dic().size(), rows("CrazyStageSimulateTemplate"));
  EXPECT_EQ(CrazyStageTemplate::Dic().size(), rows("CrazyStageTemplate"));
  EXPECT_EQ(GameUnlockTemplate::Dic().size(), rows("GameUnlockTemplate"));
  EXPECT_EQ(IapResTemplate::Dic().size(), rows("IapResTemplate"));
  EXPECT_EQ(MainEnemyUpgradeTemplate::Dic().size(), rows("MainEnemyUpgradeTemplate"));
  EXPECT_EQ(PlayerPropTemplate::Dic().size(), rows("PlayerPropTemplate"));
  EXPECT_EQ(RaceStageTemplate::Dic().size(), rows("RaceStageTemplate"));
  EXPECT_EQ(ShopTemplate::Dic().size(), rows("ShopTemplate"));
  EXPECT_EQ(SlimeLevelTemplate::Dic().size(), rows("SlimeLevelTemplate"));
  EXPECT_EQ(SoundTemplate::Dic().size(), rows("SoundTemplate"));
  EXPECT_EQ(StageTemplate::Dic().size(), rows("StageTemplate"));
  EXPECT_EQ(SurviveTemplate::Dic().size(), rows("SurviveTemplate"));
  EXPECT_EQ(StringTemplate::Dic().size(), rows("StringTemplate"));
  for (const StageTemplate& s : StageTemplate::Dic()) EXPECT_NE(s.chapterName, nullptr) << s.key;
  for (const char* key : {"@stageName", "Tip:coins", "Tip:diamonds", "Tip:crystals", "Tip:AD", "SurvivePass", "Race:Combo",
                          "MainBaseUI:UnlockTips", "Tip:CannotSave"})
    EXPECT_NE(StringTemplate::Tem(key), nullptr) << key;
  for (ResIapType pack : {ResIapType::card0, ResIapType::diamond3, ResIapType::coin3})
    EXPECT_NE(IapResTemplate::Tem(pack), nullptr) << EnumName(pack);
  // Checked after every table above has been parsed, so an error logged by any of them fails here.
  EXPECT_EQ(w.log().Errors(), 0);

  // Without this reset the English strings would still be cached, and the new language would have
  // no effect.
  ConfigManager::Reset();
  TemplateLanguage::Set("chinese");
  EXPECT_EQ(StringTemplate::Dic().size(), rows("StringTemplate_Chinese"));
  // Comparing a full text shows that the Chinese table was really read and that its UTF-8
  // characters survived loading.
  EXPECT_EQ(StringTemplate::Tem("Tip:AD")->text, "视频还没准备好，请稍后再试");
}

TEST_F(ShippedContent, TheTuningAssetLoadsWithoutAnError) {
  const GameConfig& c = GameConfig::Instance();
  // SetUp has already created the GameConfig instance in this world, so any problem found while
  // loading it is in this list by now.
  EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
  EXPECT_FALSE(c.resDropWeight.empty());
  EXPECT_FALSE(c.timeRangeList.empty());
  for (const char* chest : {"chest1", "chest2", "boss"}) EXPECT_TRUE(content.chestNames.count(chest)) << chest;
  for (size_t i = 0; i < c.timeRangeList.size(); ++i) {
    TimeRange::TimeOfDay s, e;
    // Asserted because the comparison below needs both times to have been filled in.
    ASSERT_TRUE(TimeRange::TryParseTimeString(c.timeRangeList[i].startTime, s));
    ASSERT_TRUE(TimeRange::TryParseTimeString(c.timeRangeList[i].endTime, e));
    // A window may not run past midnight: its start has to be at or before its end on the same
    // day.
    EXPECT_LE(s, e) << "window " << i;
  }
}

// Each case damages one spot in a copy of the shipped texts and expects a message that points to
// it. The expected row numbers count the shipped rows: the appended stage is row 421 because 420
// precede it, so adding rows to a table can mean updating a case.
TEST_F(ShippedContent, ASeededBadCopyIsCaughtAtItsRowAndColumn) {
  struct Case {
    const char* name;
    const char* table;
    // Edits the table's text in place.
    std::function<void(std::string&)> seed;
    // Only the beginning of the message has to match, so a case may leave out the ending.
    std::string error;
  };
  // Builds a seed that changes the first occurrence of a text, holding its own copies of both
  // strings. If the shipped table no longer contains the text, the assertion says so directly,
  // instead of leaving a puzzling "error not found" later.
  auto replace = [](std::string from, std::string to) {
    return [from, to](std::string& t) {
      size_t at = t.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      t.replace(at, from.size(), to);
    };
  };
  // In the raw tables "%-%" separates rows and "%^%" separates columns. The first seed thus
  // appends a row of two cells, where the table has 17. The number case replaces the zeros of 100
  // with the letter O.
  const Case cases[] = {
      {"short row", "StageTemplate", [](std::string& t) { t += "%-%421%^%Prefabs/Stage/"; },
       "Tables/StageTemplate.txt: row 421 (key \"421\"): 2 columns, the table has 17"},
      {"repeated key", "ShopTemplate", [](std::string& t) { t += "%-%shop_card1%^%4"; },
       "Tables/ShopTemplate.txt: row 8 (key \"shop_card1\"), column 0 (key): repeated key"},
      {"a line break before a key", "StageTemplate", replace("%-%2%^%", "%-%\n2%^%"),
       "Tables/StageTemplate.txt: row 2 (key \"\n2\"), column 0 (key): white space"},
      {"stray blank in a text", "StringTemplate", replace("%^%Downtown", "%^%Downtown "),
       "Tables/StringTemplate.txt: row 11 (key \"Chapter_1\"), column 1 (text): white space around \"Downtown \""},
      {"an enumeration name that does not exist", "StageTemplate", replace("Rascal,Soldier%-%", "Rascal,Sodlier%-%"),
       "Tables/StageTemplate.txt: row 1 (key \"1\"), column 16 (adCharacter): \"Sodlier\" is not a RoleType"},
      {"a number that is not one", "MainEnemyUpgradeTemplate", replace("1%^%100%^%", "1%^%1OO%^%"),
       "Tables/MainEnemyUpgradeTemplate.txt: row 1 (key \"1\"), column 1 (TowerA): \"1OO\" is not an integer"},
      {"a missing string key", "SlimeLevelTemplate", replace("SlimeName:2", "SlimeName:22"),
       "Tables/SlimeLevelTemplate.txt: row 2 (key \"2\"), column 1 (slimeNameList): no string \"SlimeName:22\""},
      {"a key only in one language", "StringTemplate_Chinese", replace("%-%Race:Combo%^%", "%-%Race:Kombo%^%"),
       "Tables/StringTemplate.txt: row 7 (key \"Race:Combo\"): missing from Tables/StringTemplate_Chinese.txt"},
      {"a reward without a chest", "StageTemplate", replace("%^%boss%^%", "%^%bos%^%"),
       "Tables/StageTemplate.txt: row 10 (key \"10\"), column 4 (reward): \"bos\" has no rewardDrop entry"},
      {"four rewards expected", "RaceStageTemplate", replace("%^%50,100,150,200%^%", "%^%50,100,150%^%"),
       "Tables/RaceStageTemplate.txt: row 1 (key \"1\"), column 3 (coin): \"50,100,150\" has 3 numbers, needs 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so the damage from one seed cannot reach the next.
    Content bad = content;
    c.seed(bad.texts.at(c.table));
    auto errors = bad.Check();
    // Further errors are allowed, since one change can break several rules: a renamed string key
    // is both missing from one table and unknown in the other.
    bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(c.error) == 0; });
    EXPECT_TRUE(found) << "wanted: " << c.error << "\ngot:" << Joined(errors);
  }

  // A bad copy of the tuning asset names the file and the field.
  GameConfig config;
  // Two faults in one text: "Gold" is no LootObject and "noon" is no time of day. Both messages
  // are expected from a single Load, so loading must carry on after the first fault. A local
  // GameConfig is used, which leaves the shared instance alone.
  auto j = nlohmann::json::parse(R"({"resDropWeight": [{"lootObject": "Gold", "weight": 5}], "timeRangeList": [{"startTime": "noon", "endTime": "13:00"}]})");
  EXPECT_FALSE(config.Load(j, w.world(), "Config/GameConfig.json"));
  std::string all = Joined(w->resources().errors());
  EXPECT_NE(all.find("Config/GameConfig.json: <root>: lootObject: expected an enumeration value, found \"Gold\""), std::string::npos) << all;
  EXPECT_NE(all.find("Config/GameConfig.json: <root>: timeRangeList[0]"), std::string::npos) << all;
}

// --- configuration assets of the save store and the loot tables -----------------------------

TEST_F(ShippedContent, EveryRoleTypeHasARecordAndAtMostOneClass) {
  // Makes both assets load again inside this test, so that their errors land in the world whose
  // lists are checked below.
  RoleTypeSO::ResetInstance();
  RoleClassSO::ResetInstance();
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  const RoleClassSO& classes = RoleClassSO::Instance();
  EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
  EXPECT_EQ(w.log().Errors(), 0);  // no repeated record, no role type in two classes
  // Covers the role types numbered 1 to 44. Gooler, number 0, has its class checked separately
  // below, and higher numbers such as Pumpkin's 104 are outside this loop.
  for (int t = 1; t <= 44; ++t) {
    EXPECT_TRUE(roles.roleInfoDict.count(static_cast<RoleType>(t))) << "no record for " << EnumName(static_cast<RoleType>(t));
    EXPECT_NE(classes.GetRoleClassByRoleType(static_cast<RoleType>(t)), RoleClass::None) << EnumName(static_cast<RoleType>(t));
  }
  EXPECT_EQ(classes.GetRoleClassByRoleType(RoleType::Gooler), RoleClass::Master);
  // Without this check an empty list would let the following loop pass without testing anything.
  EXPECT_FALSE(roles.GetAllSpecialRoleInfos().empty());
  for (const auto& info : roles.GetAllSpecialRoleInfos()) EXPECT_GT(info.needCard, 0) << EnumName(info.roleType);
  std::vector<RoleClass> order;
  for (const auto& c : classes.roleList) {
    order.push_back(c.RoleClass);
    EXPECT_FALSE(c.RoleClassShowName.empty()) << EnumName(c.RoleClass);
    EXPECT_GT(c.GetUpgradeRes(ResType::Coin, 2), 0) << EnumName(c.RoleClass);
  }
  // The order of the asset's list is compared too, so moving a class fails as surely as leaving
  // one out.
  EXPECT_EQ(order, (std::vector<RoleClass>{RoleClass::Master, RoleClass::Melee, RoleClass::Range, RoleClass::Spout,
                                           RoleClass::Tools, RoleClass::Vehicle, RoleClass::Machine, RoleClass::Cannon}));
  RoleTypeSO::ResetInstance();
  RoleClassSO::ResetInstance();
}

TEST_F(ShippedContent, EveryModeWithABuildingHasAnUnlockRow) {
  TemplateLanguage::Set("english");
  // Tem answers null for a mode without a row, which is what fails here. The second loop asks for
  // level 1 because that is where each bought property starts in a fresh store.
  for (GameType t : {GameType::SurviveStage, GameType::Sweeping, GameType::Clean, GameType::Race, GameType::Merge,
                     GameType::Shop, GameType::CrazyStage})
    EXPECT_NE(GameUnlockTemplate::Tem(t), nullptr) << EnumName(t);
  for (PropType t : {PropType::Hp, PropType::DamageBonus, PropType::CollectRange, PropType::AttachDuration})
    EXPECT_NE(PlayerPropTemplate::Tem(t, 1), nullptr) << EnumName(t);
}

// A taken-over body's control time is the AttachDuration row at its skill level + 1, and
// each slime level naming the skill adds one: every reachable row must exist (a missing one
// reads 0 s and would end control in the first frame).
TEST_F(ShippedContent, EveryReachableControlTimeHasARow) {
  TemplateLanguage::Set("english");
  // Counts every mention over all slime levels and not distinct names, as each further mention
  // raises the skill by one.
  int skillLevels = 0;
  for (const SlimeLevelTemplate& row : SlimeLevelTemplate::Dic()) {
    std::string_view rest = row.skill;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      // Compares the whole piece between commas, so a longer name that merely contains this one is
      // not counted. When no comma is left, substr takes the rest of the text and the next line
      // empties it, which ends the loop.
      if (rest.substr(0, comma) == "AttachDuration") ++skillLevels;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  // The count plus one is the highest level: two mentions make levels 1, 2 and 3 reachable, and
  // all three need a row with a positive value.
  for (int level = 1; level <= skillLevels + 1; ++level) {
    const PlayerPropTemplate* row = PlayerPropTemplate::Tem(PropType::AttachDuration, level);
    ASSERT_NE(row, nullptr) << "AttachDuration:" << level;
    EXPECT_GT(row->value, 0) << "AttachDuration:" << level;
  }
}

TEST_F(ShippedContent, TheSmallWeaponTableStartsAtStageLevel1) {
  SmallWeaponSO::ResetInstance();
  const SmallWeaponSO& t = SmallWeaponSO::Instance();
  EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
  EXPECT_EQ(w.log().Errors(), 0);
  auto kinds = GameConstant::WeaponObject();
  // Vector equality also compares order, so the asset must list the weapons in the same sequence
  // as the constant.
  EXPECT_EQ(t.lootWeapons, std::vector<LootObject>(kinds.begin(), kinds.end()));
  EXPECT_EQ(t.slotLootPools.size(), 5u);
  // Guards the front() call below, which is undefined on an empty vector.
  ASSERT_FALSE(t.levelLootPools.empty());
  EXPECT_EQ(t.levelLootPools.front().stageLevel, 1);
  // Starts at 1 to compare each pool with the one before it. Levels must strictly rise, so two
  // pools for the same stage level fail as well.
  for (size_t i = 1; i < t.levelLootPools.size(); ++i)
    EXPECT_LT(t.levelLootPools[i - 1].stageLevel, t.levelLootPools[i].stageLevel) << "stage pool " << i;
  // None is a valid entry next to the weapon kinds, so a pool may contain a result that is no
  // weapon.
  auto isWeaponOrNothing = [&](LootObject o) {
    return o == LootObject::None || std::find(kinds.begin(), kinds.end(), o) != kinds.end();
  };
  for (const auto& p : t.slotLootPools)
    for (const auto& e : p.lootWeapons) EXPECT_TRUE(isWeaponOrNothing(e.lootObject)) << EnumName(e.lootObject);
  for (const auto& p : t.levelLootPools)
    for (const auto& e : p.lootWeapons) EXPECT_TRUE(isWeaponOrNothing(e.lootObject)) << EnumName(e.lootObject);
  // The ratio has to lie between 0 and 1, both ends included.
  EXPECT_GE(t.levelDropWeaponRatio, 0.0f);
  EXPECT_LE(t.levelDropWeaponRatio, 1.0f);
  SmallWeaponSO::ResetInstance();
}

TEST_F(ShippedContent, ThePropertyDisplayAssetsLoadWithoutAnError) {
  // Both assets are loaded by the Instance calls that follow, so the error checks have to come
  // after those calls to see anything.
  PropCollect::ResetInstance();
  PropConfig::ResetInstance();
  EXPECT_FALSE(PropCollect::Instance().GetPlayerPropList(RoleType::Gooler).empty());
  EXPECT_TRUE(PropConfig::Instance().IsPropNeedShow(PropType::Hp));
  EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
  EXPECT_EQ(w.log().Errors(), 0);
  PropCollect::ResetInstance();
  PropConfig::ResetInstance();
}
