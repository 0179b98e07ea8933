/*
 * Lays out short strings and checks the placed glyphs: how many lines they form, where they sit,
 * and which colour and size they carry. Layout fills a vector the caller owns, while Glyphs
 * returns a kept result whose recalculations layoutCount reveals. The later test changes one
 * property at a time on a single text and compares that counter before and after.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct TextFixture : ::testing::Test {
  testing_support::TestWorld tw;
  // Each call makes its own canvas with one text of font size 20. The text is not laid out here,
  // so a test can still change properties first.
  engine::Text* Make(const std::string& s, engine::Vec2 size) {
    auto* canvas = tw.Create("Canvas")->AddComponent<engine::Canvas>();
    auto* o = tw.Create("T", &canvas->transform());
    o->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    auto* t = o->AddComponent<engine::Text>();
    t->text = s;
    t->fontSize = 20;
    return t;
  }
  // Glyphs of one line share a baseline, so the size of the set is the number of lines. Rounding
  // keeps tiny float differences from counting as extra lines.
  static std::set<int> Baselines(const std::vector<engine::PlacedGlyph>& g) {
    std::set<int> b;
    for (auto& x : g) b.insert(static_cast<int>(std::lround(x.y)));
    return b;
  }
};

TEST_F(TextFixture, WrapsAtSpacesTruncatesAndAligns) {
  auto* t = Make("one two three four five six", {120, 1000});
  std::vector<engine::PlacedGlyph> g;
  t->Layout(g);
  EXPECT_GT(Baselines(g).size(), 1u);
  engine::Rect r = t->rectTransform()->rect();
  // Checks where each glyph starts, not where it ends.
  for (auto& x : g) EXPECT_LE(x.x, r.x + r.width) << static_cast<char>(x.codepoint);
  size_t wrapped = Baselines(g).size();

  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->Layout(g);
  EXPECT_EQ(Baselines(g).size(), 1u);
  // The unwrapped line is wider than the 120 unit box, which is why it had to break before.
  EXPECT_GT(t->preferredWidth(), 120);

  // Only whole lines that fit are kept when truncating; overflowing keeps them all.
  t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  // The earlier height of 1000 had room for the lines that 50 units now cut off.
  t->rectTransform()->SetSizeDelta({120, 50});
  t->Layout(g);
  EXPECT_LT(Baselines(g).size(), wrapped);
  EXPECT_GE(Baselines(g).size(), 1u);
  t->verticalOverflow = engine::VerticalWrapMode::Overflow;
  t->Layout(g);
  EXPECT_EQ(Baselines(g).size(), wrapped);

  // Centred: the one line is as far from the left edge as from the right.
  t->text = "mid";
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->rectTransform()->SetSizeDelta({300, 100});
  t->Layout(g);
  ASSERT_EQ(g.size(), 3u);
  r = t->rectTransform()->rect();
  float left = g.front().x - r.x;
  // What remains right of the line: in a 300 wide box, a 40 wide line starting 130 in leaves 300 -
  // 130 - 40 = 130.
  float right = r.x + r.width - (g.front().x + t->preferredWidth());
  EXPECT_NEAR(left, right, 1.5f);
}

TEST_F(TextFixture, RichTagsColourAndSizeTheirGlyphs) {
  auto* t = Make("a<color=#00FF00>b</color><size=40>c</size>", {300, 100});
  t->color = engine::Color(1, 1, 1, 1);
  std::vector<engine::PlacedGlyph> g;
  t->Layout(g);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].color, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(g[1].color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(g[2].size, 40);
  t->richText = false;
  t->Layout(g);
  // With tags off the markup itself is drawn, one glyph for each character of the string.
  EXPECT_EQ(g.size(), std::string("a<color=#00FF00>b</color><size=40>c</size>").size());
}

}  // namespace

namespace {

// The layout is kept until something that shapes it changes; each case changes one thing and
// says whether the glyphs must be laid out anew.
TEST_F(TextFixture, LayoutIsKeptUntilWhatShapesItChanges) {
  auto* t = Make("a <color=#00FF00>b</color> c", {300, 100});
  t->color = engine::Color(1, 1, 1, 1);
  const auto& first = t->Glyphs();
  // Three letters and two spaces: spaces are glyphs too, while the tags leave none.
  ASSERT_EQ(first.size(), 5u);
  const uint64_t base = t->layoutCount();
  for (int i = 0; i < 3; ++i) t->Glyphs();
  EXPECT_EQ(t->layoutCount(), base);

  struct Case {
    const char* what;
    std::function<void(engine::Text&)> change;
    bool relayout;
  } cases[] = {
      {"same text written again", [](engine::Text& x) { x.SetText(std::string_view("a <color=#00FF00>b</color> c")); }, false},
      {"text", [](engine::Text& x) { x.text = "a <color=#00FF00>b</color> d"; }, true},
      {"font size", [](engine::Text& x) { x.fontSize = 24; }, true},
      {"style", [](engine::Text& x) { x.fontStyle = engine::FontStyle::Bold; }, true},
      {"rich flag", [](engine::Text& x) { x.richText = false; }, true},
      {"line spacing", [](engine::Text& x) { x.lineSpacing = 1.5f; }, true},
      {"alignment", [](engine::Text& x) { x.alignment = engine::TextAnchor::LowerRight; }, true},
      {"horizontal overflow", [](engine::Text& x) { x.horizontalOverflow = engine::HorizontalWrapMode::Overflow; }, true},
      {"vertical overflow", [](engine::Text& x) { x.verticalOverflow = engine::VerticalWrapMode::Overflow; }, true},
      {"rectangle", [](engine::Text& x) { x.rectTransform()->SetSizeDelta({320, 100}); }, true},
      {"colour", [](engine::Text& x) { x.color = engine::Color(1, 0, 0, 1); }, false},
      {"tint", [](engine::Text& x) { x.SetTint(engine::Color(0.5f, 0.5f, 0.5f, 1)); }, false},
  };
  // The changes pile up on the same text, so each case starts from what the previous ones left.
  // That is why the counter is read afresh every time round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = t->layoutCount();
    c.change(*t);
    t->Glyphs();
    // The second call must reuse what the first produced; a layout redone on each call would give
    // 2 instead of 1.
    t->Glyphs();
    EXPECT_EQ(t->layoutCount() - before, c.relayout ? 1u : 0u);
  }
  // The colour change reached the text's own glyphs and left the tagged one green.
  t->text = "a <color=#00FF00>b</color>";
  t->richText = true;
  t->color = engine::Color(0, 0, 1, 1);
  // Lays the text out while it is blue, so that the switch to yellow below meets a kept layout and
  // not a pending one.
  t->Glyphs();
  t->color = engine::Color(1, 1, 0, 1);
  const auto& g = t->Glyphs();
  ASSERT_EQ(g.size(), 3u);
  // The half-grey tint set in the loop is still in force, yet the glyph holds the plain text
  // colour: the tint is not mixed into the glyphs.
  EXPECT_EQ(g[0].color, engine::Color(1, 1, 0, 1));
  EXPECT_EQ(g[2].color, engine::Color(0, 1, 0, 1));
  // A fresh layout agrees with the recoloured one.
  std::vector<engine::PlacedGlyph> copy = g;
  // The loop left the width at 320, so ending at 310 makes the kept layout stale. The colours were
  // copied first because Glyphs returns a reference that the next call may refill.
  t->rectTransform()->SetSizeDelta({300, 100});
  t->rectTransform()->SetSizeDelta({310, 100});
  const auto& again = t->Glyphs();
  ASSERT_EQ(again.size(), copy.size());
  for (size_t i = 0; i < copy.size(); ++i) EXPECT_EQ(again[i].color, copy[i].color);
}

}  // namespace
