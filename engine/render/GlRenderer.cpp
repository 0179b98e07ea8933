/*
 * Draws a world into an offscreen frame buffer and copies the result to the window. Create loads
 * the GL functions and has Init build the two shader programs, the buffers and the shared
 * textures; each Render then gathers the drawable components, draws the scene, the effects and the
 * canvases in that order, and blits. Unlit geometry collects in one vertex batch, which Flush
 * draws and UseTexture flushes when the texture changes. ReadPixels fetches the last frame from
 * the offscreen buffer, and WritePng stores such pixels as a file.
 */
#include "engine/render/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <stb_image_write.h>

#include <algorithm>

namespace engine {

namespace {

// Positions arrive in clip space, w included, so the unlit batch needs no matrix uniform.
const char* kVertexUnlit = R"(
in vec4 aPos;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = aPos; }
)";
// With uAlphaTex at 1 the red channel serves as coverage: a texel of 0.5 under a vertex alpha of
// 0.8 gives 0.4, and the colour comes from the vertex alone.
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
// A face turned to the light gets 0.38 + 0.72 = 1.10 times its colour, one turned away keeps 0.38.
// uLightDir points the way the light travels, hence the minus, and must have unit length, since
// only the normal is normalised here.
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

}  // namespace

// Returns 0 on failure, with the driver's log in error unless that is null.
GLuint GlRenderer::Impl::Compile(const char* vs, const char* fs, bool meshAttribs, std::string* error) {
  // The version line has to come first in a shader, so the header goes in as the first of two
  // source strings. The precision line is there because ES gives fragment shaders no default float
  // precision.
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
  // Locations take effect only at the link, so they are bound before it. The vertex array set-up
  // relies on these fixed numbers.
  gl.BindAttribLocation(p, 0, "aPos");
  if (meshAttribs) {
    // Name i gets location i + 1: aNormal is 1, the model columns 2 to 5, the normal matrix
    // columns 6 to 8, aColor 9 and aEmission 10.
    const char* names[] = {"aNormal", "aM0", "aM1", "aM2", "aM3", "aN0", "aN1", "aN2", "aColor", "aEmission"};
    for (GLuint i = 0; i < 10; ++i) gl.BindAttribLocation(p, i + 1, names[i]);
  } else {
    gl.BindAttribLocation(p, 1, "aUv");
    gl.BindAttribLocation(p, 2, "aColor");
  }
  gl.LinkProgram(p);
  // A shader attached to a program is only marked here and goes away with the program.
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
  // The offsets follow Vertex: four position floats, two uv floats from byte 16, four colour
  // floats from byte 24. A change to that struct must be repeated here.
  gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
  gl.BindVertexArray(0);

  UploadPrimitives();

  // One white texel serves draws without a texture, because multiplying by white leaves the vertex
  // colour as it is.
  const uint8_t px[4] = {255, 255, 255, 255};
  gl.GenTextures(1, &white.id);
  gl.BindTexture(GL_TEXTURE_2D, white.id);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps, and without them the texture would count as
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  std::vector<uint8_t> zero(static_cast<size_t>(kAtlas) * kAtlas, 0);
  // A white block in the corner: flat rectangles sample it, so they batch with the text.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) zero[static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x)] = 255;
  gl.GenTextures(1, &atlas);
  gl.BindTexture(GL_TEXTURE_2D, atlas);
  // Atlas rows are tightly packed single bytes, while GL assumes rows aligned to four unless told
  // otherwise.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Rebuilds the target only when the size changes. A rebuild leaves the new buffer bound but an
// early return does not, so the caller binds it itself.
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
  // An empty batch costs no GL call and is not counted in the statistics.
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

// Call this before adding the vertices that use the texture: a batch has one texture and one alpha
// mode, so a change first draws what is waiting under the old pair. Mapping 0 to the white texture
// beforehand keeps the two from counting as a change.
void GlRenderer::Impl::UseTexture(GLuint tex, bool alpha) {
  if (tex == 0) tex = white.id;
  if (tex != batchTex || alpha != batchAlpha) {
    Flush();
    batchTex = tex;
    batchAlpha = alpha;
  }
}

// The corners must run around the outline, since the triangles 0-1-2 and 0-2-3 share the diagonal
// from 0 to 2.
void GlRenderer::Impl::Quad(const Vec4 c[4], const Vec2 uv[4], const Color& col) {
  auto V = [&](int i) { return Vertex{c[i].x, c[i].y, c[i].z, c[i].w, uv[i].x, uv[i].y, col.r, col.g, col.b, col.a}; };
  batch.push_back(V(0));
  batch.push_back(V(1));
  batch.push_back(V(2));
  batch.push_back(V(0));
  batch.push_back(V(2));
  batch.push_back(V(3));
}

// The rim is not closed for the caller: five points give four triangles, so a full outline repeats
// its first point at the end. Fewer than two points add nothing, and uvr needs an entry for each
// rim point.
void GlRenderer::Impl::Fan(const Vec4& center, const Vec2& uvc, const std::vector<Vec4>& rim, const std::vector<Vec2>& uvr, const Color& col) {
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    batch.push_back({center.x, center.y, center.z, center.w, uvc.x, uvc.y, col.r, col.g, col.b, col.a});
    batch.push_back({rim[i].x, rim[i].y, rim[i].z, rim[i].w, uvr[i].x, uvr[i].y, col.r, col.g, col.b, col.a});
    batch.push_back({rim[i + 1].x, rim[i + 1].y, rim[i + 1].z, rim[i + 1].w, uvr[i + 1].x, uvr[i + 1].y, col.r, col.g, col.b, col.a});
  }
}

