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
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

void FieldRegistry::Add(ComponentType type) {
  auto& r = Reg();
  r.byType[type.type] = type.name;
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

void LoadContext::Error(std::string_view field, std::string_view message) {
  ++errorCount;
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
    if (SceneObject* o = WalkExact(r, path.substr(slash + 1))) return o;
  }
  return nullptr;
}

namespace {
thread_local CloneScope* gCloneScope = nullptr;
}

CloneScope::CloneScope(const SceneObject& r) : root(r), previous_(gCloneScope) { gCloneScope = this; }
CloneScope::~CloneScope() { gCloneScope = previous_; }
CloneScope* CloneScope::Active() { return gCloneScope; }

Json CloneScope::Write(SceneObject* target, Object* external) {
  if (target->transform().IsChildOf(root.transform())) {
    std::string rel;
    for (const Transform* t = &target->transform(); t != &root.transform(); t = t->parent())
      rel = rel.empty() ? t->object().name() : t->object().name() + "/" + rel;
    return Json{{"ref", rel}};
  }
  externals.emplace_back(external, external->life());
  return Json{{"ext", externals.size() - 1}};
}

Object* CloneScope::External(const Json& j) const {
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
  ctx.Error(f, "expected {\"ref\": \"path\"}, found " + j.dump());
  return false;
}

bool FieldTraits<PrefabRef>::Read(const Json& j, PrefabRef& v, LoadContext& ctx, const std::string& f) {
  if (j.is_null()) { v.path.clear(); return true; }
  if (!j.is_string()) { ctx.Error(f, "expected a prefab path, found " + JsonKind(j)); return false; }
  v.path = j.get<std::string>();
  if (!v.path.empty() && !ctx.world.resources().Exists(v.path)) {
    ctx.Error(f, "no prefab at '" + v.path + "'");
    return false;
  }
  return true;
}

bool FieldTraits<Quat>::Read(const Json& j, Quat& v, LoadContext& ctx, const std::string& f) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    v = math::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() && j[3].is_number()) {
    v = glm::normalize(Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
    return true;
  }
  ctx.Error(f, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + j.dump());
  return false;
}

Json FieldTraits<Quat>::Write(const Quat& v) {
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
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) { ok = false; break; }
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) { v = Color(c[0], c[1], c[2], c[3]); return true; }
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool ok = true;
    for (auto& e : j) ok = ok && e.is_number();
    if (ok) {
      v = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
      return true;
    }
  }
  ctx.Error(f, "expected a colour [r, g, b, a] or \"#RRGGBB\", found " + j.dump());
  return false;
}

Json FieldTraits<Color>::Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace engine
