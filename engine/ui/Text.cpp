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
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  unsigned value = 0;
  auto r = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  if (v.size() == 7) value = (value << 8) | 0xff;
  c = {static_cast<float>((value >> 24) & 0xff) / 255.0f, static_cast<float>((value >> 16) & 0xff) / 255.0f,
       static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f};
  return true;
}

uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
  uint32_t cp = b & (0x3f >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xc0) != 0x80) return 0xfffd;  // broken sequence
    cp = (cp << 6) | (c & 0x3f);
    ++i;
  }
  return extra == 0 ? 0xfffd : cp;
}

struct Item {
  uint32_t cp;
  float size;
  bool bold;
  Color color;
};

struct Line {
  size_t begin = 0, end = 0;
  float width = 0;
  float size = 0;
};

float Width(const std::vector<Item>& items, size_t b, size_t e, const Font& font) {
  float w = 0;
  for (size_t i = b; i < e; ++i) {
    w += font.Advance(items[i].cp, items[i].size, items[i].bold);
    if (i + 1 < e) w += font.Kerning(items[i].cp, items[i + 1].cp, items[i].size, items[i].bold);
  }
  return w;
}

// Breaks at newlines and, when wrapWidth >= 0, at the last space that keeps a line within it.
std::vector<Line> BreakLines(const std::vector<Item>& items, float wrapWidth, float baseSize, const Font& font) {
  std::vector<Line> lines;
  size_t start = 0;
  auto finish = [&](size_t b, size_t e) {
    Line l;
    l.begin = b;
    l.end = e;
    l.width = Width(items, b, e, font);
    l.size = 0;
    for (size_t i = b; i < e; ++i) l.size = std::max(l.size, items[i].size);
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
    if (wrapWidth >= 0 && w + adv > wrapWidth + 0.01f && i > start && items[i].cp != ' ') {
      if (lastSpace != SIZE_MAX && lastSpace > start) {
        finish(start, lastSpace);
        start = lastSpace + 1;
      } else {
        finish(start, i);
        start = i;
      }
      w = Width(items, start, i, font);
      lastSpace = SIZE_MAX;
    }
    if (items[i].cp == ' ') lastSpace = i;
    w += adv;
  }
  finish(start, items.size());
  return lines;
}

std::vector<Item> Items(const Text& t) {
  std::vector<Item> items;
  for (auto& run : t.Runs()) {
    size_t i = 0;
    while (i < run.text.size()) items.push_back({NextCodepoint(run.text, i), run.size, run.bold, run.color});
  }
  return items;
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size, bool bold, bool rich) {
  std::vector<TextRun> runs;
  if (!rich) {
    runs.push_back({text, color, size, bold});
    return runs;
  }
  std::vector<Color> colors{color};
  std::vector<float> sizes{size};
  int boldDepth = bold ? 1 : 0;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    runs.push_back({cur, colors.back(), sizes.back(), boldDepth > 0});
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
        if (tag == "b") { flush(); ++boldDepth; }
        else if (tag == "/b") { if (boldDepth > (bold ? 1 : 0)) { flush(); --boldDepth; } else ok = false; }
        else if (tag == "i" || tag == "/i") { /* no italic face: the tag is dropped */ }
        else if (tag.substr(0, 6) == "color=" && ParseColor(tag.substr(6), c)) { flush(); colors.push_back(c); }
        else if (tag == "/color") { if (colors.size() > 1) { flush(); colors.pop_back(); } else ok = false; }
        else if (tag.substr(0, 5) == "size=") {
          float v = 0;
          auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), v);
          if (r.ec == std::errc() && r.ptr == tag.data() + tag.size() && v > 0) { flush(); sizes.push_back(v); }
          else ok = false;
        } else if (tag == "/size") { if (sizes.size() > 1) { flush(); sizes.pop_back(); } else ok = false; }
        else ok = false;
        if (ok) {
          i = close + 1;
          continue;
        }
      }
    }
    cur += text[i++];
  }
  flush();
  return runs;
}

std::vector<TextRun> Text::Runs() const {
  bool b = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  return ParseRichText(text, color, static_cast<float>(fontSize), b, richText);
}

float Text::preferredWidth() const {
  const Font& font = Font::Default();
  float w = 0;
  for (auto& l : BreakLines(Items(*this), -1, static_cast<float>(fontSize), font)) w = std::max(w, l.width);
  return std::ceil(w);
}

float Text::preferredHeight() const {
  const Font& font = Font::Default();
  auto* rt = rectTransform();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->size().x : -1;
  float h = 0;
  for (auto& l : BreakLines(Items(*this), wrap, static_cast<float>(fontSize), font)) h += font.LineHeight(l.size) * lineSpacing;
  return std::ceil(h);
}

void Text::Layout(std::vector<PlacedGlyph>& out) const {
  out.clear();
  auto* rt = rectTransform();
  if (!rt) return;
  const Font& font = Font::Default();
  Rect r = rt->rect();
  auto items = Items(*this);
  auto lines = BreakLines(items, horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1, static_cast<float>(fontSize), font);
  // Lines that do not fit whole are dropped when truncating (the first line always shows).
  size_t shown = lines.size();
  float total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    float h = font.LineHeight(lines[i].size) * lineSpacing;
    if (verticalOverflow == VerticalWrapMode::Truncate && i > 0 && total + h > r.height + 0.5f) {
      shown = i;
      break;
    }
    total += h;
  }
  float top = r.y + r.height - (r.height - total) * AnchorY(alignment);
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    float h = font.LineHeight(l.size) * lineSpacing;
    float baseline = top - font.Ascent(l.size) - (h - font.LineHeight(l.size)) * 0.5f;
    float x = r.x + (r.width - l.width) * AnchorX(alignment);
    for (size_t i = l.begin; i < l.end; ++i) {
      const Item& it = items[i];
      Color c = it.color;
      out.push_back({it.cp, x, baseline, it.size, it.bold, c});
      x += font.Advance(it.cp, it.size, it.bold);
      if (i + 1 < l.end) x += font.Kerning(it.cp, items[i + 1].cp, it.size, it.bold);
    }
    top -= h;
  }
}

}  // namespace engine
