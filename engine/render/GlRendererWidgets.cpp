/*
 * Draws one canvas at a time from the item list that the UI system collects, in list order.
 * DrawCanvas builds each widget's matrix, keeps the scissor in step with its clip rectangle and
 * passes the widget on by its kind. Flat rectangles sample a white block in the glyph atlas, so
 * they can batch together with text. A clip change, a full atlas or a model preview forces the
 * batch out early, because each of them alters state that the waiting quads depend on.
 */
#include "engine/render/GlRendererImpl.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The canvases: images (plain, filled, sprites or flat rectangles), texts from the glyph
// atlas, and the model previews.

namespace engine {

using render_detail::GlyphSlot;
using render_detail::kPi;
using render_detail::Texture;

namespace {

// Reads one UTF-8 code point and moves i past it by at least one byte, so loops over a text end. i
// must be inside the string. The lead byte tells how many bytes follow: E2 82 AC gives 2, then
// 130, then 8364 (0x20AC). A sequence cut off by the end of the string yields the bits read so
// far.
uint32_t DecodeNext(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
  uint32_t cp = b & (0x3f >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  return cp;
}

Vec4 Clip(const Mat4& m, float x, float y, float z = 0) { return m * Vec4(x, y, z, 1); }

}  // namespace

// Returns the sprite's texture, or nullptr when the service has no such path, which makes
// DrawImage fall back to a flat rectangle with a label. The upload repeats only when the image's
// version changes, and then reuses the same texture name.
Texture* GlRenderer::Impl::SpriteTexture(World& world, const std::string& path) {
  const SpriteImage* img = world.Service<Sprites>().Find(path);
  if (!img) return nullptr;
  Texture& t = sprites[path];
  if (t.id && t.version == img->version) return &t;
  if (!t.id) gl.GenTextures(1, &t.id);
  gl.BindTexture(GL_TEXTURE_2D, t.id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come from the top; v = 1 is the top of the sprite.
  std::vector<uint8_t> flipped(img->rgba.size());
  size_t row = static_cast<size_t>(img->width) * 4;
  for (int y = 0; y < img->height; ++y)
    std::copy_n(&img->rgba[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(img->height - 1 - y) * row]);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = img->width;
  t.height = img->height;
  t.version = img->version;
  return &t;
}

// Finds or rasterises a glyph at an exact pixel size. Use the returned pointer before the next
// call, since a full atlas clears the map. nullptr means the bitmap is larger than the atlas; a
// slot with present false means there is nothing to draw, and is cached so the font is not asked
// again.
const GlyphSlot* GlRenderer::Impl::Glyph(uint32_t cp, int px, bool bold) {
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(px) << 1) | (bold ? 1u : 0u);
  if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
  GlyphBitmap bmp;
  GlyphSlot slot{};
  if (!Font::Default().Render(cp, static_cast<float>(px), bold, bmp) || bmp.width <= 0 || bmp.height <= 0) {
    slot.present = false;
    return &(glyphs[key] = slot);
  }
  if (bmp.width > kAtlas || bmp.height > kAtlas) return nullptr;
  // One spare texel separates neighbours: at shelfX 1000 a glyph 30 wide would need 1031, so it
  // opens a new shelf below the tallest glyph of this one.
  if (shelfX + bmp.width + 1 > kAtlas) {
    shelfX = 0;
    shelfY += shelfH + 1;
    shelfH = 0;
  }
  if (shelfY + bmp.height + 1 > kAtlas) {
    // Full: start again; glyphs still needed this frame are rasterised anew.
    Flush();
    // The flush above has sent out the quads that point at the old places, so the atlas may now be
    // overwritten. The first shelf again starts right of the white block and is at least as tall,
    // which keeps later shelves off it.
    glyphs.clear();
    shelfX = kWhiteBlock + 1;
    shelfY = 0;
    shelfH = kWhiteBlock;
  }
  gl.BindTexture(GL_TEXTURE_2D, atlas);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, bmp.width, bmp.height, GL_RED, GL_UNSIGNED_BYTE, bmp.alpha.data());
  const float k = 1.0f / kAtlas;
  slot = {static_cast<float>(shelfX) * k, static_cast<float>(shelfY) * k, static_cast<float>(shelfX + bmp.width) * k,
          static_cast<float>(shelfY + bmp.height) * k, bmp.width, bmp.height, bmp.offsetX, bmp.offsetY, true};
  shelfX += bmp.width + 1;
  shelfH = std::max(shelfH, bmp.height);
  return &(glyphs[key] = slot);
}

void GlRenderer::Impl::DrawGlyphs(const std::vector<PlacedGlyph>& gs, const Mat4& m, float alpha, float ppu, const Color& tint) {
  UseTexture(atlas, true);
  for (const PlacedGlyph& g : gs) {
    if (g.codepoint == ' ') continue;
    // Glyphs are rasterised at the size seen on screen: 14 units at 1.5 pixels per unit gives 21.
    // Beyond 160 the bitmap is stretched instead, as k below makes up the difference.
    int px = std::clamp(static_cast<int>(std::lround(g.size * ppu)), 4, 160);
    const GlyphSlot* s = Glyph(g.codepoint, px, g.bold);
    if (!s || !s->present) continue;
    UseTexture(atlas, true);  // a full atlas flushed the batch
    float k = g.size / static_cast<float>(px);  // local units per pixel
    // Local y points up, while offsetY counts down from the baseline to the bitmap's top. With
    // size 20 and px 40, k is 0.5, so an offsetY of -30 puts the top 15 units above the baseline.
    float x0 = g.x + static_cast<float>(s->offsetX) * k, y1 = g.y - static_cast<float>(s->offsetY) * k;
    float x1 = x0 + static_cast<float>(s->width) * k, y0 = y1 - static_cast<float>(s->height) * k;
    Vec4 c[4] = {Clip(m, x0, y0), Clip(m, x0, y1), Clip(m, x1, y1), Clip(m, x1, y0)};
    Vec2 uv[4] = {{s->u0, s->v1}, {s->u0, s->v0}, {s->u1, s->v0}, {s->u1, s->v1}};
    Quad(c, uv, {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a * alpha});
    ++stats.glyphs;
  }
}

void GlRenderer::Impl::DrawText(const Text& t, const Mat4& m, float alpha, float ppu) {
  // The text keeps its layout until it changes: no parse or line breaking per frame.
  DrawGlyphs(t.Glyphs(), m, alpha, ppu, t.tint());
}

// The four corners sample the same point, two texels into the four-texel white block, so even
// linear filtering reads nothing but that block.
void GlRenderer::Impl::DrawRect(const Rect& r, const Mat4& m, const Color& c) {
  UseTexture(atlas, true);
  Vec4 q[4] = {Clip(m, r.x, r.y), Clip(m, r.x, r.y + r.height), Clip(m, r.x + r.width, r.y + r.height), Clip(m, r.x + r.width, r.y)};
  const float k = 2.0f / kAtlas;  // inside the white block
  const Vec2 uv[4] = {{k, k}, {k, k}, {k, k}, {k, k}};
  Quad(q, uv, c);
}

void GlRenderer::Impl::DrawLabel(const std::string& text, const Rect& r, const Mat4& m, float ppu, const Color& c) {
  // The missing sprite's name, small and centred, in a colour that stands out on the rectangle.
  float unitsPerPixel = 1 / std::max(ppu, 1e-3f);
  float size = std::clamp(r.height * 0.3f, 8 * unitsPerPixel, 18 * unitsPerPixel);
  const Font& font = Font::Default();
  float w = 0;
  for (size_t i = 0; i < text.size();) w += font.Advance(DecodeNext(text, i), size, false);
  // A name that is too wide is shrunk to fit, taking advances to scale with size: 200 units of
  // text in a width of 100 halve the size.
  if (w > r.width && w > 0) {
    size *= r.width / w;
    w = r.width;
  }
  float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  Color ink = lum > 0.5f ? Color(0, 0, 0, c.a) : Color(1, 1, 1, c.a);
  placed.clear();
  float x = r.x + (r.width - w) * 0.5f, baseline = r.y + r.height * 0.5f - size * 0.3f;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = DecodeNext(text, i);
    placed.push_back({cp, x, baseline, size, false, ink});
    x += font.Advance(cp, size, false);
  }
  // The ink's alpha came from c, which already holds the canvas alpha, so 1 is passed here to
  // avoid applying it twice.
  DrawGlyphs(placed, m, 1, ppu, Color::White());
}

