/*
 * Turns a string into glyphs placed in a rectangle. Tags are parsed into styled runs, the runs are
 * decoded into one item per code point, the items are broken into lines, and the lines are placed
 * with the font's metrics. Shape does the first two steps and must run before any measure or
 * layout, because it discards cached results that depend on the old text. The width, the height
 * and the glyphs are then each rebuilt only when their own inputs have changed, all in one cache
 * per text.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine {

bool EnumText<FontStyle>::Parse(std::string_view s, FontStyle& v) {
  const char* n[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
  for (int i = 0; i < 4; ++i)
    if (s == n[i]) {
      v = static_cast<FontStyle>(i);
      return true;
    }
  return false;
}
std::string EnumText<FontStyle>::Name(FontStyle v) {
  const char* n[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
  // The mask keeps the index inside the four names for any stored value.
  return n[static_cast<int>(v) & 3];
}
bool EnumText<HorizontalWrapMode>::Parse(std::string_view s, HorizontalWrapMode& v) {
  if (s == "Wrap") v = HorizontalWrapMode::Wrap;
  else if (s == "Overflow") v = HorizontalWrapMode::Overflow;
  else return false;
  return true;
}
std::string EnumText<HorizontalWrapMode>::Name(HorizontalWrapMode v) { return v == HorizontalWrapMode::Wrap ? "Wrap" : "Overflow"; }
bool EnumText<VerticalWrapMode>::Parse(std::string_view s, VerticalWrapMode& v) {
  if (s == "Truncate") v = VerticalWrapMode::Truncate;
  else if (s == "Overflow") v = VerticalWrapMode::Overflow;
  else return false;
  return true;
}
std::string EnumText<VerticalWrapMode>::Name(VerticalWrapMode v) { return v == VerticalWrapMode::Truncate ? "Truncate" : "Overflow"; }

void Text::Fields(FieldList<Text>& f) {
  Graphic::Fields(f);
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("richText", &Text::richText)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow);
}
static const bool kTextReg = RegisterComponent<Text>("Text");

namespace {

bool ParseColor(std::string_view v, Color& c) {
  struct Named { const char* name; Color c; };
  static const Named named[] = {{"red", {1, 0, 0, 1}},     {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
                                {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
                                {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"lime", {0, 1, 0, 1}}};
  for (auto& n : named)
    if (v == n.name) {
      c = n.c;
      return true;
    }
  // What is not a name must be a hash sign with six or eight hex digits, so 7 or 9 characters in
  // all.
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  unsigned value = 0;
  auto r = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
  // The end pointer must reach the end of the text, or "#12x456" would pass as 0x12.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  // Six digits get an opaque alpha appended, so both forms unpack alike: "#FF8000" becomes
  // 0xFF8000FF, which is red 1, green 128/255, blue 0, alpha 1.
  if (v.size() == 7) value = (value << 8) | 0xff;
  c = {static_cast<float>((value >> 24) & 0xff) / 255.0f, static_cast<float>((value >> 16) & 0xff) / 255.0f,
       static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f};
  return true;
}

// Decodes the UTF-8 character at i and moves i past it; i must be below s.size(). For the bytes E2
// 82 AC, extra is 2 and the first byte gives 2, then the next two bring cp to 0x82 and 0x20AC.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
  uint32_t cp = b & (0x3f >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    // i stays on the offending byte, so it is read again as the start of the next character.
    if ((c & 0xc0) != 0x80) return 0xfffd;  // broken sequence
    cp = (cp << 6) | (c & 0x3f);
    ++i;
  }
  // A continuation byte with no lead byte before it becomes the replacement character.
  return extra == 0 ? 0xfffd : cp;
}

}  // namespace

// A half-open range of items, without the newline or space that ended it. The size is the largest
// in the line and decides its height.
struct TextLine {
  size_t begin = 0, end = 0;
  float width = 0;
  float size = 0;
};
using Line = TextLine;

// One character of the parsed text; `tagged` when a colour tag gave it its colour.
struct TextItem {
  uint32_t cp;
  float size;
  bool bold;
  bool tagged;
  Color color;
};

// Holds two stages with a flag each: shaped covers the parsed items, laidOut the placed glyphs. A
// new parse clears laidOut, while a new rectangle or alignment leaves the items valid.
struct TextLayoutCache {
  // What the parse and the measures were made from.
  std::string text;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  bool shaped = false;
  std::vector<TextItem> items;
  // Negative means not measured yet. The height's key starts at -2 because -1 is a real key there,
  // meaning no wrapping.
  float unwrappedWidth = -1;
  float heightWrap = -2, heightSpacing = 0, height = 0;
  // What the placed glyphs were made from, besides the parse.
  bool laidOut = false;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Rect rect;
  Color color;
  std::vector<PlacedGlyph> glyphs;
  // Runs parallel to glyphs, so the two must be filled and cleared together; a recolour uses it to
  // skip glyphs coloured by a tag.
  std::vector<uint8_t> glyphTagged;
  std::vector<Line> lines;  // scratch, kept for its capacity
  uint64_t layouts = 0;
};

namespace {

// Kerning counts only between neighbours inside the range, the same rule Glyphs uses to move its
// pen, so the alignment matches what is placed.
float Width(const std::vector<TextItem>& items, size_t b, size_t e, const Font& font) {
  float w = 0;
  for (size_t i = b; i < e; ++i) {
    w += font.Advance(items[i].cp, items[i].size, items[i].bold);
    if (i + 1 < e) w += font.Kerning(items[i].cp, items[i + 1].cp, items[i].size, items[i].bold);
  }
  return w;
}

// Breaks at newlines and, when wrapWidth >= 0, at the last space that keeps a line within it.
void BreakLines(const std::vector<TextItem>& items, float wrapWidth, float baseSize, const Font& font, std::vector<Line>& lines) {
  lines.clear();
  size_t start = 0;
  auto finish = [&](size_t b, size_t e) {
    Line l;
    l.begin = b;
    l.end = e;
    l.width = Width(items, b, e, font);
    l.size = 0;
    for (size_t i = b; i < e; ++i) l.size = std::max(l.size, items[i].size);
    // An empty line has no item to take a size from, so the base size gives it its height.
    if (l.size == 0) l.size = baseSize;
    lines.push_back(l);
  };
  float w = 0;
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].cp == '\n') {
      finish(start, i);
      start = i + 1;
      w = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    float adv = font.Advance(items[i].cp, items[i].size, items[i].bold);
    // The small slack absorbs rounding. Requiring i > start puts at least one character on each
    // wrapped line, so even a zero width makes progress. A space never starts a new line; it may
    // hang over the edge.
    if (wrapWidth >= 0 && w + adv > wrapWidth + 0.01f && i > start && items[i].cp != ' ') {
      // With advances of 10 and a width of 35, "ab cd" overflows at 'c' (30 + 10), so the line
      // ends at the space and the next starts at 'c'. A word with no space before it on the line
      // is cut at the current character.
      if (lastSpace != SIZE_MAX && lastSpace > start) {
        finish(start, lastSpace);
        start = lastSpace + 1;
      } else {
        finish(start, i);
        start = i;
      }
      // Characters between the space and i have already been passed, so their width is carried
      // over to the new line.
      w = Width(items, start, i, font);
      lastSpace = SIZE_MAX;
    }
    if (items[i].cp == ' ') lastSpace = i;
    w += adv;
  }
  // Added even when empty: an empty text has one line, and a trailing newline opens another.
  finish(start, items.size());
}

// The runs of `text`, each with whether a colour tag coloured it.
void ParseRuns(const std::string& text, Color color, float size, bool bold, bool rich, std::vector<TextRun>& runs,
               std::vector<bool>* tagged) {
  runs.clear();
  if (tagged) tagged->clear();
  if (!rich) {
    runs.push_back({text, color, size, bold});
    if (tagged) tagged->push_back(false);
    return;
  }
  // The first entry of each stack is the text's own style. Closing tags never pop it, so back() is
  // valid throughout.
  std::vector<Color> colors{color};
  std::vector<float> sizes{size};
  int boldDepth = bold ? 1 : 0;
  std::string cur;
  // Closes the current run in the style still in force, so it has to be called before a stack or
  // the bold depth changes.
  auto flush = [&] {
    if (cur.empty()) return;
    runs.push_back({cur, colors.back(), sizes.back(), boldDepth > 0});
    if (tagged) tagged->push_back(colors.size() > 1);
    cur.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool ok = true;
        Color c;
        // The closing tag cannot go below the starting depth, so a text that is bold by its own
        // style stays bold and the stray tag is shown as text.
        if (tag == "b") { flush(); ++boldDepth; }
        else if (tag == "/b") { if (boldDepth > (bold ? 1 : 0)) { flush(); --boldDepth; } else ok = false; }
        else if (tag == "i" || tag == "/i") { /* no italic face: the tag is dropped */ }
        else if (tag.substr(0, 6) == "color=" && ParseColor(tag.substr(6), c)) { flush(); colors.push_back(c); }
        else if (tag == "/color") { if (colors.size() > 1) { flush(); colors.pop_back(); } else ok = false; }
        else if (tag.substr(0, 5) == "size=") {
          float v = 0;
          auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), v);
          // The number must fill the rest of the tag and be positive; "size=12px" and "size=0"
          // stay visible as text.
          if (r.ec == std::errc() && r.ptr == tag.data() + tag.size() && v > 0) { flush(); sizes.push_back(v); }
          else ok = false;
        } else if (tag == "/size") { if (sizes.size() > 1) { flush(); sizes.pop_back(); } else ok = false; }
        else ok = false;
        // A refused tag gives up only its '<' and the scan goes on from the next character. In
        // "<x<b>" the first two characters become text and the bold tag after them still works.
        if (ok) {
          i = close + 1;
          continue;
        }
      }
    }
    cur += text[i++];
  }
  // Emits the text after the last tag; a style left open holds to the end.
  flush();
}

bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }


}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size, bool bold, bool rich) {
  std::vector<TextRun> runs;
  ParseRuns(text, color, size, bold, rich, runs, nullptr);
  return runs;
}

// Defined here because the cache's unique_ptr member needs the complete TextLayoutCache type to
// destroy it.
Text::Text() = default;
Text::~Text() = default;

std::vector<TextRun> Text::Runs() const {
  return ParseRichText(text, color, static_cast<float>(fontSize), IsBold(fontStyle), richText);
}

TextLayoutCache& Text::Cache() const {
  if (!cache_) cache_ = std::make_unique<TextLayoutCache>();
  return *cache_;
}

// Parses the text into items when it or its sizes and style changed; a colour change only
// recolours the items the text's own colour reaches.
void Text::Shape() const {
  TextLayoutCache& c = Cache();
  if (c.shaped && c.text == text && c.fontSize == fontSize && c.fontStyle == fontStyle && c.richText == richText) {
    if (!(c.color == color)) {
      for (TextItem& it : c.items)
        if (!it.tagged) it.color = color;
      // Placed glyphs are recoloured where they stand, since a colour moves nothing; the layout
      // count does not rise.
      for (size_t i = 0; i < c.glyphs.size(); ++i)
        if (!c.glyphTagged[i]) c.glyphs[i].color = color;
      c.color = color;
    }
    return;
  }
  c.text = text;
  c.fontSize = fontSize;
  c.fontStyle = fontStyle;
  c.richText = richText;
  c.color = color;
  c.shaped = true;
  // The items are about to be replaced, so the glyphs and both measures taken from the old ones
  // must be made again.
  c.laidOut = false;
  c.unwrappedWidth = -1;
  c.heightWrap = -2;
  std::vector<TextRun> runs;
  std::vector<bool> tagged;
  ParseRuns(text, color, static_cast<float>(fontSize), IsBold(fontStyle), richText, runs, &tagged);
  c.items.clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    // Runs split only at tags, never inside a multi-byte character, so each run can be decoded
    // alone.
    const TextRun& run = runs[r];
    size_t i = 0;
    while (i < run.text.size()) c.items.push_back({NextCodepoint(run.text, i), run.size, run.bold, tagged[r], run.color});
  }
}

