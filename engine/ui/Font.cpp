/*
 * Loads a regular and a bold TrueType face with stb_truetype, then measures and rasterises single
 * glyphs from them. Measurements take font units and scale them to the asked size on each call;
 * nothing is cached here. Without a bold face, bold text uses the regular one, and without a
 * regular face fixed proportions stand in.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// `info` points into `data`, so the bytes must stay alive and unmoved as long as the face is used.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
std::unique_ptr<Font::Face> LoadFace(const std::string& file);
}

Font& Font::Default() {
  static Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return font;
}

Font::Font(const std::string& regularFile, const std::string& boldFile) {
  regular_ = LoadFace(regularFile);
  bold_ = LoadFace(boldFile);
  // Only a missing regular face is reported.
  if (!regular_) Log::ErrorOnce("font:" + regularFile, "font '" + regularFile + "' not found: texts are measured roughly and not drawn");
}

// Defined here because the unique_ptrs need the complete Face to delete it.
Font::~Font() = default;

bool Font::loaded() const { return regular_ != nullptr; }

namespace {
std::unique_ptr<Font::Face> LoadFace(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto f = std::make_unique<Font::Face>();
  f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (f->data.empty() || !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0))) return nullptr;
  // These are unscaled font units; each measurement multiplies them by the scale for its size.
  stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
  return f;
}
}  // namespace

float Font::Advance(uint32_t cp, float size, bool bold) const {
  const Face* f = bold && bold_ ? bold_.get() : regular_.get();
  if (!f) return size * (bold ? 0.62f : 0.58f);
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(cp), &adv, &lsb);
  return static_cast<float>(adv) * stbtt_ScaleForPixelHeight(&f->info, size);
}

float Font::Kerning(uint32_t a, uint32_t b, float size, bool bold) const {
  const Face* f = bold && bold_ ? bold_.get() : regular_.get();
  if (!f) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(a), static_cast<int>(b))) *
         stbtt_ScaleForPixelHeight(&f->info, size);
}

// Taken from the regular face even for bold text, so mixing weights does not shift the baseline.
float Font::Ascent(float size) const {
  if (!regular_) return size * 0.8f;
  return static_cast<float>(regular_->ascent) * stbtt_ScaleForPixelHeight(&regular_->info, size);
}

float Font::Descent(float size) const {
  if (!regular_) return -size * 0.2f;
  return static_cast<float>(regular_->descent) * stbtt_ScaleForPixelHeight(&regular_->info, size);
}

// The scale makes ascent minus descent equal `size`, so the result is `size` plus the scaled line
// gap. Without a font, size 20 gives 23.
float Font::LineHeight(float size) const {
  if (!regular_) return size * 1.15f;
  const Face& f = *regular_;
  return static_cast<float>(f.ascent - f.descent + f.lineGap) * stbtt_ScaleForPixelHeight(&f.info, size);
}

bool Font::Render(uint32_t cp, float size, bool bold, GlyphBitmap& out) const {
  const Face* f = bold && bold_ ? bold_.get() : regular_.get();
  if (!f || size <= 0) return false;
  int glyph = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
  // Index 0 is the font's missing-glyph box, which is refused rather than drawn.
  if (glyph == 0) return false;
  float scale = stbtt_ScaleForPixelHeight(&f->info, size);
  int w = 0, h = 0, xo = 0, yo = 0;
  unsigned char* bmp = stbtt_GetGlyphBitmap(&f->info, scale, scale, glyph, &w, &h, &xo, &yo);
  out.width = w;
  out.height = h;
  out.offsetX = xo;
  out.offsetY = yo;
  // A space has no pixels: `bmp` is null and the size 0, so `alpha` ends up empty and the call
  // still succeeds.
  out.alpha.assign(bmp, bmp + static_cast<size_t>(w) * static_cast<size_t>(h));
  if (bmp) stbtt_FreeBitmap(bmp, nullptr);
  return true;
}

}  // namespace engine
