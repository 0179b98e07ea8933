#pragma once
// Private to engine/render: the GL state behind GlRenderer. Its members live with their pass:
// GL resources, batching and the frame (GlRenderer.cpp), shapes (GlRendererShapes.cpp),
// particles, ribbons and decals (GlRendererEffects.cpp), widgets and text
// (GlRendererWidgets.cpp).
#include "engine/core/Math.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Image;
class UiModelView;

namespace render_detail {

inline constexpr float kPi = 3.14159265358979f;

struct MeshVertex {
  Vec3 pos, normal;
};

// Unlit vertices are transformed on the CPU into clip space, so one batch can hold widgets of
// several canvases, particles and ribbons alike.
struct Vertex {
  float x, y, z, w;
  float u, v;
  float r, g, b, a;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;  // indices
};

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t version = 0;
};

struct GlyphSlot {
  float u0, v0, u1, v1;
  int width, height, offsetX, offsetY;
  bool present;
};

// One shape drawn by the instanced mesh program.
struct Instance {
  float model[16];
  float normal[9];
  float color[4];
  float emission[3];
};

}  // namespace render_detail

struct GlRenderer::Impl {
  using GpuMesh = render_detail::GpuMesh;
  using GlyphSlot = render_detail::GlyphSlot;
  using Instance = render_detail::Instance;
  using MeshVertex = render_detail::MeshVertex;
  using Texture = render_detail::Texture;
  using Vertex = render_detail::Vertex;

  gl::Functions gl;
  bool gles = false;
  GLuint unlit = 0, mesh = 0;
  GLint uAlphaTex = -1, uTex = -1, uViewProj = -1, uLightDir = -1;
  GLuint instanceVbo = 0;
  std::vector<Instance> instances;
  std::vector<std::pair<const GpuMesh*, Instance>> drawList;
  std::vector<Vec3> linePoints;  // reused by the effects pass every frame
  GLuint batchVao = 0, batchVbo = 0;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int fbWidth = 0, fbHeight = 0;
  std::map<PrimitiveType, GpuMesh> primitives;
  std::unordered_map<uint64_t, std::pair<uint32_t, GpuMesh>> customMeshes;
  Texture white;
  std::unordered_map<std::string, Texture> sprites;
  // Glyph atlas: one 8-bit texture packed in shelves; reset when full.
  GLuint atlas = 0;
  static constexpr int kAtlas = 1024;
  static constexpr int kWhiteBlock = 4;
  int shelfX = kWhiteBlock + 1, shelfY = 0, shelfH = kWhiteBlock;
  std::unordered_map<uint64_t, GlyphSlot> glyphs;
  Stats stats;

  std::vector<Vertex> batch;
  GLuint batchTex = 0;
  bool batchAlpha = false;
  std::vector<PlacedGlyph> placed;
  std::vector<UiDrawItem> items;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<LineRenderer*> lineRenderers;
  std::vector<TrailRenderer*> trailRenderers;
  std::vector<Decal*> decals;
  int width = 0, height = 0;

  // ---- GL resources, batching and the frame (GlRenderer.cpp) ----
  bool Init(std::string* error);
  GLuint Compile(const char* vs, const char* fs, bool meshAttribs, std::string* error);
  void EnsureFramebuffer(int w, int h);
  void Flush();
  void UseTexture(GLuint tex, bool alpha);
  void Quad(const Vec4 c[4], const Vec2 uv[4], const Color& col);
  void Fan(const Vec4& center, const Vec2& uvCenter, const std::vector<Vec4>& rim, const std::vector<Vec2>& uvRim, const Color& col);

  // ---- shapes, solid then see-through (GlRendererShapes.cpp) ----
  void UploadPrimitives();
  GpuMesh Upload(const std::vector<MeshVertex>& v);
  void DrawScene(World& world, const Camera& cam, const Mat4& viewProj, uint32_t mask, float aspect);
  void DrawMeshes(const Mat4& viewProj, uint32_t mask);

  // ---- particles, ribbons and decals (GlRendererEffects.cpp) ----
  void DrawEffects(World& world, const Camera& cam, const Mat4& viewProj, uint32_t mask);

  // ---- widgets and text (GlRendererWidgets.cpp) ----
  void DrawCanvas(World& world, Canvas& root, const Mat4& worldViewProj, bool haveCamera);
  void DrawImage(World& world, Image& img, const Mat4& m, float alpha, float pixelsPerUnit);
  void DrawRect(const Rect& r, const Mat4& m, const Color& c);
  void DrawText(const Text& t, const Mat4& m, float alpha, float pixelsPerUnit);
  void DrawLabel(const std::string& text, const Rect& r, const Mat4& m, float pixelsPerUnit, const Color& c);
  void DrawGlyphs(const std::vector<PlacedGlyph>& gl, const Mat4& m, float alpha, float pixelsPerUnit, const Color& tint);
  const GlyphSlot* Glyph(uint32_t cp, int px, bool bold);
  Texture* SpriteTexture(World& world, const std::string& path);
  void DrawPreview(World& world, UiModelView& view, const Rect& screen);
};

}  // namespace engine
