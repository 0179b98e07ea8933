/*
 * Checks how MergeGameData records travel between objects and JSON text in a key-value store. The
 * fixture installs an in-memory RecordStore, so the loads through DataManager and the records' own
 * saves work on a map that the tests can fill and read as raw text. A load puts the key it was
 * asked for into the record, and a later save writes back to that key. Missing, damaged and partly
 * readable texts each have their own outcome, and the date format used inside the records is
 * tested by itself at the end.
 */
#include "game/data/DataManager.h"
#include "game/data/MergeGameData.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

using namespace game;

namespace {

// Counts writes and saves apart, so a test can tell a value that was set from a request to persist
// it.
class MemoryStore : public RecordStore {
 public:
  std::string GetString(const std::string& key, const std::string& def) override {
    auto it = values.find(key);
    return it == values.end() ? def : it->second;
  }
  void SetString(const std::string& key, const std::string& value) override {
    values[key] = value;
    ++writes;
  }
  void Save() override { ++saves; }

  std::map<std::string, std::string> values;
  int writes = 0, saves = 0;
};

class Records : public ::testing::Test {
 protected:
  // The installed pointer refers to a member of this fixture, so TearDown must take it out again
  // before the store is destroyed.
  void SetUp() override { RecordStore::Set(&store); }
  void TearDown() override { RecordStore::Set(nullptr); }
  MemoryStore store;
  testing_support::LogCapture log;
};

MergeGameData Farm() {
  MergeGameData d;
  d.DataKey = "MergeGameData";
  d.slimeLevelList = {1, 3, 3};
  d.shitLevelList = {2};
  // The one-digit month, day, minute and second show the zero padding, and hour 14 shows the
  // 24-hour clock.
  d.hatchingEggDatas = {{1, 4, InvariantDateTime::Make(2026, 3, 7, 14, 5, 9)},
                        {2, 5, InvariantDateTime::Make(2026, 12, 31, 23, 59, 59)}};
  return d;
}

void ExpectSame(const MergeGameData& a, const MergeGameData& b) {
  EXPECT_EQ(a.DataKey, b.DataKey);
  EXPECT_EQ(a.slimeLevelList, b.slimeLevelList);
  EXPECT_EQ(a.shitLevelList, b.shitLevelList);
  EXPECT_EQ(a.hatchingEggDatas, b.hatchingEggDatas);
}

}  // namespace

TEST_F(Records, TheDictionaryFormIsCompactWithDatesAndKeyLast) {
  // Dict writes DataKey after the lists, while Plain, checked below, writes it first. The adjacent
  // literals join into one text without spaces.
  EXPECT_EQ(Farm().ToJson(JsonFlavour::Dict),
            R"({"slimeLevelList":[1,3,3],"shitLevelList":[2],"hatchingEggDatas":[)"
            R"({"nestNo":1,"eggLevel":4,"bornDateTime":"03/07/2026 14:05:09"},)"
            R"({"nestNo":2,"eggLevel":5,"bornDateTime":"12/31/2026 23:59:59"}],"DataKey":"MergeGameData"})");
  MergeGameData empty;
  empty.DataKey = "MergeInPocket";
  EXPECT_EQ(empty.ToJson(JsonFlavour::Plain),
            R"({"DataKey":"MergeInPocket","slimeLevelList":[],"shitLevelList":[],"hatchingEggDatas":[]})");
}