void GlRenderer::Impl::DrawImage(World& world, Image& img, const Mat4& m, float alpha, float ppu) {
  auto* rt = img.rectTransform();
  Rect r = rt->rect();
  Color c = img.drawColor();
  c.a *= alpha;
  Texture* tex = img.sprite.empty() ? nullptr : SpriteTexture(world, img.sprite);
  if (tex && img.preserveAspect && tex->height > 0 && r.height > 0) {
    // The largest rectangle of the sprite's shape inside the widget, centred.
    float want = static_cast<float>(tex->width) / static_cast<float>(tex->height), have = r.width / r.height;
    Vec2 c = r.center();
    // A square sprite in a 200 by 100 widget has have = 2 and want = 1, so the width drops to 100.
    // The c in this block is the centre and hides the colour of the same name.
    if (have > want) r.width = r.height * want;
    else r.height = r.width / want;
    r.x = c.x - r.width * 0.5f;
    r.y = c.y - r.height * 0.5f;
  }
  if (tex) UseTexture(tex->id, false);
  else UseTexture(atlas, true);
  const float wk = 2.0f / kAtlas;
  // Without a sprite every texture coordinate lands in the atlas's white block.
  auto UV = [&](Vec2 uv) { return tex ? uv : Vec2(wk, wk); };
  if (img.type == ImageType::Filled) {
    float f = math::Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
      // Cutting the texture range along with the rectangle crops the sprite instead of squeezing
      // it. At 0.25, a width of 200 keeps its first 50 units with u from 0 to 0.25, or its last 50
      // with u from 0.75 to 1 when the origin is not 0.
      int a = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
      Vec2 lo = r.min(), hi = r.max(), uvlo(0), uvhi(1);
      if (img.fillOrigin == 0) {
        hi[a] = lo[a] + (hi[a] - lo[a]) * f;
        uvhi[a] = f;
      } else {
        lo[a] = hi[a] - (hi[a] - lo[a]) * f;
        uvlo[a] = 1 - f;
      }
      Vec4 q[4] = {Clip(m, lo.x, lo.y), Clip(m, lo.x, hi.y), Clip(m, hi.x, hi.y), Clip(m, hi.x, lo.y)};
      Vec2 uv[4] = {UV({uvlo.x, uvlo.y}), UV({uvlo.x, uvhi.y}), UV({uvhi.x, uvhi.y}), UV({uvhi.x, uvlo.y})};
      Quad(q, uv, c);
    } else {
      // Radial: a fan from the centre, starting at the origin edge (0 bottom, 1 right, 2 top,
      // 3 left) and sweeping clockwise (or not) through the filled share of the turn.
      float span = img.fillMethod == FillMethod::Radial90 ? 0.5f * kPi : img.fillMethod == FillMethod::Radial180 ? kPi : 2 * kPi;
      const float starts[4] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
      float start = starts[((img.fillOrigin % 4) + 4) % 4];
      float dir = img.fillClockwise ? -1.0f : 1.0f;
      Vec2 ctr = r.center(), half = r.size() * 0.5f;
      // Angles along the sweep, with the rectangle's corners added so they are not cut.
      float sweep = span * f;
      int steps = std::max(2, static_cast<int>(48 * sweep / (2 * kPi)) + 1);
      std::vector<float> angles;
      for (int i = 0; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
      // Angles are taken over the rectangle stretched to a square, so its corners sit at 45°.
      const float ca = kPi / 4;
      const float corners[4] = {ca, kPi - ca, kPi + ca, 2 * kPi - ca};
      // A corner may lie a whole turn away from the start. Sweeping clockwise from the bottom
      // (-90°), the corner at 225° only falls in range as -135°, 45° along the sweep.
      for (int turn = -1; turn <= 1; ++turn)
        for (float k : corners) {
          // The sweep runs from `start` by `dir`; find how far along it this corner lies.
          float along = dir * (k + 2 * kPi * static_cast<float>(turn) - start);
          if (along > 0 && along < sweep) angles.push_back(along);
        }
      std::sort(angles.begin(), angles.end());
      std::vector<Vec4> rim;
      std::vector<Vec2> uvr;
      for (float along : angles) {
        float ang = start + dir * along;
        Vec2 d(std::cos(ang), std::sin(ang));
        // Distance along d to the edge of a square with half side 1: 1 along an axis, about 1.414
        // at 45°, which reaches the corner. Multiplying by half then fits the real rectangle.
        float t = std::min(std::abs(d.x) > 1e-6f ? 1 / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? 1 / std::abs(d.y) : 1e9f);
        Vec2 p = ctr + d * t * half;
        rim.push_back(Clip(m, p.x, p.y));
        uvr.push_back(UV((p - r.min()) / r.size()));
      }
      Fan(Clip(m, ctr.x, ctr.y), UV({0.5f, 0.5f}), rim, uvr, c);
    }
  } else {
    Vec4 q[4] = {Clip(m, r.x, r.y), Clip(m, r.x, r.y + r.height), Clip(m, r.x + r.width, r.y + r.height), Clip(m, r.x + r.width, r.y)};
    const Vec2 uv[4] = {UV({0, 0}), UV({0, 1}), UV({1, 1}), UV({1, 0})};
    Quad(q, uv, c);
  }
  if (!tex && !img.sprite.empty()) {
    std::string name = img.sprite.substr(img.sprite.find_last_of('/') == std::string::npos ? 0 : img.sprite.find_last_of('/') + 1);
    DrawLabel(name, r, m, ppu, c);
  }
}

