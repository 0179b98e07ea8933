/*
 * Holds the run-time side of drawn components: material values looked up by name, primitive and
 * custom meshes, line points and trails that age. Fields functions describe the members to the
 * field registry, and static registrations tie component names to their types at start-up. Meshes
 * count their geometry changes in version, so code that edits vertices should go through the
 * setters here. A trail joins the world's FxSystem while enabled, and Tick then drops expired
 * points before it adds a new one.
 */
#include "engine/fx/Renderer.h"

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"

#include <algorithm>

namespace engine {

// --- material values -------------------------------------------------------------------------

bool MaterialValues::SetColor(std::string_view name, const Color& c) {
  if (name == "_Color" || name == "_BaseColor") color = c;
  else if (name == "_EmissionColor") emissionColor = c;
  else return false;
  return true;
}

// Any name other than "_EmissionColor" reads the main colour, so unlike SetColor this gives no
// sign that a name is unknown.
Color MaterialValues::GetColor(std::string_view name) const {
  if (name == "_EmissionColor") return emissionColor;
  return color;
}

// Overwrites the first match so that a name stays unique in the list; GetFloat also stops at the
// first match.
void MaterialValues::SetFloat(std::string_view name, float v) {
  for (auto& f : floats)
    if (f.first == name) {
      f.second = v;
      return;
    }
  floats.emplace_back(std::string(name), v);
}

float MaterialValues::GetFloat(std::string_view name, float fallback) const {
  for (auto& f : floats)
    if (f.first == name) return f.second;
  return fallback;
}

bool MaterialValues::HasFloat(std::string_view name) const {
  for (auto& f : floats)
    if (f.first == name) return true;
  return false;
}

// Works on a copy, so the stored alpha stays as set: alpha 0.8 with "_Alpha" 0.5 draws at 0.4, and
// without "_Alpha" the factor is 1.
Color MaterialValues::drawColor() const {
  Color c = color;
  c.a *= GetFloat("_Alpha", 1);
  return c;
}

// Named floats in data: { "_Alpha": 0.5, "_Cutoff": 0.2 }.
template <>
struct FieldTraits<std::vector<std::pair<std::string, float>>> {
  static bool Read(const Json& j, std::vector<std::pair<std::string, float>>& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_object()) {
      ctx.Error(f, "expected an object of named numbers, found " + JsonKind(j));
      return false;
    }
    // Cleared only once the value is known to be an object, so a wrong kind leaves the old list
    // alone. A bad number further on returns false with the entries before it already in v.
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      float x = 0;
      if (!it.value().is_number() || !NumberAs(it.value(), x)) {
        ctx.Error(f + "." + it.key(), "expected a number within range");
        return false;
      }
      v.emplace_back(it.key(), x);
    }
    return true;
  }
  static Json Write(const std::vector<std::pair<std::string, float>>& v) {
    // Starts as an explicit object so that an empty list is written as {}, which Read accepts, and
    // not as null.
    Json o = Json::object();
    for (auto& [k, x] : v) o[k] = x;
    return o;
  }
};

// The floats field relies on the FieldTraits specialisation above, which has to stay ahead of this
// use.
void MaterialValues::Fields(FieldList<MaterialValues>& f) {
  f.Field("color", &MaterialValues::color).Field("emissionColor", &MaterialValues::emissionColor).Field("floats", &MaterialValues::floats);
}

// --- meshes ----------------------------------------------------------------------------------

bool EnumText<PrimitiveType>::Parse(std::string_view s, PrimitiveType& v) {
  // "Cube" is an alias on reading only: Name writes such a mesh back as "Box". An unknown name
  // leaves v untouched.
  if (s == "None") v = PrimitiveType::None;
  else if (s == "Box" || s == "Cube") v = PrimitiveType::Box;
  else if (s == "Sphere") v = PrimitiveType::Sphere;
  else if (s == "Capsule") v = PrimitiveType::Capsule;
  else if (s == "Cylinder") v = PrimitiveType::Cylinder;
  else if (s == "Plane") v = PrimitiveType::Plane;
  else if (s == "Quad") v = PrimitiveType::Quad;
  else if (s == "Custom") v = PrimitiveType::Custom;
  else return false;
  return true;
}
std::string EnumText<PrimitiveType>::Name(PrimitiveType v) {
  const char* n[] = {"None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Custom"};
  // The table follows the enum's order. The mask keeps the index within its eight entries, so a
  // stray value of 9 gives "Box" instead of reading past the end.
  return n[static_cast<int>(v) & 7];
}

void MeshFilter::Fields(FieldList<MeshFilter>& f) {
  f.Field("mesh", &MeshFilter::mesh).Field("vertices", &MeshFilter::vertices).Field("indices", &MeshFilter::indices);
}
void Decal::Fields(FieldList<Decal>& f) {
  // The shared renderer fields go in first; a type that skips this call loses material and
  // castShadows from its data.
  Renderer::Fields(f);
  f.Field("size", &Decal::size).Field("sprite", &Decal::sprite);
}
// These constants exist for their initialisers, which register the components during static
// initialisation.
static const bool kMeshFilterReg = RegisterComponent<MeshFilter>("MeshFilter");
static const bool kMeshRendererReg = RegisterComponent<MeshRenderer>("MeshRenderer");
static const bool kDecalReg = RegisterComponent<Decal>("Decal");

