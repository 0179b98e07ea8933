#include "engine/render/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/GlFunctions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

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

// --- primitive shapes ---------------------------------------------------------------------------

void AddTri(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

std::vector<MeshVertex> BoxMesh() {
  std::vector<MeshVertex> v;
  const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& f : n) {
    Vec3 u = std::abs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 r = glm::cross(f, u);
    Vec3 c = f * 0.5f;
    Vec3 p[4] = {c + (-r - u) * 0.5f, c + (r - u) * 0.5f, c + (r + u) * 0.5f, c + (-r + u) * 0.5f};
    AddTri(v, p[0], p[1], p[2], f);
    AddTri(v, p[0], p[2], p[3], f);
  }
  return v;
}

// A surface of revolution about Y from a profile of (radius, y) points.
void Lathe(std::vector<MeshVertex>& v, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int seg) {
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < seg; ++s) {
      float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg), a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(seg);
      auto P = [&](size_t k, float a) { return Vec3(profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a)); };
      auto N = [&](size_t k, float a) { return glm::normalize(Vec3(normals[k].x * std::cos(a), normals[k].y, normals[k].x * std::sin(a)) + Vec3(1e-7f)); };
      MeshVertex q[4] = {{P(i, a0), N(i, a0)}, {P(i, a1), N(i, a1)}, {P(i + 1, a1), N(i + 1, a1)}, {P(i + 1, a0), N(i + 1, a0)}};
      v.push_back(q[0]); v.push_back(q[1]); v.push_back(q[2]);
      v.push_back(q[0]); v.push_back(q[2]); v.push_back(q[3]);
    }
}

std::vector<MeshVertex> SphereLike(float radius, float halfStraight, int rings) {
  std::vector<Vec2> prof, nrm;
  for (int i = 0; i <= rings; ++i) {  // lower cap, bottom to equator
    float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
    prof.push_back({radius * std::cos(t), radius * std::sin(t) - halfStraight});
    nrm.push_back({std::cos(t), std::sin(t)});
  }
  for (int i = 0; i <= rings; ++i) {  // upper cap
    float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
    prof.push_back({radius * std::cos(t), radius * std::sin(t) + halfStraight});
    nrm.push_back({std::cos(t), std::sin(t)});
  }
  std::vector<MeshVertex> v;
  Lathe(v, prof, nrm, 16);
  return v;
}

std::vector<MeshVertex> CylinderMesh() {
  std::vector<MeshVertex> v;
  Lathe(v, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 16);
  for (int s = 0; s < 16; ++s) {
    float a0 = 2 * kPi * static_cast<float>(s) / 16, a1 = 2 * kPi * static_cast<float>(s + 1) / 16;
    Vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    AddTri(v, {0, 1, 0}, p0 + Vec3(0, 1, 0), p1 + Vec3(0, 1, 0), {0, 1, 0});
    AddTri(v, {0, -1, 0}, p1 - Vec3(0, 1, 0), p0 - Vec3(0, 1, 0), {0, -1, 0});
  }
  return v;
}

std::vector<MeshVertex> PlaneMesh(float half, bool xz) {
  std::vector<MeshVertex> v;
  if (xz) {
    Vec3 n(0, 1, 0);
    AddTri(v, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, n);
    AddTri(v, {-half, 0, -half}, {half, 0, half}, {half, 0, -half}, n);
  } else {
    Vec3 n(0, 0, -1);
    AddTri(v, {-half, -half, 0}, {-half, half, 0}, {half, half, 0}, n);
    AddTri(v, {-half, -half, 0}, {half, half, 0}, {half, -half, 0}, n);
  }
  return v;
}

uint32_t DecodeNext(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
  uint32_t cp = b & (0x3f >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  return cp;
}

const char* kVertexUnlit = R"(
in vec4 aPos;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = aPos; }
)";
const char* kFragmentUnlit = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUv);
  oColor = uAlphaTex == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";
// Shapes are drawn instanced: one draw per primitive kind, each instance with its own
// model matrix, normal matrix and colours.
const char* kVertexMesh = R"(
in vec3 aPos;
in vec3 aNormal;
in vec4 aM0;
in vec4 aM1;
in vec4 aM2;
in vec4 aM3;
in vec3 aN0;
in vec3 aN1;
in vec3 aN2;
in vec4 aColor;
in vec3 aEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
  mat4 model = mat4(aM0, aM1, aM2, aM3);
  vNormal = mat3(aN0, aN1, aN2) * aNormal;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";