// Renders the preview camera's meshes into the widget's screen rectangle, without particles or
// ribbons. It leaves the depth test and scissor off, blending on and the viewport full, so a
// caller that was clipping must set its scissor again.
void GlRenderer::Impl::DrawPreview(World& world, UiModelView& view, const Rect& s) {
  Camera* cam = view.previewCamera.Get();
  if (!cam || !cam->isActiveAndEnabled() || s.width < 1 || s.height < 1) return;
  Flush();
  int x = static_cast<int>(s.x), y = static_cast<int>(s.y), w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  gl.Viewport(x, y, w, h);
  // A clear ignores the viewport but honours the scissor and the depth mask, so both are set
  // before it; otherwise depth would be wiped across the whole frame, or not at all.
  gl.Enable(GL_SCISSOR_TEST);
  gl.Scissor(x, y, w, h);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  float aspect = s.width / s.height;
  Mat4 vp = cam->projectionMatrix(aspect) * cam->viewMatrix();
  DrawScene(world, *cam, vp, cam->cullingMask, aspect);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Viewport(0, 0, width, height);
  gl.Enable(GL_BLEND);
}

void GlRenderer::Impl::DrawCanvas(World& world, Canvas& root, const Mat4& worldVp, bool haveCamera) {
  const bool worldSpace = root.renderMode == CanvasRenderMode::WorldSpace;
  if (worldSpace && !haveCamera) return;
  items.clear();
  world.Service<UiSystem>().CollectDrawItems(root, items);
  if (items.empty()) return;
  Mat4 screenToClip = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  Mat4 canvasToClip(1);
  if (!worldSpace) {
    Rect pr = root.pixelRect();
    float s = root.scaleFactor();
    Mat4 flat(1);
    flat[2][2] = 0;  // widgets lie flat on the screen
    // Read right to left: into canvas space, flattened, scaled, moved to the canvas centre in
    // pixels, then to clip space. With scale 1.5 and centre x 960, local x 100 lands on pixel
    // 1110.
    canvasToClip = screenToClip * glm::translate(Mat4(1), Vec3(pr.center(), 0)) * glm::scale(Mat4(1), Vec3(s, s, 1)) * flat *
                   root.transform().worldToLocalMatrix();
  }
  bool scissor = false;
  Rect clip{};
  for (const UiDrawItem& it : items) {
    if (it.alpha <= 0.001f) continue;
    Graphic* g = it.graphic;
    auto* rt = g->rectTransform();
    if (!rt) continue;
    // Batched quads take the scissor in force when they are flushed, so the old batch goes out
    // before each change. World-space canvases skip this, as the rectangle is in screen pixels.
    if (!worldSpace && (it.clipped != scissor || (it.clipped && !(it.clip == clip)))) {
      Flush();
      scissor = it.clipped;
      clip = it.clip;
      if (scissor) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(static_cast<GLint>(std::floor(clip.x)), static_cast<GLint>(std::floor(clip.y)), static_cast<GLsizei>(std::ceil(clip.width)),
                   static_cast<GLsizei>(std::ceil(clip.height)));
      } else {
        gl.Disable(GL_SCISSOR_TEST);
      }
    }
    Mat4 m = (worldSpace ? worldVp : canvasToClip) * rt->transform().localToWorldMatrix();
    ++stats.graphics;
    // Screen pixels per local unit, for sharp glyphs at any scale.
    Vec4 a = m * Vec4(0, 0, 0, 1), b = m * Vec4(0, 1, 0, 1);
    Vec2 pa = Vec2(a.x, a.y) / (std::abs(a.w) > 1e-6f ? a.w : 1.0f), pb = Vec2(b.x, b.y) / (std::abs(b.w) > 1e-6f ? b.w : 1.0f);
    // Normalised coordinates span 2 across the frame, hence the half: a unit that covers 0.002
    // vertically at height 1080 is 1.08 pixels.
    float ppu = glm::length((pb - pa) * Vec2(width, height) * 0.5f);
    if (auto* img = dynamic_cast<Image*>(g)) {
      DrawImage(world, *img, m, it.alpha, ppu);
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      DrawText(*txt, m, it.alpha, ppu);
    } else if (auto* pv = dynamic_cast<UiModelView*>(g)) {
      if (g->color.a > 0) {
        Color c = g->drawColor();
        c.a *= it.alpha;
        DrawRect(rt->rect(), m, c);
      }
      if (!worldSpace) {
        DrawPreview(world, *pv, rt->screenRect());
        // DrawPreview has switched the scissor off, so the clip is put back for the widgets that
        // follow.
        if (scissor) {
          gl.Enable(GL_SCISSOR_TEST);
          gl.Scissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.width), static_cast<GLsizei>(clip.height));
        }
      }
    } else {
      Color c = g->drawColor();
      c.a *= it.alpha;
      DrawRect(rt->rect(), m, c);
    }
  }
  // The flush comes before the scissor goes off, or the last clipped widgets would be drawn
  // unclipped.
  Flush();
  gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace engine
