/*
 * Feeds small texts to the game's template classes and checks the rows, lookups, logged errors and
 * choice of language that come out. A test registers text with Table, and the first lookup through
 * Tem, Lis or Dic parses it. Parsed tables, the language and its conversion hook outlive a single
 * test, so the fixture resets them between tests. A test that swaps a text or the language midway
 * has to call ConfigManager::Reset before it looks again.
 */
#include "game/data/tables/CleanStageTemplate.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/types/GameConstant.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/data/tables/ShopTemplate.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/SoundTemplate.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/TemplateLanguage.h"

#include "engine/core/Resources.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Small inline tables in place of the shipped ones.
class Templates : public ::testing::Test {
 protected:
  Templates() {
    testing_support::TestWorldOptions o;
    o.contentDir = ::testing::TempDir() + "no-content";  // nothing but the fixtures below
    world_ = std::make_unique<testing_support::TestWorld>(o);
    // Each of these tables starts out registered with an empty text, so a test supplies only the
    // ones it needs. A later Table call with the same name replaces the text.
    for (const char* name : {"CleanStageTemplate", "CrazyStageOutTemplate", "CrazyStageSimulateTemplate",
                             "CrazyStageTemplate", "EnemyExpTemplate", "GameUnlockTemplate", "IapResTemplate",
                             "MainEnemyUpgradeTemplate", "PlayerLevelUpTemplate", "PlayerPropTemplate",
                             "RaceStageTemplate", "ShopTemplate", "SlimeLevelTemplate", "SoundTemplate",
                             "StageTemplate", "StringTemplate", "StringTemplate_Chinese", "SurviveTemplate"})
      Table(name, "");
  }
  void SetUp() override {
    ConfigManager::Reset();
    TemplateLanguage::Set("english");
  }
  // The hook and the language are static and would otherwise leak into the tests that run next,
  // among them the TemplateLanguage test, which expects to start with no language set.
  void TearDown() override {
    ConfigManager::Reset();
    ConfigManager::onLanguageConvert = nullptr;
    TemplateLanguage::Set("");
  }
  // Takes effect at the first lookup after a Reset; new text for a table that was already read
  // goes unnoticed.
  void Table(const std::string& name, const std::string& text) {
    (*world_)->resources().AddText(std::string(ConfigManager::kTableFolder) + name, text);
  }
  testing_support::LogCapture& log() { return world_->log(); }

  std::unique_ptr<testing_support::TestWorld> world_;
};

// Builds one row of 17 columns. The key also ends the prefab name, so key "1" gives "Stage1". The
// run 1 to 6 puts a different number in each column, so a shifted column shows up, for example in
// difficultHP, which must be 6.
std::string StageRow(const std::string& key, const std::string& chapterNames, const std::string& coin = "10") {
  return key + "%^%Prefabs/Stage/%^%Stage" + key + "%^%1%^%chest2%^%" + chapterNames +
         "%^%name%^%1%^%2%^%3%^%4%^%5%^%6%^%" + coin + "%^%3%^%Tank,Car%^%Soldier";
}

}  // namespace

TEST_F(Templates, RowsAreReadInOrderWithTheirColumns) {
  Table("StringTemplate", "Chapter:1%^%The City%-%Chapter:2%^%The Lab");
  Table("StageTemplate", StageRow("1", "Chapter:1") + "%-%" + StageRow("2", "Chapter:2,,Missing,Chapter:1", "1,000") +
                             "%-%" + StageRow("10", "", "12abc"));
  const StageTemplate* s1 = StageTemplate::Tem(1);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->path, "Prefabs/Stage/");
  EXPECT_EQ(s1->prefab, "Stage1");
  EXPECT_EQ(s1->chapter, 1);
  EXPECT_EQ(s1->reward, "chest2");
  EXPECT_EQ(s1->difficult, 1);
  EXPECT_EQ(s1->difficultHP, 6);
  EXPECT_EQ(s1->coin, 10);
  EXPECT_EQ(s1->diamond, 3);
  EXPECT_EQ(s1->rebornCharacter, "Tank,Car");
  EXPECT_EQ(s1->adCharacter, "Soldier");
  ASSERT_NE(s1->chapterName, nullptr);
  EXPECT_EQ(s1->chapterName->text, "The City");

  const StageTemplate* s2 = StageTemplate::Tem("2");
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->coin, 1000);
  // The empty piece is skipped; the missing key leaves an empty entry in its place.
  ASSERT_EQ(s2->chapterNameList.size(), 3u);
  EXPECT_EQ(s2->chapterNameList[0]->text, "The Lab");
  EXPECT_EQ(s2->chapterNameList[1], nullptr);
  EXPECT_EQ(s2->chapterNameList[2]->text, "The City");
  // Compares pointers: chapterName is the very StringTemplate row that the list's first entry
  // points to, not an equal one.
  EXPECT_EQ(s2->chapterName, s2->chapterNameList[0]);

  const StageTemplate* s10 = StageTemplate::Tem(10);
  ASSERT_NE(s10, nullptr);
  // "12abc" is no integer, so coin falls back to 0. The row is kept, and the error count at the
  // end shows that nothing is logged for it.
  EXPECT_EQ(s10->coin, 0);
  EXPECT_TRUE(s10->chapterNameList.empty());
  EXPECT_EQ(s10->chapterName, nullptr);

  EXPECT_EQ(StageTemplate::Tem(3), nullptr);
  EXPECT_EQ(log().Errors(), 0);
}

