/*
 * Pins down how TableReader turns raw table text into integers, floats, booleans, rows, columns
 * and lists. The Parse calls answer a default, 0 or false, for text they can't read, while
 * TryParseInt also reports the failure.
 */
#include "game/data/tables/TableReader.h"

#include <gtest/gtest.h>

#include <cmath>

using game::TableReader;

TEST(TableReader, IntegersAreReadLeniently) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Commas between digits are dropped, a minus may stand on either side, and parentheses negate.
  // Fractions and exponents pass as long as the result is whole and fits an int: "2.5e1" is 25,
  // but "1.5" and "1e10" fail.
  const Case cases[] = {
      {"42", true, 42},
      {"1,000", true, 1000},
      {"1,000,000", true, 1000000},
      {" -5 ", true, -5},
      {"+7", true, 7},
      {"5-", true, -5},
      {"(5)", true, -5},
      {"1.00", true, 1},
      {"1.", true, 1},
      {"1e3", true, 1000},
      {"2.5e1", true, 25},
      {"\xC2\xA4" "5", true, 5},
      {"5\xC2\xA4", true, 5},
      {"-0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"0.0000", true, 0},
      {"12abc", false, 0},
      {"1.5", false, 0},
      {"2147483648", false, 0},
      {"1e10", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {",5", false, 0},
      {"(5", false, 0},
      {"-(5)", false, 0},
      {"--5", false, 0},
      {"$5", false, 0},
      {"1 000", false, 0},
      {"0x10", false, 0},
      {"e5", false, 0},
      {"5e", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a successful parse that leaves v unwritten is
    // caught even where the result should be 0.
    int v = 99;
    EXPECT_EQ(TableReader::TryParseInt(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(TableReader::ParseInt(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(TableReader, FloatsAreReadLeniently) {
  struct Case {
    const char* text;
    float value;
  };
  // The comma is a group separator here too and never a decimal point, so "0,5" reads as 5.
  // Numbers beyond the range of a float, and "NaN", give 0.
  const Case cases[] = {
      {"0.5", 0.5f}, {".5", 0.5f},   {" 1.25 ", 1.25f}, {"-2.5", -2.5f}, {"2.5-", -2.5f}, {"(2.5)", -2.5f},
      {"1,000.5", 1000.5f}, {"0,5", 5.0f}, {"1e-2", 0.01f}, {"3E2", 300.0f}, {"12abc", 0.0f}, {"", 0.0f},
      {"1e400", 0.0f}, {"1e-400", 0.0f}, {"NaN", 0.0f}, {"0.1", 0.1f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TableReader::ParseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableReader, BooleansAreTrueOrFalseInAnyCase) {
  struct Case {
    const char* text;
    bool value;
  };
  const Case cases[] = {{"True", true}, {"true", true}, {" TRUE\t", true}, {"tRuE", true}, {"False", false},
                        {"1", false},   {"yes", false}, {"", false},       {"True1", false}};
  for (const Case& c : cases) EXPECT_EQ(TableReader::ParseBool(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableReader, SplitsRowsAndColumnsKeepingEmptyPieces) {
  // Rows are split first, at %-%, then columns within a row at %^%. Lists differ from both: they
  // lose their empty pieces.
  auto rows = TableReader::SplitRows("a%^%1%-%b%^%two\nlines%-%");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "");  // a trailing separator makes an empty last row
  auto cols = TableReader::SplitColumns(rows[1]);
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[1], "two\nlines");
  // A row that starts on a new line keeps the line break in its key.
  EXPECT_EQ(TableReader::SplitColumns(TableReader::SplitRows("a%^%1%-%\nb%^%2")[1])[0], "\nb");
  auto list = TableReader::SplitList("a,,b,");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b");
}