// --- the frame -------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as deleting it requires.
GlRenderer::~GlRenderer() = default;

// The context must be current. The gles flag is set before Init because Compile picks the shader
// header by it.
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
  // A window of size zero still gets a target of at least one pixel each way.
  d.width = std::max(w, 1);
  d.height = std::max(h, 1);
  d.EnsureFramebuffer(d.width, d.height);
  auto& g = d.gl;
  g.BindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  g.Viewport(0, 0, d.width, d.height);
  // Clearing obeys the scissor and the depth mask, so both are reset before the clear.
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
        // Each component lands in at most one list, the first type that matches. The raw pointers
        // are gathered anew each frame.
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

  // Without a camera the scene and the effects are skipped, but screen canvases are still drawn
  // over a dark grey.
  Camera* cam = Camera::Main(world);
  Color bg = cam ? cam->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1);
  g.ClearColor(bg.r, bg.g, bg.b, 1);
  g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  Mat4 vp(1);
  if (cam) {
    vp = cam->projectionMatrix() * cam->viewMatrix();
    d.DrawScene(world, *cam, vp, cam->cullingMask, cam->aspect());
    // Effects come after the scene and write no depth, so that translucent pieces do not cut one
    // another out.
    g.Enable(GL_BLEND);
    g.DepthMask(GL_FALSE);
    d.DrawEffects(world, *cam, vp, cam->cullingMask);
  }
  g.Enable(GL_BLEND);
  for (Canvas* c : world.Service<UiSystem>().RootCanvasesInDrawOrder()) {
    // World-space canvases are tested against the scene's depth and need a camera that sees their
    // layer; the others ignore depth and cover what is already drawn.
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
  // Both rectangles have the same size, so nothing is scaled. The offscreen copy stays intact for
  // ReadPixels.
  g.BlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  Impl& d = *impl_;
  // No target exists before the first Render; the outputs are then left untouched.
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
  // GL returns the bottom row first and images start at the top, so with h = 3 row 0 goes to row
  // 2.
  for (int y = 0; y < h; ++y) std::copy_n(&raw[static_cast<size_t>(y) * row], row, &rgba[static_cast<size_t>(h - 1 - y) * row]);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
  return true;
}

// Refuses an empty size or a buffer that is too short, as the encoder reads w * h * 4 bytes: a 2
// by 2 image needs 16. Widening to size_t before multiplying keeps the product from overflowing an
// int.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace engine
