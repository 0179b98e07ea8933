/*
 * Tests the ConfigAsset base through two small assets. Instance reads the JSON registered under
 * the asset's resource path on first use and keeps that copy until ResetInstance, while Load fills
 * a separate object from JSON handed to it. Both run the field read, then CheckFields where the
 * asset has one, then Init. The assets count those calls, so the tests can see which steps ran,
 * also when the text is missing or has bad fields.
 */
#include "game/data/config/ConfigAsset.h"

#include "game/data/config/ConfigAssetLoader.h"

#include "engine/core/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A small asset: one number checked after the read, and an index rebuilt by Init.
struct SampleAsset : game::ConfigAsset<SampleAsset> {
  int value = 7;
  std::vector<int> list;
  // Starts at -1 so that an Init over an empty list, which gives 0, differs from no Init at all.
  int total = -1;  // by Init
  int inits = 0;
  int checks = 0;

  static constexpr std::string_view kResourcePath = "Config/SampleAsset";
  static constexpr std::string_view kAssetName = "SampleAsset";
  static void Fields(engine::FieldList<SampleAsset>& f) { f.Field("value", &SampleAsset::value).Field("list", &SampleAsset::list); }
  // Runs after the fields are read, so it reports and repairs a value that had the right type but
  // broke a rule.
  void CheckFields(engine::LoadContext& ctx) {
    ++checks;
    if (value < 0) {
      ctx.Error("value", "must not be negative; 0 instead");
      value = 0;
    }
  }
  void Init() {
    ++inits;
    // Starting again from 0 keeps a repeated Init from adding to the old sum.
    total = 0;
    for (int v : list) total += v;
  }
};

// Without CheckFields of its own.
struct PlainAsset : game::ConfigAsset<PlainAsset> {
  int value = 1;
  int inits = 0;
  static constexpr std::string_view kResourcePath = "Config/PlainAsset";
  static constexpr std::string_view kAssetName = "PlainAsset";
  static void Fields(engine::FieldList<PlainAsset>& f) { f.Field("value", &PlainAsset::value); }
  void Init() { ++inits; }
};

struct ConfigAssetFixture : testing::Test {
  // The shared copies outlive a test, so they are dropped before and after it. The world is a
  // member: it exists before this body runs and is destroyed after the destructor's body.
  ConfigAssetFixture() {
    SampleAsset::ResetInstance();
    PlainAsset::ResetInstance();
  }
  ~ConfigAssetFixture() override {
    SampleAsset::ResetInstance();
    PlainAsset::ResetInstance();
  }
  testing_support::TestWorld w;
};

}  // namespace

TEST_F(ConfigAssetFixture, InstanceLoadsOnceWithTheCheckAndInitUntilReset) {
  w->resources().AddText("Config/SampleAsset", R"({"value": -3, "list": [1, 2, 3]})");
  SampleAsset& a = SampleAsset::Instance();
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(a.total, 6);
  EXPECT_EQ(a.checks, 1);
  EXPECT_EQ(a.inits, 1);
  ASSERT_EQ(w->resources().errors().size(), 1u);
  EXPECT_NE(w->resources().errors()[0].find("value"), std::string::npos);

  // A new text under the same path has no effect while the shared copy exists.
  w->resources().AddText("Config/SampleAsset", R"({"value": 4})");
  EXPECT_EQ(&SampleAsset::Instance(), &a);
  EXPECT_EQ(SampleAsset::Instance().value, 0) << "the shared copy is read once";
  EXPECT_EQ(a.inits, 1);

  SampleAsset::ResetInstance();
  // The new text has no list, so Init sums to 0, and the counter is 1 again because this is a new
  // object.
  EXPECT_EQ(SampleAsset::Instance().value, 4);
  EXPECT_EQ(SampleAsset::Instance().total, 0);
  EXPECT_EQ(SampleAsset::Instance().inits, 1);
}

TEST_F(ConfigAssetFixture, AMissingAssetKeepsTheDefaultsAndStillInits) {
  testing_support::LogCapture log;
  SampleAsset& a = SampleAsset::Instance();
  EXPECT_EQ(a.value, 7);
  EXPECT_EQ(a.total, 0);
  // Nothing was read, so there is nothing to check, yet Init still has to build the derived total.
  EXPECT_EQ(a.checks, 0);
  EXPECT_EQ(a.inits, 1);
  EXPECT_TRUE(log.ContainsError("SampleAsset: 'Config/SampleAsset' could not be loaded"));
}

TEST_F(ConfigAssetFixture, LoadReportsBadFieldsAndCheckErrorsUnderTheFile) {
  struct Case {
    const char* json;
    bool ok;
    int value;
    size_t errors;
  };
  // False means at least one error, not an unusable object. -1 is read and then replaced by 0 in
  // the check; "five" leaves the default 7, and the unknown typo adds the second error.
  const Case cases[] = {
      {R"({"value": 5, "list": [2, 2]})", true, 5, 0},
      {R"({"value": -1})", false, 0, 1},
      {R"({"value": "five", "typo": 1})", false, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    w->resources().ClearErrors();
    SampleAsset a;
    EXPECT_EQ(a.Load(nlohmann::json::parse(c.json), w.world(), "Sample.json"), c.ok);
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(a.checks, 1);
    EXPECT_EQ(a.inits, 1);
    ASSERT_EQ(w->resources().errors().size(), c.errors);
    for (const std::string& e : w->resources().errors()) EXPECT_NE(e.find("Sample.json"), std::string::npos) << e;
  }
}

TEST_F(ConfigAssetFixture, AnAssetWithoutACheckReadsItsFields) {
  w->resources().AddText("Config/PlainAsset", R"({"value": 9})");
  EXPECT_EQ(PlainAsset::Instance().value, 9);
  EXPECT_EQ(PlainAsset::Instance().inits, 1);
  PlainAsset p;
  // A bad field makes Load return false, but the default stays and Init still runs.
  EXPECT_FALSE(p.Load(nlohmann::json::parse(R"({"value": "nine"})"), w.world(), "Plain.json"));
  EXPECT_EQ(p.value, 1);
  EXPECT_EQ(p.inits, 1);
}