float Text::preferredWidth() const {
  Shape();
  TextLayoutCache& c = Cache();
  if (c.unwrappedWidth < 0) {
    const Font& font = Font::Default();
    std::vector<Line> lines;
    BreakLines(c.items, -1, static_cast<float>(fontSize), font, lines);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // Rounded up so that a rectangle given this width does not wrap the line it was measured from:
    // 99.2 gives 100.
    c.unwrappedWidth = std::ceil(w);
  }
  return c.unwrappedWidth;
}

float Text::preferredHeight() const {
  Shape();
  TextLayoutCache& c = Cache();
  auto* rt = rectTransform();
  // Here -1 stands for no wrapping, used for overflow or when there is no rectangle. The same
  // value is the cache key.
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->size().x : -1;
  if (c.heightWrap != wrap || c.heightSpacing != lineSpacing) {
    const Font& font = Font::Default();
    std::vector<Line> lines;
    BreakLines(c.items, wrap, static_cast<float>(fontSize), font, lines);
    float h = 0;
    for (auto& l : lines) h += font.LineHeight(l.size) * lineSpacing;
    c.height = std::ceil(h);
    c.heightWrap = wrap;
    c.heightSpacing = lineSpacing;
  }
  return c.height;
}

uint64_t Text::layoutCount() const { return cache_ ? cache_->layouts : 0; }

