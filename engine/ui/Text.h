#pragma once
// Text in a widget's rectangle: plain or rich (<color=#RRGGBB>, <size=N>, <b>, <i>), aligned
// in the rectangle, wrapped or overflowing horizontally, truncated or overflowing vertically.
// The parsed runs and the placed glyphs are kept until something that shapes them changes
// (text, size, style, rich flag, colour, spacing, alignment, overflow, rectangle), so an
// unchanged text costs a comparison per frame; a colour change alone only recolours.
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

#include <memory>

namespace engine {

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };
template <> struct EnumText<FontStyle> { static bool Parse(std::string_view, FontStyle&); static std::string Name(FontStyle); };
template <> struct EnumText<HorizontalWrapMode> { static bool Parse(std::string_view, HorizontalWrapMode&); static std::string Name(HorizontalWrapMode); };
template <> struct EnumText<VerticalWrapMode> { static bool Parse(std::string_view, VerticalWrapMode&); static std::string Name(VerticalWrapMode); };

// One placed glyph, in the text's local rectangle units (pen position on the baseline); its
// colour is the text's colour or the one a colour tag set.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  float x = 0, y = 0;
  float size = 0;
  bool bold = false;
  Color color;
};

struct TextRun {
  std::string text;
  Color color;
  float size = 0;
  bool bold = false;
};

struct TextLayoutCache;

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  std::string text;
  int fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  void SetText(std::string t) { text = std::move(t); }
  // Writes only when the text differs (no copy otherwise).
  void SetText(std::string_view t) {
    if (text != t) text.assign(t);
  }
  void SetText(const char* t) { SetText(std::string_view(t)); }

  // Width of the longest line unwrapped, and the height of all lines wrapped at the current
  // width (what a content size fitter asks for).
  float preferredWidth() const;
  float preferredHeight() const;

  // The glyphs laid out in the current rectangle (the renderer draws these); valid until
  // the next call or a change of the text.
  const std::vector<PlacedGlyph>& Glyphs() const;
  // The same, copied.
  void Layout(std::vector<PlacedGlyph>& out) const { out = Glyphs(); }
  // How many times the glyphs were laid out anew (measuring the cache).
  uint64_t layoutCount() const;
  // The text split into styled runs (tags removed when rich text is on).
  std::vector<TextRun> Runs() const;

  static void Fields(FieldList<Text>& f);

 private:
  TextLayoutCache& Cache() const;
  void Shape() const;
  mutable std::unique_ptr<TextLayoutCache> cache_;
};

// Splits rich text into runs. Unknown or unclosed tags stay as plain text.
std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size, bool bold, bool rich);

}  // namespace engine