// Takes both lists by value and moves them in. The version goes up even when the new data equals
// the old.
void MeshFilter::SetCustomMesh(std::vector<Vec3> v, std::vector<int> i) {
  mesh = PrimitiveType::Custom;
  vertices = std::move(v);
  indices = std::move(i);
  ++version;
}

void MeshFilter::UpdateVertices(const std::vector<Vec3>& v) {
  if (mesh != PrimitiveType::Custom || v.size() != vertices.size()) {
    // A changed count, or a mesh that was a primitive until now, takes the full path. The current
    // indices are passed as a copy, so they survive being assigned back.
    SetCustomMesh(v, indices);
    return;
  }
  // Equal vertices leave the version alone, so an unmoved mesh does not look changed.
  if (v == vertices) return;
  std::copy(v.begin(), v.end(), vertices.begin());
  ++version;
}

// Bounds before the object's transform. Capsule and cylinder are 2 high, the plane is 10 by 10 in
// XZ and the quad 1 by 1 in XY. A custom mesh is scanned on each call.
void MeshFilter::LocalBounds(Vec3& mn, Vec3& mx) const {
  switch (mesh) {
    case PrimitiveType::Box: case PrimitiveType::Sphere: mn = Vec3(-0.5f); mx = Vec3(0.5f); return;
    case PrimitiveType::Capsule: case PrimitiveType::Cylinder: mn = {-0.5f, -1, -0.5f}; mx = {0.5f, 1, 0.5f}; return;
    case PrimitiveType::Plane: mn = {-5, 0, -5}; mx = {5, 0, 5}; return;
    case PrimitiveType::Quad: mn = {-0.5f, -0.5f, 0}; mx = {0.5f, 0.5f, 0}; return;
    case PrimitiveType::Custom:
      if (!vertices.empty()) {
        // Starts from a real vertex, not from zero, so a mesh away from the origin does not
        // stretch its box to include it. Vertices (1,2,0) and (3,1,0) give (1,1,0) to (3,2,0).
        mn = mx = vertices[0];
        for (auto& v : vertices) {
          mn = glm::min(mn, v);
          mx = glm::max(mx, v);
        }
        return;
      }
      break;
    case PrimitiveType::None: break;
  }
  // No mesh, or a custom one without vertices, ends here as an empty box at the origin.
  mn = mx = Vec3(0);
}

// --- lines and trails ------------------------------------------------------------------------

void LineRenderer::Fields(FieldList<LineRenderer>& f) {
  Renderer::Fields(f);
  f.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}
static const bool kLineReg = RegisterComponent<LineRenderer>("LineRenderer");

// An index out of range is ignored; the list does not grow to fit it.
void LineRenderer::SetPosition(int i, const Vec3& p) {
  if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}
Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vec3(0);
}
Vec3 LineRenderer::WorldPosition(int i) const {
  Vec3 p = GetPosition(i);
  // In local space an index out of range turns into the object's own origin, since GetPosition
  // answers zero for it.
  return useWorldSpace ? p : transform().TransformPoint(p);
}

void TrailRenderer::Fields(FieldList<TrailRenderer>& f) {
  Renderer::Fields(f);
  f.Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("autodestruct", &TrailRenderer::autodestruct);
}
static const bool kTrailReg = RegisterComponent<TrailRenderer>("TrailRenderer");

void TrailRenderer::OnEnable() {
  world().Service<FxSystem>().Register(this);
  // A point at most each frame, each lasting `time`: room for that at 60 frames a second up
  // front, so a pooled trail's first flight does not grow its storage mid-frame.
  const size_t room = static_cast<size_t>(std::clamp(time, 0.0f, 4.0f) * 60.0f) + 2;
  // A time of 0.5 asks for 32 points. The clamp at 4 seconds limits the request to 242, however
  // long the trail lasts.
  if (points_.capacity() < room) points_.reserve(room);
}
void TrailRenderer::OnDisable() {
  // The service is looked up and checked for null, so disabling also works when there is none. The
  // points are kept.
  if (auto* fx = world().FindService<FxSystem>()) fx->Unregister(this);
}

void TrailRenderer::Tick() {
  const double now = world().time().time();
  size_t drop = 0;
  while (drop < points_.size() && now - points_[drop].time >= time) ++drop;
  // Points are stored oldest first, so the expired ones form a prefix. With time 0.5 at now 2.0,
  // points from 1.4 and 1.5 go and one from 1.6 stays.
  if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
  if (emitting) {
    Vec3 p = transform().position();
    // An object at rest adds nothing until its last point expires; the empty list then takes a
    // fresh one.
    if (points_.empty() || math::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
  }
  if (!points_.empty()) hadPoints_ = true;
  // An emitting trail has at least one point by now, so this can fire only once emitting is off
  // and the last point has aged out. hadPoints_ spares a trail that has not drawn yet.
  if (autodestruct && hadPoints_ && points_.empty()) world().Destroy(&object());
}

}  // namespace engine