TEST_F(Templates, TemJoinsKeysAndLisMatchesWholeKeyParts) {
  Table("PlayerPropTemplate", "Hp:1%^%100%^%0%-%Hp:3%^%150.5%^%300%-%Hp:30%^%900%^%1");
  Table("CleanStageTemplate",
        "Clean1%^%p/%^%a%^%1,2%^%3%-%Sweeping1%^%p/%^%b%^%4%^%5%-%Clean2%^%p/%^%c%^%6%^%7");
  Table("StageTemplate", StageRow("3", "") + "%-%" + StageRow("30", "") + "%-%" + StageRow("3:1", "") + "%-%" +
                             StageRow("1", ""));

  // Key parts are joined with a colon: "Hp" and 3 become "Hp:3", so both calls must answer the
  // same row.
  const PlayerPropTemplate* byParts = PlayerPropTemplate::Tem("Hp", 3);
  ASSERT_NE(byParts, nullptr);
  EXPECT_EQ(byParts, PlayerPropTemplate::Tem("Hp:3"));
  EXPECT_FLOAT_EQ(byParts->value, 150.5f);
  EXPECT_EQ(byParts->price, 300);
  EXPECT_EQ(CleanStageTemplate::Tem(EnumName(GameType::Clean) + "2")->prefab, "c");

  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  auto keysOf = [](const std::vector<const StageTemplate*>& rows) {
    std::vector<std::string> k;
    for (auto* r : rows) k.push_back(r->key);
    return k;
  };
  // Lis keeps the table's order and compares whole parts from the front of the key: 3 takes "3"
  // and "3:1" but not "30", which merely begins with the same digit.
  EXPECT_EQ(keysOf(StageTemplate::Lis()), (std::vector<std::string>{"3", "30", "3:1", "1"}));
  EXPECT_EQ(keysOf(StageTemplate::Lis(3)), (std::vector<std::string>{"3", "3:1"}));
  EXPECT_EQ(keysOf(StageTemplate::Lis(3, 1)), (std::vector<std::string>{"3:1"}));
  EXPECT_EQ(keysOf(StageTemplate::Lis("30")), (std::vector<std::string>{"30"}));
  EXPECT_TRUE(StageTemplate::Lis(4).empty());

  const auto& dic = StageTemplate::Dic();
  ASSERT_EQ(dic.size(), 4u);
  EXPECT_EQ(dic[0].key, "3");
  EXPECT_EQ(dic.Find("3:1")->prefab, "Stage3:1");
}

