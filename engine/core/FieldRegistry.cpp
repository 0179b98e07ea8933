/*
 * Keeps the table of registered component types and turns JSON values into field values and back.
 * Readers return false after reporting through LoadContext::Error, which adds the file and object
 * to the message. Reference paths are resolved by walking child names from a prefab root or from
 * the scene's roots. During a clone, the active CloneScope writes references as relative paths or
 * as indexes into its list of outside objects.
 */
#include "engine/core/FieldRegistry.h"

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct Registry {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
};
// Built on first use, so registrations that run during static initialisation in other source files
// find it ready whatever their order.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

void FieldRegistry::Add(ComponentType type) {
  auto& r = Reg();
  r.byType[type.type] = type.name;
  // The name is copied out because the next line moves the whole type away. Adding a name again
  // replaces its earlier entry.
  std::string name = type.name;
  r.byName[name] = std::move(type);
}

const ComponentType* FieldRegistry::Find(std::string_view name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentType* FieldRegistry::Find(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> FieldRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Reg().byName) out.push_back(k);
  return out;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    default: return "something else";
  }
}

namespace {
// Whether `j` has at most `levels` levels of nesting below it (the check itself recurses at
// most that deep).
bool Shallow(const Json& j, int levels) {
  if (!j.is_structured()) return true;
  // With four levels allowed, [[[[1]]]] passes, while a fifth nested array or object ends here.
  if (levels == 0) return false;
  for (const Json& e : j)
    if (!Shallow(e, levels - 1)) return false;
  return true;
}
}  // namespace

std::string JsonShown(const Json& j) {
  constexpr size_t kMaxText = 120;
  // Size and depth are checked before dump, which recurses through the value. A string counts as
  // size 1, so long text gets past this and is cut below: 130 characters become the first 120 and
  // "...".
  if (j.size() > 64 || !Shallow(j, 4)) return JsonKind(j);
  std::string text = j.dump();
  if (text.size() > kMaxText) text = text.substr(0, kMaxText) + "...";
  return text;
}

void LoadContext::Error(std::string_view field, std::string_view message) {
  ++errorCount;
  // Reads like "file: Door/Handle: speed: message", with <root> standing for an empty object path.
  world.resources().ReportError(fmt::format("{}: {}: {}: {}", file, objectPath.empty() ? "<root>" : objectPath, field, message));
}

namespace {
// Exact path below `from`: each segment names a direct child.
SceneObject* WalkExact(SceneObject* from, std::string_view path) {
  SceneObject* cur = from;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty segments are skipped, so "A//B" and "A/B/" lead to the same object as "A/B". An empty
    // path yields the starting object.
    if (!part.empty()) {
      SceneObject* next = nullptr;
      for (Transform* c : cur->transform().children())
        if (c->object().name() == part) { next = &c->object(); break; }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return cur;
}
}  // namespace

SceneObject* LoadContext::Resolve(std::string_view path) const {
  // With a root set, paths are relative to it and never name it. Otherwise the first segment must
  // name a scene root.
  if (root) {
    if (path.empty() || path == ".") return root;
    return WalkExact(root, path);
  }
  if (!scene) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (SceneObject* r : scene->roots()) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name, so when the rest of the path fails under one, the search goes on
    // with the next.
    if (SceneObject* o = WalkExact(r, path.substr(slash + 1))) return o;
  }
  return nullptr;
}

namespace {
thread_local CloneScope* gCloneScope = nullptr;
}

// Scopes nest per thread: each remembers the one it replaced and puts it back when destroyed, so
// they must end in reverse order of creation.
CloneScope::CloneScope(const SceneObject& r) : root(r), previous_(gCloneScope) { gCloneScope = this; }
CloneScope::~CloneScope() { gCloneScope = previous_; }
CloneScope* CloneScope::Active() { return gCloneScope; }

