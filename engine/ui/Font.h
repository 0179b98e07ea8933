#pragma once
// The font the widgets measure and draw text with (DejaVu Sans from the system fonts).
// Without the font file text is measured with fixed proportions and drawn as nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;  // from the pen position on the baseline to the top-left, y down
  std::vector<uint8_t> alpha;
};

class Font {
 public:
  // The shared font; loaded on first use.
  static Font& Default();
  explicit Font(const std::string& regularFile, const std::string& boldFile);
  ~Font();

  bool loaded() const;
  // Measures at `size` pixels of em height.
  float Advance(uint32_t codepoint, float size, bool bold) const;
  float Kerning(uint32_t a, uint32_t b, float size, bool bold) const;
  float Ascent(float size) const;
  float Descent(float size) const;  // negative: below the baseline
  float LineHeight(float size) const;
  // Rasterises one glyph; false when there is no font or no such glyph.
  bool Render(uint32_t codepoint, float size, bool bold, GlyphBitmap& out) const;

 public:
  struct Face;  // the loaded font file (private to Font.cpp)

 private:
  std::unique_ptr<Face> regular_, bold_;
};

}  // namespace engine
