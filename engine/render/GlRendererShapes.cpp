/*
 * Builds the built-in shapes as triangle lists, uploads them and custom meshes to the GPU, and
 * draws the gathered mesh renderers with instancing. UploadPrimitives runs the generators through
 * Upload, which ties each vertex array to the shared instance buffer, so that buffer must exist
 * first. DrawScene sets the depth state and hands over to DrawMeshes, which picks or rebuilds each
 * mesh, sorts the list so equal meshes stand together, then refills the instance buffer for each
 * draw.
 */
#include "engine/render/GlRendererImpl.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>

// Every mesh renderer as its primitive or its own mesh, lit by one directional light: one
// instanced draw per mesh, solid shapes first, then the see-through ones blended.

namespace engine {

using render_detail::GpuMesh;
using render_detail::Instance;
using render_detail::kPi;
using render_detail::MeshVertex;

namespace {


void AddTri(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

std::vector<MeshVertex> BoxMesh() {
  std::vector<MeshVertex> v;
  const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& f : n) {
    // The helper axis u must not be parallel to the face normal, or the cross product would
    // vanish; the Y faces therefore take X.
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

// Two quarter-circle profiles joined end to end and moved apart by halfStraight each. Lathe turns
// the gap between them into the straight wall: radius 0.5 and halfStraight 0.5 give a capsule from
// y = -1 to 1. With halfStraight 0 that band has no height and a sphere remains.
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

// The side comes from Lathe with horizontal normals; the caps are separate fans with vertical
// ones, so the rim keeps a hard edge in the lighting.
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

}  // namespace

void GlRenderer::Impl::UploadPrimitives() {
  primitives[PrimitiveType::Box] = Upload(BoxMesh());
  primitives[PrimitiveType::Sphere] = Upload(SphereLike(0.5f, 0, 6));
  primitives[PrimitiveType::Capsule] = Upload(SphereLike(0.5f, 0.5f, 4));
  primitives[PrimitiveType::Cylinder] = Upload(CylinderMesh());
  primitives[PrimitiveType::Plane] = Upload(PlaneMesh(5, true));
  primitives[PrimitiveType::Quad] = Upload(PlaneMesh(0.5f, false));
}

// Turns loose triangles into an indexed mesh with its own vertex array. Corners merge only when
// position and normal both match exactly: a box's 36 corners shrink to 24, four per face, since
// its faces do not share normals.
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
  // Attribute pointers remember the buffer bound at this moment, so instanceVbo has to be bound
  // here and keep its name for as long as the mesh is used; its contents may be replaced freely.
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  auto inst = [&](GLuint loc, GLint n, size_t offset) {
    gl.EnableVertexAttribArray(loc);
    gl.VertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
    gl.VertexAttribDivisor(loc, 1);
  };
  // A matrix attribute takes one location per column: 2 to 5 for the model matrix, 6 to 8 for the
  // normal matrix.
  for (GLuint c = 0; c < 4; ++c) inst(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) inst(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  inst(9, 4, offsetof(Instance, color));
  inst(10, 3, offsetof(Instance, emission));
  gl.BindVertexArray(0);
  m.count = static_cast<GLsizei>(idx.size());
  return m;
}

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
      // A new slot starts at 0, so storing version + 1 keeps it apart from a mesh at version 0;
      // after the first upload, a changed version is what triggers a rebuild.
      if (!slot.second.vao || slot.first != f->version + 1) {
        std::vector<MeshVertex> v;
        for (size_t i = 0; i + 2 < f->indices.size(); i += 3) {
          auto at = [&](size_t k) {
            int idx = f->indices[k];
            // An index outside the vertex list falls back to the local origin instead of reading
            // past the end.
            return idx >= 0 && static_cast<size_t>(idx) < f->vertices.size() ? f->vertices[static_cast<size_t>(idx)] : Vec3(0);
          };
          Vec3 a = at(i), b = at(i + 1), c = at(i + 2);
          // Flat shading: the three corners share the face normal, whose side follows the winding.
          // A triangle without area gets an upward normal, as normalising zero would give NaN.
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
      // References into an unordered_map survive rehashing, so this pointer stays good in drawList
      // while later renderers add their own meshes.
      m = &slot.second;
    } else {
      m = &primitives[f->mesh];
    }
    const Mat4& model = r->transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a
    // stretch by 2 along X scales the normal's x by 0.5.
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
  // Solid shapes come first so that their depth is in place before blending. Inside each group,
  // ordering by mesh address makes equal meshes adjacent, which the run loop below relies on.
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
    // The sort makes this switch happen at most once. Blended shapes still test depth but stop
    // writing it, so they do not hide one another.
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
  // Depth writes must come back on here: later drawing would otherwise leave no depth, and a depth
  // clear obeys the same mask.
  if (blending) {
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
  }
}

void GlRenderer::Impl::DrawScene(World&, const Camera&, const Mat4& viewProj, uint32_t mask, float) {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  DrawMeshes(viewProj, mask);
}

}  // namespace engine