Json CloneScope::Write(SceneObject* target, Object* external) {
  if (target->transform().IsChildOf(root.transform())) {
    // Built from the target upwards, putting each parent's name in front: for B under A under the
    // root, rel is "B", then "A/B". The root's own name is left out, as Resolve expects.
    std::string rel;
    for (const Transform* t = &target->transform(); t != &root.transform(); t = t->parent())
      rel = rel.empty() ? t->object().name() : t->object().name() + "/" + rel;
    return Json{{"ref", rel}};
  }
  // The life record is kept beside the pointer so that External can tell whether the object still
  // exists before handing it out.
  externals.emplace_back(external, external->life());
  return Json{{"ext", externals.size() - 1}};
}

Object* CloneScope::External(const Json& j) const {
  // The caller must have checked that "ext" is present, since indexing a const object with a
  // missing key is undefined.
  if (!j["ext"].is_number_unsigned()) return nullptr;
  size_t i = j["ext"].get<size_t>();
  if (i >= externals.size() || !externals[i].second->alive) return nullptr;
  return externals[i].first;
}

bool ReadRefPath(const Json& j, std::string& path, LoadContext& ctx, const std::string& f) {
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    path = j["ref"].get<std::string>();
    return true;
  }
  ctx.Error(f, "expected {\"ref\": \"path\"}, found " + JsonShown(j));
  return false;
}

bool FieldTraits<PrefabRef>::Read(const Json& j, PrefabRef& v, LoadContext& ctx, const std::string& f) {
  // Null and an empty string both mean no prefab, and neither is looked up.
  if (j.is_null()) { v.path.clear(); return true; }
  if (!j.is_string()) { ctx.Error(f, "expected a prefab path, found " + JsonKind(j)); return false; }
  v.path = j.get<std::string>();
  if (!v.path.empty() && !ctx.world.resources().Exists(v.path)) {
    ctx.Error(f, "no prefab at '" + v.path + "'");
    return false;
  }
  return true;
}

namespace {
// An array of exactly `n` numbers within the range of a float.
bool Numbers(const Json& j, size_t n, float* out) {
  // The length is checked before anything is written, so callers can try 3 and then 4 on the same
  // buffer and keep its defaults. Booleans are turned away below because NumberAs would take them
  // as 0 or 1.
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!j[i].is_number() || !NumberAs(j[i], out[i])) return false;
  return true;
}
}  // namespace

bool FieldTraits<Quat>::Read(const Json& j, Quat& v, LoadContext& ctx, const std::string& f) {
  float x[4] = {0, 0, 0, 1};
  if (Numbers(j, 3, x)) {
    v = math::Euler(x[0], x[1], x[2]);
    return true;
  }
  if (Numbers(j, 4, x)) {
    // The Quat constructor takes w first while the data has it last. Normalising lets the data
    // hold a quaternion that is not of unit length.
    v = glm::normalize(Quat(x[3], x[0], x[1], x[2]));
    return true;
  }
  ctx.Error(f, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + JsonShown(j));
  return false;
}

Json FieldTraits<Quat>::Write(const Quat& v) {
  // Written as three angles, which Read takes back through its Euler branch.
  Vec3 e = math::ToEuler(v);
  return Json::array({e.x, e.y, e.z});
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext& ctx, const std::string& f) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each pass reads one pair of digits after the '#'. For "#FF8000" the pairs give 255, 128
      // and 0, so c becomes 1, about 0.502 and 0, and alpha keeps its default of 1.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) { ok = false; break; }
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) { v = Color(c[0], c[1], c[2], c[3]); return true; }
    }
  } else {
    float c[4] = {1, 1, 1, 1};
    if (Numbers(j, 3, c) || Numbers(j, 4, c)) {
      v = Color(c[0], c[1], c[2], c[3]);
      return true;
    }
  }
  ctx.Error(f, "expected a colour [r, g, b, a] or \"#RRGGBB\", found " + JsonShown(j));
  return false;
}

Json FieldTraits<Color>::Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace engine