TEST_F(Records, EachFlavourReadsWhatEitherWrote) {
  // Runs all four pairings of writer and reader. In the trace number the tens digit is the writer
  // and the units digit the reader.
  for (JsonFlavour writer : {JsonFlavour::Plain, JsonFlavour::Dict}) {
    for (JsonFlavour reader : {JsonFlavour::Plain, JsonFlavour::Dict}) {
      SCOPED_TRACE(int(writer) * 10 + int(reader));
      // Without this, text left by the previous pairing could satisfy the load even if this save
      // wrote nothing.
      store.values.clear();
      MergeGameData farm = Farm();
      if (writer == JsonFlavour::Plain) farm.SaveData();
      else farm.SaveDataWithDict();
      ASSERT_EQ(store.values.count("MergeGameData"), 1u);
      MergeGameData back = reader == JsonFlavour::Plain ? DataManager::LoadData<MergeGameData>("MergeGameData")
                                                        : DataManager::LoadDataWithDict<MergeGameData>("MergeGameData");
      ExpectSame(back, farm);
      // Read back, it saves to the same key again.
      back.slimeLevelList.push_back(7);
      back.SaveData();
      EXPECT_EQ(DataManager::LoadData<MergeGameData>("MergeGameData").slimeLevelList, (std::vector<int>{1, 3, 3, 7}));
    }
  }
}

TEST_F(Records, AFreshKeyIsFilledWithAnEmptyRecordAtOnce) {
  MergeGameData pocket = DataManager::LoadData<MergeGameData>("MergeInPocket");
  // The key comes from the load's argument, since the store held no text to read it from.
  EXPECT_EQ(pocket.DataKey, "MergeInPocket");
  EXPECT_TRUE(pocket.slimeLevelList.empty());
  EXPECT_EQ(store.values["MergeInPocket"],
            R"({"DataKey":"MergeInPocket","slimeLevelList":[],"shitLevelList":[],"hatchingEggDatas":[]})");
  EXPECT_GE(store.saves, 1);
  // Two loads are two independent records.
  MergeGameData again = DataManager::LoadData<MergeGameData>("MergeInPocket");
  // Changed after both loads: if the two records shared a list, the 2 would show up in the other
  // one.
  pocket.slimeLevelList.push_back(2);
  EXPECT_TRUE(again.slimeLevelList.empty());
}

// A text without a usable DataKey takes the key it was loaded under. A save with an empty key
// writes nothing, so otherwise the player's later changes would be lost.
TEST_F(Records, ARecordWithoutItsKeyKeepsSaving) {
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"no DataKey", R"({"slimeLevelList":[4,5]})"},
      {"empty DataKey", R"({"DataKey":"","slimeLevelList":[4,5]})"},
      {"null DataKey", R"({"DataKey":null,"slimeLevelList":[4,5]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.values = {{"MergeInPocket", c.stored}};
    MergeGameData pocket = DataManager::LoadData<MergeGameData>("MergeInPocket");
    EXPECT_EQ(pocket.DataKey, "MergeInPocket");
    EXPECT_EQ(pocket.slimeLevelList, (std::vector<int>{4, 5}));
    pocket.slimeLevelList.push_back(6);
    pocket.SaveData();
    EXPECT_EQ(DataManager::LoadData<MergeGameData>("MergeInPocket").slimeLevelList, (std::vector<int>{4, 5, 6}));
    EXPECT_NE(store.values["MergeInPocket"].find(R"("DataKey":"MergeInPocket")"), std::string::npos);
  }
}

TEST_F(Records, ATextThatIsNoRecordIsKeptAside) {
  // The texts fail in three ways: invalid JSON, JSON that is not an object, and an object with a
  // member of the wrong type or size. 99999999999 is valid JSON but exceeds the 2147483647 a
  // 32-bit int can hold. One bad member is enough to reject the whole record.
  const char* texts[] = {
      "{not json",
      "[1,2,3]",
      "42",
      R"({"slimeLevelList":"lots"})",
      R"({"slimeLevelList":[1,"two"]})",
      R"({"slimeLevelList":[99999999999]})",
      R"({"hatchingEggDatas":[{"nestNo":"one"}]})",
      R"({"DataKey":7})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    store.values = {{"MergeGameData", text}};
    // Errors logged for the previous text would otherwise satisfy the check below.
    log.Clear();
    MergeGameData farm = DataManager::LoadDataWithDict<MergeGameData>("MergeGameData");
    EXPECT_EQ(farm.DataKey, "MergeGameData");
    EXPECT_TRUE(farm.slimeLevelList.empty());
    EXPECT_EQ(store.values["MergeGameData_corrupt"], text);
    EXPECT_TRUE(log.ContainsError("MergeGameData_corrupt"));
    // The load goes on with an empty record in the key.
    EXPECT_EQ(DataManager::LoadDataWithDict<MergeGameData>("MergeGameData").DataKey, "MergeGameData");
  }
}