const std::vector<PlacedGlyph>& Text::Glyphs() const {
  Shape();
  TextLayoutCache& c = Cache();
  auto* rt = rectTransform();
  if (!rt) {
    c.glyphs.clear();
    c.glyphTagged.clear();
    // Forces a new layout once a rectangle exists again, even if it equals the old one.
    c.laidOut = false;
    return c.glyphs;
  }
  Rect r = rt->rect();
  // Colour is not compared because Shape has already brought the cached glyphs up to date with it.
  if (c.laidOut && c.rect == r && c.lineSpacing == lineSpacing && c.alignment == alignment &&
      c.horizontalOverflow == horizontalOverflow && c.verticalOverflow == verticalOverflow)
    return c.glyphs;
  c.rect = r;
  c.lineSpacing = lineSpacing;
  c.alignment = alignment;
  c.horizontalOverflow = horizontalOverflow;
  c.verticalOverflow = verticalOverflow;
  c.laidOut = true;
  ++c.layouts;
  c.glyphs.clear();
  c.glyphTagged.clear();
  const Font& font = Font::Default();
  const std::vector<TextItem>& items = c.items;
  std::vector<Line>& lines = c.lines;
  BreakLines(items, horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1, static_cast<float>(fontSize), font, lines);
  // Lines that do not fit whole are dropped when truncating (the first line always shows).
  size_t shown = lines.size();
  float total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    float h = font.LineHeight(lines[i].size) * lineSpacing;
    // With a height of 100 and lines of 40, the third would reach 120, so two are shown and total
    // stays at 80. The alignment below then works from the visible lines only.
    if (verticalOverflow == VerticalWrapMode::Truncate && i > 0 && total + h > r.height + 0.5f) {
      shown = i;
      break;
    }
    total += h;
  }
  // y grows upwards, and the anchor decides how much of the free height goes above the text. With
  // y 0, height 100, total 80 and an anchor of 0.5, the first line's top is at 90.
  float top = r.y + r.height - (r.height - total) * AnchorY(alignment);
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    float h = font.LineHeight(l.size) * lineSpacing;
    // Extra line spacing is split evenly above and below the line: a line height of 40 with
    // spacing 1.5 gives h 60 and lowers the baseline by 10.
    float baseline = top - font.Ascent(l.size) - (h - font.LineHeight(l.size)) * 0.5f;
    // A line wider than the rectangle makes the free width negative, so with an anchor of 0.5 it
    // sticks out equally on both sides.
    float x = r.x + (r.width - l.width) * AnchorX(alignment);
    for (size_t i = l.begin; i < l.end; ++i) {
      const TextItem& it = items[i];
      c.glyphs.push_back({it.cp, x, baseline, it.size, it.bold, it.color});
      c.glyphTagged.push_back(it.tagged ? 1 : 0);
      x += font.Advance(it.cp, it.size, it.bold);
      if (i + 1 < l.end) x += font.Kerning(it.cp, items[i + 1].cp, it.size, it.bold);
    }
    top -= h;
  }
  return c.glyphs;
}

}  // namespace engine