TEST_F(Templates, ABadRowStopsTheParseAndKeepsTheRowsBefore) {
  struct Case {
    const char* name;
    std::string text;
    size_t rowsKept;
    const char* error;
  };
  // In the repeated key case rows a and b stay, the second a stops the parse, and d is lost
  // although it is well formed. Row numbers in the messages start at 1, and a null error means
  // that nothing may be logged.
  const Case cases[] = {
      {"short row", "a%^%1%-%b%-%c%^%3", 1, "row 2 (key \"b\") has 1 columns"},
      {"repeated key", "a%^%1%-%b%^%2%-%a%^%3%-%d%^%4", 2, "row 3 repeats the key \"a\""},
      {"trailing separator", "a%^%1%-%b%^%2%-%", 2, "row 3 (key \"\") has 1 columns"},
      {"extra columns are ignored", "a%^%1%^%extra%-%b%^%2", 2, nullptr},
      {"line breaks are part of values", "a%^%two\nlines%-%\nb%^%2", 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the Reset the later cases would see the rows parsed for the first one, and without
    // the Clear they would find errors logged earlier.
    ConfigManager::Reset();
    log().Clear();
    Table("ShopTemplate", c.text);
    Table("StringTemplate", c.text);
    EXPECT_EQ(ShopTemplate::Dic().size(), c.rowsKept);
    if (c.error) EXPECT_TRUE(log().ContainsError(std::string("ShopTemplate: ") + c.error)) << log().lines().size();
    else EXPECT_EQ(log().Errors(), 0);
  }
  // Reads the text left by the last case, so the one with line breaks has to stay at the end of
  // the list.
  EXPECT_EQ(StringTemplate::Tem("a")->text, "two\nlines");
  EXPECT_NE(StringTemplate::Tem("\nb"), nullptr);
}

TEST_F(Templates, ColumnKindsOfOtherTables) {
  Table("StringTemplate", "Slime:1%^%Blob");
  Table("SlimeLevelTemplate", "1%^%Slime:1%^%Shield,Wing");
  // The columns after the key are path, Delay, volume and IsLoop. In the win row "x" can't be read
  // and becomes 0, and "yes" becomes false, while " true " counts despite its spaces.
  Table("SoundTemplate", "hit%^%Audio/hit%^%0.25%^%0.8%^% true %-%win%^%Audio/win%^%x%^%1%^%yes");
  Table("GameUnlockTemplate", "Race%^%5%^%100%^%3600%^%Race Track");
  // slimeName is a key that gets resolved to a StringTemplate row, whereas skill keeps its
  // comma-separated text as it stands.
  EXPECT_EQ(SlimeLevelTemplate::Tem(1)->slimeName->text, "Blob");
  EXPECT_EQ(SlimeLevelTemplate::Tem(1)->skill, "Shield,Wing");
  const SoundTemplate* hit = SoundTemplate::Tem("hit");
  EXPECT_FLOAT_EQ(hit->Delay, 0.25f);
  EXPECT_FLOAT_EQ(hit->volume, 0.8f);
  EXPECT_TRUE(hit->IsLoop);
  EXPECT_FLOAT_EQ(SoundTemplate::Tem("win")->Delay, 0.0f);
  EXPECT_FALSE(SoundTemplate::Tem("win")->IsLoop);
  const GameUnlockTemplate* race = GameUnlockTemplate::Tem(GameType::Race);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->level, 5);
  EXPECT_EQ(race->cooldown, 3600);
  EXPECT_EQ(race->buildingname, "Race Track");
}

TEST_F(Templates, TheLanguagePicksTheStringTable) {
  Table("StringTemplate", "Tip:AD%^%Watch an ad");
  Table("StringTemplate_Chinese", "Tip:AD%^%看广告");
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {{"english", "Watch an ad"}, {"chinese", "看广告"}, {"chinesetraditional", "Watch an ad"}};
  for (const Case& c : cases) {
    // The language picks the table at the moment of reading, so each case needs a Reset first.
    // "chinesetraditional" gets the plain StringTemplate, not the Chinese one.
    ConfigManager::Reset();
    TemplateLanguage::Set(c.language);
    EXPECT_EQ(StringTemplate::Tem("Tip:AD")->text, c.text) << c.language;
  }
  ConfigManager::Reset();
  TemplateLanguage::Set("english");
  // The hook's answer wins over the language that was set: it turns english into chinese, so
  // StringTemplate_Chinese is read.
  ConfigManager::onLanguageConvert = [](const std::string&) { return std::string("chinese"); };
  EXPECT_EQ(StringTemplate::Tem("Tip:AD")->text, "看广告");
  // Once read, a table stays for the process: a later change of language does not reload.
  TemplateLanguage::Set("english");
  EXPECT_EQ(StringTemplate::Tem("Tip:AD")->text, "看广告");
}

TEST(TemplateLanguage, FollowsTheDeviceUnlessSet) {
  testing_support::FakeDevice device;
  struct Case {
    const char* system;
    const char* language;
  };
  // The device's name comes back in lower case, and ChineseSimplified is folded into chinese while
  // ChineseTraditional stays apart.
  const Case cases[] = {{"Chinese", "chinese"}, {"ChineseSimplified", "chinese"},
                        {"ChineseTraditional", "chinesetraditional"}, {"English", "english"}, {"Unknown", "unknown"}};
  for (const Case& c : cases) {
    device.SetLanguage(c.system);
    EXPECT_EQ(TemplateLanguage::Get(), c.language) << c.system;
  }
  // A language that was set holds even when the device changes afterwards. Once it is cleared, Get
  // follows the device's current language again.
  TemplateLanguage::Set("chinese");
  device.SetLanguage("English");
  EXPECT_EQ(TemplateLanguage::Get(), "chinese");
  TemplateLanguage::Set("");
  EXPECT_EQ(TemplateLanguage::Get(), "english");
}

// Takes away the text that the constructor registered. Lookups then answer null or an empty list,
// and the error names the path that was tried.
TEST_F(Templates, AMissingTableIsEmptyAndLogged) {
  (*world_)->resources().RemoveText("Tables/StageTemplate");
  EXPECT_EQ(StageTemplate::Tem(1), nullptr);
  EXPECT_TRUE(StageTemplate::Lis().empty());
  EXPECT_TRUE(log().ContainsError("Tables/StageTemplate"));
}