// The tolerant side of loading: an unknown member is passed over, and an unreadable date costs
// that date alone, while the egg and the rest of the record stay.
TEST_F(Records, UnknownMembersAndAnUnreadableDateDoNotCostTheRecord) {
  store.values = {{"MergeGameData",
                   R"({"future":{"x":1},"slimeLevelList":[2,2],)"
                   R"("hatchingEggDatas":[{"nestNo":1,"eggLevel":3,"bornDateTime":"yesterday"},)"
                   R"({"nestNo":2,"eggLevel":4,"bornDateTime":"3/7/2026 4:05"}],"DataKey":"MergeGameData"})"}};
  MergeGameData farm = DataManager::LoadData<MergeGameData>("MergeGameData");
  EXPECT_EQ(farm.slimeLevelList, (std::vector<int>{2, 2}));
  ASSERT_EQ(farm.hatchingEggDatas.size(), 2u);
  EXPECT_EQ(farm.hatchingEggDatas[0].bornDateTime, InvariantDateTime::MinValue());
  // One-digit month, day and hour are accepted, and missing seconds count as 0.
  EXPECT_EQ(farm.hatchingEggDatas[1].bornDateTime, InvariantDateTime::Make(2026, 3, 7, 4, 5, 0));
  EXPECT_TRUE(log.ContainsError("nest 1"));
  // A bad date is logged with its nest number but does not count as corruption, so no copy is set
  // aside.
  EXPECT_EQ(store.values.count("MergeGameData_corrupt"), 0u);
}

TEST_F(Records, ARecordMadeDirectlyHasNoKeyAndSavesNothing) {
  MergeGameData d;
  d.slimeLevelList = {1};
  EXPECT_TRUE(d.DataKey.empty());
  // With no key there is nowhere to write, so both forms of save refuse and log one warning each.
  d.SaveData();
  d.SaveDataWithDict();
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("SaveData Parameter Error empty id"));
}

TEST(InvariantDateTime, FormatsAndParses) {
  struct Case {
    const char* text;
    bool ok;
    const char* formatted;
  };
  // Parsing takes one-digit parts and a missing time or seconds, and formatting always pads to the
  // full form. February 29 passes in the leap year 2024 and fails in 2025; hour 24, a T separator
  // and year-first order fail too.
  const Case cases[] = {
      {"03/07/2026 14:05:09", true, "03/07/2026 14:05:09"},
      {"3/7/2026 4:05:09", true, "03/07/2026 04:05:09"},
      {"12/31/2026", true, "12/31/2026 00:00:00"},
      {"01/01/0001 00:00:00", true, "01/01/0001 00:00:00"},
      {"02/29/2024 23:59", true, "02/29/2024 23:59:00"},
      {"02/29/2025 10:00:00", false, nullptr},
      {"13/01/2026 10:00:00", false, nullptr},
      {"03/07/2026 24:00:00", false, nullptr},
      {"03/07/2026T10:00:00", false, nullptr},
      {"2026-03-07 10:00:00", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    DateTime t{};
    ASSERT_EQ(InvariantDateTime::TryParse(c.text, t), c.ok) << c.text;
    // Rejected rows have a null formatted text, so it must not be compared for them.
    if (c.ok) {
      EXPECT_EQ(InvariantDateTime::Format(t), c.formatted);
    }
  }
}