const char* kFragmentMesh = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uLightDir;
out vec4 oColor;
void main() {
  float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
  oColor = vec4(vColor.rgb * (0.38 + 0.72 * d) + vEmission, vColor.a);
}
)";

struct Instance {
  float model[16];
  float normal[9];
  float color[4];
  float emission[3];
};

}  // namespace

struct GlRenderer::Impl {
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

  bool Init(std::string* error);
  GLuint Compile(const char* vs, const char* fs, bool meshAttribs, std::string* error);
  GpuMesh Upload(const std::vector<MeshVertex>& v);
  void EnsureFramebuffer(int w, int h);

  void Flush();
  void UseTexture(GLuint tex, bool alpha);
  void Quad(const Vec4 c[4], const Vec2 uv[4], const Color& col);
  void Fan(const Vec4& center, const Vec2& uvCenter, const std::vector<Vec4>& rim, const std::vector<Vec2>& uvRim, const Color& col);

  void DrawScene(World& world, const Camera& cam, const Mat4& viewProj, uint32_t mask, float aspect);
  void DrawMeshes(const Mat4& viewProj, uint32_t mask);
  void DrawEffects(World& world, const Camera& cam, const Mat4& viewProj, uint32_t mask);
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

namespace {
Vec4 Clip(const Mat4& m, float x, float y, float z = 0) { return m * Vec4(x, y, z, 1); }
}  // namespace

GLuint GlRenderer::Impl::Compile(const char* vs, const char* fs, bool meshAttribs, std::string* error) {
  const char* header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
  auto stage = [&](GLenum kind, const char* src) -> GLuint {
    GLuint s = gl.CreateShader(kind);
    const char* parts[2] = {header, src};
    gl.ShaderSource(s, 2, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      if (error) *error = std::string("shader: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = gl.CreateProgram();
  gl.AttachShader(p, v);
  gl.AttachShader(p, f);
  gl.BindAttribLocation(p, 0, "aPos");
  if (meshAttribs) {
    const char* names[] = {"aNormal", "aM0", "aM1", "aM2", "aM3", "aN0", "aN1", "aN2", "aColor", "aEmission"};
    for (GLuint i = 0; i < 10; ++i) gl.BindAttribLocation(p, i + 1, names[i]);
  } else {
    gl.BindAttribLocation(p, 1, "aUv");
    gl.BindAttribLocation(p, 2, "aColor");
  }
  gl.LinkProgram(p);
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  GLint ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    return 0;
  }
  return p;
}

GpuMesh GlRenderer::Impl::Upload(const std::vector<MeshVertex>& tris) {
  // Shared corners are stored once: software rasterisers pay per vertex shaded.
  std::vector<MeshVertex> v;
  std::vector<uint32_t> idx;
  std::map<std::array<float, 6>, uint32_t> seen;
  for (const MeshVertex& t : tris) {
    std::array<float, 6> key{t.pos.x, t.pos.y, t.pos.z, t.normal.x, t.normal.y, t.normal.z};
    auto [it, added] = seen.emplace(key, static_cast<uint32_t>(v.size()));
    if (added) v.push_back(t);
    idx.push_back(it->second);
  }
  GpuMesh m;
  gl.GenVertexArrays(1, &m.vao);
  gl.GenBuffers(1, &m.vbo);
  gl.GenBuffers(1, &m.ibo);
  gl.BindVertexArray(m.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(sizeof(Vec3)));
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  auto inst = [&](GLuint loc, GLint n, size_t offset) {
    gl.EnableVertexAttribArray(loc);
    gl.VertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
    gl.VertexAttribDivisor(loc, 1);
  };
  for (GLuint c = 0; c < 4; ++c) inst(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) inst(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  inst(9, 4, offsetof(Instance, color));
  inst(10, 3, offsetof(Instance, emission));
  gl.BindVertexArray(0);
  m.count = static_cast<GLsizei>(idx.size());
  return m;
}

bool GlRenderer::Impl::Init(std::string* error) {
  unlit = Compile(kVertexUnlit, kFragmentUnlit, false, error);
  mesh = Compile(kVertexMesh, kFragmentMesh, true, error);
  if (!unlit || !mesh) return false;
  uTex = gl.GetUniformLocation(unlit, "uTex");
  uAlphaTex = gl.GetUniformLocation(unlit, "uAlphaTex");
  uViewProj = gl.GetUniformLocation(mesh, "uViewProj");
  uLightDir = gl.GetUniformLocation(mesh, "uLightDir");
  gl.GenBuffers(1, &instanceVbo);

  gl.GenVertexArrays(1, &batchVao);
  gl.GenBuffers(1, &batchVbo);
  gl.BindVertexArray(batchVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, batchVbo);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
  gl.BindVertexArray(0);

  primitives[PrimitiveType::Box] = Upload(BoxMesh());
  primitives[PrimitiveType::Sphere] = Upload(SphereLike(0.5f, 0, 6));
  primitives[PrimitiveType::Capsule] = Upload(SphereLike(0.5f, 0.5f, 4));
  primitives[PrimitiveType::Cylinder] = Upload(CylinderMesh());
  primitives[PrimitiveType::Plane] = Upload(PlaneMesh(5, true));
  primitives[PrimitiveType::Quad] = Upload(PlaneMesh(0.5f, false));

  const uint8_t px[4] = {255, 255, 255, 255};
  gl.GenTextures(1, &white.id);
  gl.BindTexture(GL_TEXTURE_2D, white.id);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  std::vector<uint8_t> zero(static_cast<size_t>(kAtlas) * kAtlas, 0);
  // A white block in the corner: flat rectangles sample it, so they batch with the text.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) zero[static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x)] = 255;
  gl.GenTextures(1, &atlas);
  gl.BindTexture(GL_TEXTURE_2D, atlas);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void GlRenderer::Impl::EnsureFramebuffer(int w, int h) {
  if (fbo && w == fbWidth && h == fbHeight) return;
  if (fbo) {
    gl.DeleteFramebuffers(1, &fbo);
    gl.DeleteRenderbuffers(1, &colorRb);
    gl.DeleteRenderbuffers(1, &depthRb);
  }
  gl.GenFramebuffers(1, &fbo);
  gl.GenRenderbuffers(1, &colorRb);
  gl.GenRenderbuffers(1, &depthRb);
  gl.BindRenderbuffer(GL_RENDERBUFFER, colorRb);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl.BindRenderbuffer(GL_RENDERBUFFER, depthRb);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::ErrorOnce("render:fbo", "the offscreen frame buffer is incomplete");
  fbWidth = w;
  fbHeight = h;
}

// --- batching ----------------------------------------------------------------------------------

void GlRenderer::Impl::Flush() {
  if (batch.empty()) return;
  gl.UseProgram(unlit);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, batchTex ? batchTex : white.id);
  gl.Uniform1i(uTex, 0);
  gl.Uniform1i(uAlphaTex, batchAlpha ? 1 : 0);
  gl.BindVertexArray(batchVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, batchVbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
  gl.BindVertexArray(0);
  ++stats.drawCalls;
  batch.clear();
}

void GlRenderer::Impl::UseTexture(GLuint tex, bool alpha) {
  if (tex == 0) tex = white.id;
  if (tex != batchTex || alpha != batchAlpha) {
    Flush();
    batchTex = tex;
    batchAlpha = alpha;
  }
}

void GlRenderer::Impl::Quad(const Vec4 c[4], const Vec2 uv[4], const Color& col) {
  auto V = [&](int i) { return Vertex{c[i].x, c[i].y, c[i].z, c[i].w, uv[i].x, uv[i].y, col.r, col.g, col.b, col.a}; };
  batch.push_back(V(0));
  batch.push_back(V(1));
  batch.push_back(V(2));
  batch.push_back(V(0));
  batch.push_back(V(2));
  batch.push_back(V(3));
}

void GlRenderer::Impl::Fan(const Vec4& center, const Vec2& uvc, const std::vector<Vec4>& rim, const std::vector<Vec2>& uvr, const Color& col) {
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    batch.push_back({center.x, center.y, center.z, center.w, uvc.x, uvc.y, col.r, col.g, col.b, col.a});
    batch.push_back({rim[i].x, rim[i].y, rim[i].z, rim[i].w, uvr[i].x, uvr[i].y, col.r, col.g, col.b, col.a});
    batch.push_back({rim[i + 1].x, rim[i + 1].y, rim[i + 1].z, rim[i + 1].w, uvr[i + 1].x, uvr[i + 1].y, col.r, col.g, col.b, col.a});
  }
}

// --- the scene -----------------------------------------------------------------------------------

void GlRenderer::Impl::DrawMeshes(const Mat4& viewProj, uint32_t mask) {
  gl.UseProgram(mesh);
  drawList.clear();
  const Vec3 light = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
  gl.Uniform3f(uLightDir, light.x, light.y, light.z);
  for (MeshRenderer* r : meshRenderers) {
    if (!r->enabled() || !Layers::InMask(r->object().layer(), mask)) continue;
    auto* f = r->GetComponent<MeshFilter>();
    if (!f || f->mesh == PrimitiveType::None) continue;
    const GpuMesh* m = nullptr;
    if (f->mesh == PrimitiveType::Custom) {
      if (f->indices.size() < 3) continue;
      auto& slot = customMeshes[f->instanceId()];
      if (!slot.second.vao || slot.first != f->version + 1) {
        std::vector<MeshVertex> v;
        for (size_t i = 0; i + 2 < f->indices.size(); i += 3) {
          auto at = [&](size_t k) {
            int idx = f->indices[k];
            return idx >= 0 && static_cast<size_t>(idx) < f->vertices.size() ? f->vertices[static_cast<size_t>(idx)] : Vec3(0);
          };
          Vec3 a = at(i), b = at(i + 1), c = at(i + 2);
          Vec3 n = glm::cross(b - a, c - a);
          n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
          AddTri(v, a, b, c, n);
        }
        if (slot.second.vao) {
          gl.DeleteVertexArrays(1, &slot.second.vao);
          gl.DeleteBuffers(1, &slot.second.vbo);
          gl.DeleteBuffers(1, &slot.second.ibo);
        }
        slot = {f->version + 1, Upload(v)};
        gl.UseProgram(mesh);
      }
      m = &slot.second;
    } else {
      m = &primitives[f->mesh];
    }
    const Mat4& model = r->transform().localToWorldMatrix();
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    Color c = r->material.drawColor();
    const Color& e = r->material.emissionColor;
    Instance in{};
    std::copy_n(&model[0][0], 16, in.model);
    std::copy_n(&nm[0][0], 9, in.normal);
    in.color[0] = c.r; in.color[1] = c.g; in.color[2] = c.b; in.color[3] = c.a;
    in.emission[0] = e.r; in.emission[1] = e.g; in.emission[2] = e.b;
    drawList.push_back({m, in});
    ++stats.meshes;
  }
  // One instanced draw per mesh; see-through shapes after the solid ones, blended.
  auto seeThrough = [](const std::pair<const GpuMesh*, Instance>& d) { return d.second.color[3] < 0.999f; };
  std::stable_sort(drawList.begin(), drawList.end(), [&](auto& a, auto& b) {
    if (seeThrough(a) != seeThrough(b)) return !seeThrough(a);
    return a.first < b.first;
  });
  gl.UseProgram(mesh);
  gl.UniformMatrix4fv(uViewProj, 1, GL_FALSE, &viewProj[0][0]);
  bool blending = false;
  for (size_t i = 0; i < drawList.size();) {
    const GpuMesh* m = drawList[i].first;
    const bool blend = seeThrough(drawList[i]);
    if (blend && !blending) {
      blending = true;
      gl.Enable(GL_BLEND);
      gl.DepthMask(GL_FALSE);
    }
    instances.clear();
    size_t j = i;
    for (; j < drawList.size() && drawList[j].first == m && seeThrough(drawList[j]) == blend; ++j) instances.push_back(drawList[j].second);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    gl.BindVertexArray(m->vao);
    gl.DrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    i = j;
  }
  drawList.clear();
  gl.BindVertexArray(0);
  if (blending) {
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
  }
}

void GlRenderer::Impl::DrawEffects(World&, const Camera& cam, const Mat4& vp, uint32_t mask) {
  const Vec3 right = cam.transform().right(), up = cam.transform().up(), eye = cam.transform().position();
  const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  UseTexture(white.id, false);
  for (ParticleSystem* ps : particleSystems) {
    if (!ps->enabled() || !Layers::InMask(ps->object().layer(), mask)) continue;
    Color mc = ps->material.drawColor();
    for (const Particle& p : ps->particles()) {
      Vec3 w = ps->WorldPosition(p);
      float h = p.size * 0.5f;
      Vec4 c[4] = {vp * Vec4(w - right * h - up * h, 1), vp * Vec4(w - right * h + up * h, 1), vp * Vec4(w + right * h + up * h, 1),
                   vp * Vec4(w + right * h - up * h, 1)};
      Quad(c, uv, {p.color.r * mc.r, p.color.g * mc.g, p.color.b * mc.b, p.color.a * mc.a});
      ++stats.particles;
    }
  }
  // Ribbons facing the camera through a list of points.
  auto ribbon = [&](const std::vector<Vec3>& pts, float w0, float w1, Color c0, Color c1, const Color& tint) {
    if (pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
      Vec3 a = pts[i], b = pts[i + 1], d = b - a;
      if (glm::length(d) < 1e-6f) continue;
      Vec3 side = glm::cross(d, eye - a);
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side);
      float wa = math::Lerp(w0, w1, t0) * 0.5f, wb = math::Lerp(w0, w1, t1) * 0.5f;
      auto mix = [&](float t) {
        return Color(math::Lerp(c0.r, c1.r, t) * tint.r, math::Lerp(c0.g, c1.g, t) * tint.g, math::Lerp(c0.b, c1.b, t) * tint.b,
                     math::Lerp(c0.a, c1.a, t) * tint.a);
      };
      Color ca = mix(t0), cb = mix(t1);
      Vec4 q0 = vp * Vec4(a - side * wa, 1), q1 = vp * Vec4(a + side * wa, 1), q2 = vp * Vec4(b + side * wb, 1), q3 = vp * Vec4(b - side * wb, 1);
      batch.push_back({q0.x, q0.y, q0.z, q0.w, 0, 0, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q1.x, q1.y, q1.z, q1.w, 0, 1, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q2.x, q2.y, q2.z, q2.w, 1, 1, cb.r, cb.g, cb.b, cb.a});
      batch.push_back({q0.x, q0.y, q0.z, q0.w, 0, 0, ca.r, ca.g, ca.b, ca.a});
      batch.push_back({q2.x, q2.y, q2.z, q2.w, 1, 1, cb.r, cb.g, cb.b, cb.a});
      batch.push_back({q3.x, q3.y, q3.z, q3.w, 1, 0, cb.r, cb.g, cb.b, cb.a});
    }
    ++stats.lines;
  };
  std::vector<Vec3>& pts = linePoints;
  for (LineRenderer* l : lineRenderers) {
    if (!l->enabled() || !Layers::InMask(l->object().layer(), mask)) continue;
    pts.clear();
    for (int i = 0; i < l->positionCount(); ++i) pts.push_back(l->WorldPosition(i));
    if (l->loop && !pts.empty()) pts.push_back(pts.front());
    ribbon(pts, l->startWidth, l->endWidth, l->startColor, l->endColor, l->material.drawColor());
  }
  for (TrailRenderer* t : trailRenderers) {
    if (!t->enabled() || !Layers::InMask(t->object().layer(), mask)) continue;
    pts.clear();
    // Newest first, so the start width sits at the object.
    for (auto it = t->points().rbegin(); it != t->points().rend(); ++it) pts.push_back(it->position);
    ribbon(pts, t->startWidth, t->endWidth, t->startColor, t->endColor, t->material.drawColor());
  }
  for (Decal* d : decals) {
    if (!d->enabled() || !Layers::InMask(d->object().layer(), mask)) continue;
    const Mat4& m = d->transform().localToWorldMatrix();
    float hx = d->size.x * 0.5f, hz = d->size.y * 0.5f;
    Vec4 c[4] = {vp * m * Vec4(-hx, 0.01f, -hz, 1), vp * m * Vec4(-hx, 0.01f, hz, 1), vp * m * Vec4(hx, 0.01f, hz, 1), vp * m * Vec4(hx, 0.01f, -hz, 1)};
    Quad(c, uv, d->material.drawColor());
  }
  Flush();
}

void GlRenderer::Impl::DrawScene(World&, const Camera&, const Mat4& viewProj, uint32_t mask, float) {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  DrawMeshes(viewProj, mask);
}

// --- widgets -------------------------------------------------------------------------------------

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
  if (shelfX + bmp.width + 1 > kAtlas) {
    shelfX = 0;
    shelfY += shelfH + 1;
    shelfH = 0;
  }
  if (shelfY + bmp.height + 1 > kAtlas) {
    // Full: start again; glyphs still needed this frame are rasterised anew.
    Flush();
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
    int px = std::clamp(static_cast<int>(std::lround(g.size * ppu)), 4, 160);
    const GlyphSlot* s = Glyph(g.codepoint, px, g.bold);
    if (!s || !s->present) continue;
    UseTexture(atlas, true);  // a full atlas flushed the batch
    float k = g.size / static_cast<float>(px);  // local units per pixel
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

void GlRenderer::Impl::DrawPreview(World& world, UiModelView& view, const Rect& s) {
  Camera* cam = view.previewCamera.Get();
  if (!cam || !cam->isActiveAndEnabled() || s.width < 1 || s.height < 1) return;
  Flush();
  int x = static_cast<int>(s.x), y = static_cast<int>(s.y), w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  gl.Viewport(x, y, w, h);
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
  Flush();
  gl.Disable(GL_SCISSOR_TEST);
}

// --- the frame -------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(void* (*getProc)(const char*), bool gles, std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  const char* missing = nullptr;
  if (!r->impl_->gl.Load(getProc, &missing)) {
    if (error) *error = std::string("missing OpenGL entry point ") + (missing ? missing : "?");
    return nullptr;
  }
  r->impl_->gles = gles;
  if (!r->impl_->Init(error)) return nullptr;
  return r;
}

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }

void GlRenderer::Render(World& world, int w, int h) {
  Impl& d = *impl_;
  d.stats = {};
  d.width = std::max(w, 1);
  d.height = std::max(h, 1);
  d.EnsureFramebuffer(d.width, d.height);
  auto& g = d.gl;
  g.BindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  g.Viewport(0, 0, d.width, d.height);
  g.Disable(GL_SCISSOR_TEST);
  g.DepthMask(GL_TRUE);

  // What to draw, gathered once (read only).
  d.meshRenderers.clear();
  d.particleSystems.clear();
  d.lineRenderers.clear();
  d.trailRenderers.clear();
  d.decals.clear();
  world.ForEachObject(
      [&](SceneObject& o) {
        for (auto& c : o.components()) {
          Component* comp = c.get();
          if (comp->destroyed()) continue;
          if (auto* m = dynamic_cast<MeshRenderer*>(comp)) d.meshRenderers.push_back(m);
          else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) d.particleSystems.push_back(p);
          else if (auto* l = dynamic_cast<LineRenderer*>(comp)) d.lineRenderers.push_back(l);
          else if (auto* t = dynamic_cast<TrailRenderer*>(comp)) d.trailRenderers.push_back(t);
          else if (auto* dc = dynamic_cast<Decal*>(comp)) d.decals.push_back(dc);
        }
      },
      false);

  Camera* cam = Camera::Main(world);
  Color bg = cam ? cam->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1);
  g.ClearColor(bg.r, bg.g, bg.b, 1);
  g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  Mat4 vp(1);
  if (cam) {
    vp = cam->projectionMatrix() * cam->viewMatrix();
    d.DrawScene(world, *cam, vp, cam->cullingMask, cam->aspect());
    g.Enable(GL_BLEND);
    g.DepthMask(GL_FALSE);
    d.DrawEffects(world, *cam, vp, cam->cullingMask);
  }
  g.Enable(GL_BLEND);
  for (Canvas* c : world.Service<UiSystem>().RootCanvasesInDrawOrder()) {
    if (c->renderMode == CanvasRenderMode::WorldSpace) {
      if (!cam || !Layers::InMask(c->object().layer(), cam->cullingMask)) continue;
      g.Enable(GL_DEPTH_TEST);
      g.DepthMask(GL_FALSE);
    } else {
      g.Disable(GL_DEPTH_TEST);
    }
    d.DrawCanvas(world, *c, vp, cam != nullptr);
  }
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_BLEND);
  g.DepthMask(GL_TRUE);

  g.BindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  g.BlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  Impl& d = *impl_;
  if (!d.fbo) return false;
  w = d.fbWidth;
  h = d.fbHeight;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  d.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  d.gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(&raw[static_cast<size_t>(y) * row], row, &rgba[static_cast<size_t>(h - 1 - y) * row]);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
  return true;
}

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace engine
