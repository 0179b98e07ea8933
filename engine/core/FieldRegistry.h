#pragma once
// Data fields of component types (and of plain structs inside them), registered once per
// type, so that prefabs and scenes can set them from JSON.
//
//   struct Mover : engine::Component {
//     float speed = 1;
//     engine::Ref<engine::Transform> target;
//     static void Fields(engine::FieldList<Mover>& f) {
//       f.Field("speed", &Mover::speed).Field("target", &Mover::target);
//     }
//   };
//   static const bool kMover = engine::RegisterComponent<Mover>("Mover");
//
// A derived type calls its base's Fields first. Field values in JSON:
//   numbers, booleans, strings; [x, y, z] for vectors; [x, y, z] Euler degrees or
//   [x, y, z, w] for rotations; [r, g, b(, a)] or "#RRGGBB(AA)" for colours; a number or
//   a name for enumerations (names when EnumText<E> is specialised); arrays for vectors;
//   {"ref": "Child/Path"} for objects, transforms and components inside the same prefab
//   ("" is the prefab's root); a plain string for a prefab resource path (PrefabRef).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class World;
class Resources;

// A reference to a prefab by resource path, loaded when instantiated.
struct PrefabRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const PrefabRef&) const = default;
};

// What a field reader needs while a prefab or scene is being built.
struct LoadContext {
  explicit LoadContext(World& w) : world(w) {}
  World& world;
  std::string file;        // for error messages
  std::string objectPath;  // the object whose fields are being read
  SceneObject* root = nullptr;   // prefab root (or nullptr for a scene: paths start at a root)
  Scene* scene = nullptr;        // for scene-wide paths
  std::vector<std::function<void()>> deferred;  // reference fields, set once the tree exists
  int errorCount = 0;

  void Error(std::string_view field, std::string_view message);
  // Object at a path relative to the root ("" = the root); nullptr when not found.
  SceneObject* Resolve(std::string_view path) const;
};

// Enumeration names in data: specialise with Parse(text, value) -> bool.
template <class E>
struct EnumText {
  static bool Parse(std::string_view, E&) { return false; }
  static std::string Name(E e) { return std::to_string(static_cast<long long>(e)); }
};

template <class T, class = void>
struct FieldTraits;  // Read(const Json&, T&, LoadContext&, field) -> bool ; Write(const T&) -> Json

template <class T>
class FieldList;

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(T::Fields(std::declval<FieldList<T>&>()))>> : std::true_type {};

template <class T>
class FieldList {
 public:
  struct Entry {
    std::string name;
    std::function<bool(T&, const Json&, LoadContext&)> read;
    std::function<Json(const T&)> write;
    // The field's value now, as a call that puts it back (object pools reuse instances).
    std::function<std::function<void(T&)>(const T&)> snapshot;
  };

  template <class M, class B>
  FieldList& Field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>, "the member must belong to the type or a base");
    std::string fname = name;
    entries_.push_back(Entry{
        std::move(name),
        [member, fname](T& obj, const Json& j, LoadContext& ctx) {
          return FieldTraits<M>::Read(j, obj.*member, ctx, fname);
        },
        [member](const T& obj) { return FieldTraits<M>::Write(obj.*member); },
        [member](const T& obj) -> std::function<void(T&)> {
          if constexpr (std::is_copy_assignable_v<M>) return [member, value = obj.*member](T& o) { o.*member = value; };
          else return [](T&) {};
        }});
    return *this;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(SceneObject&)> add;
  // Sets one field; false (and an error on ctx) when the field is unknown or bad.
  std::function<bool(Component&, std::string_view field, const Json&, LoadContext&)> setField;
  std::function<Json(const Component&)> writeFields;
  // The registered fields' values now, as a call that puts them back on the same component.
  std::function<std::function<void(Component&)>(const Component&)> snapshotFields;
};

class FieldRegistry {
 public:
  static void Add(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static std::vector<std::string> Names();
};

template <class T>
bool RegisterComponent(std::string name) {
  ComponentType t;
  t.name = name;
  t.type = typeid(T);
  t.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
  auto fields = std::make_shared<FieldList<T>>();
  if constexpr (HasFields<T>::value) T::Fields(*fields);
  t.setField = [fields, name](Component& c, std::string_view field, const Json& j, LoadContext& ctx) {
    for (auto& e : fields->entries())
      if (e.name == field) return e.read(static_cast<T&>(c), j, ctx);
    ctx.Error(field, "unknown field of " + name);
    return false;
  };
  t.writeFields = [fields](const Component& c) {
    Json out = Json::object();
    for (auto& e : fields->entries()) out[e.name] = e.write(static_cast<const T&>(c));
    return out;
  };
  t.snapshotFields = [fields](const Component& c) -> std::function<void(Component&)> {
    std::vector<std::function<void(T&)>> parts;
    parts.reserve(fields->entries().size());
    for (auto& e : fields->entries()) parts.push_back(e.snapshot(static_cast<const T&>(c)));
    return [parts = std::move(parts)](Component& target) {
      for (auto& p : parts) p(static_cast<T&>(target));
    };
  };
  FieldRegistry::Add(std::move(t));
  return true;
}

// ---- traits -------------------------------------------------------------------------------

std::string JsonKind(const Json& j);
// A value as an error message shows it: short, shallow ones in full, others by their kind
// (a value nested thousands deep would otherwise be printed by recursion).
std::string JsonShown(const Json& j);

// A JSON number (or boolean, as 0 or 1) as T when it fits: a whole number for an integral T,
// within T's range; false for anything else.
template <class T>
bool NumberAs(const Json& j, T& out) {
  if (j.is_boolean()) {
    out = static_cast<T>(j.get<bool>());
    return true;
  }
  if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(u);
      return true;
    }
    if (!j.is_number_integer()) return false;
    const auto i = j.get<int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) || i > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
    } else {
      if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    }
    out = static_cast<T>(i);
    return true;
  }
}

template <>
struct FieldTraits<bool> {
  static bool Read(const Json& j, bool& v, LoadContext& ctx, const std::string& f) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    if (j.is_number_integer()) { v = j.get<long long>() != 0; return true; }
    ctx.Error(f, "expected a boolean, found " + JsonKind(j));
    return false;
  }
  static Json Write(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_number() && !j.is_boolean()) {
      ctx.Error(f, "expected a number, found " + JsonKind(j));
      return false;
    }
    if constexpr (std::is_integral_v<T>) {
      if (j.is_number_float()) {
        ctx.Error(f, "expected a whole number, found " + j.dump());
        return false;
      }
    }
    if (!NumberAs(j, v)) {
      ctx.Error(f, "the number " + j.dump() + " is out of range");
      return false;
    }
    return true;
  }
  static Json Write(T v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, LoadContext& ctx, const std::string& f) {
    if (std::underlying_type_t<E> n{}; j.is_number_integer() && NumberAs(j, n)) { v = static_cast<E>(n); return true; }
    if (j.is_string() && EnumText<E>::Parse(j.get<std::string>(), v)) return true;
    ctx.Error(f, "expected an enumeration value, found " + JsonShown(j));
    return false;
  }
  static Json Write(E v) { return static_cast<long long>(v); }
};

template <>
struct FieldTraits<std::string> {
  static bool Read(const Json& j, std::string& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_string()) { ctx.Error(f, "expected a string, found " + JsonKind(j)); return false; }
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<PrefabRef> {
  static bool Read(const Json& j, PrefabRef& v, LoadContext& ctx, const std::string& f);
  static Json Write(const PrefabRef& v) { return v.path; }
};

template <int N>
struct VecFieldTraits {
  template <class V>
  static bool Read(const Json& j, V& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_array() || j.size() != N) {
      ctx.Error(f, "expected an array of " + std::to_string(N) + " numbers, found " + JsonShown(j));
      return false;
    }
    for (int i = 0; i < N; ++i) {
      float x = 0;
      if (!j[i].is_number() || !NumberAs(j[i], x)) {
        ctx.Error(f, "expected numbers within range, found " + JsonShown(j));
        return false;
      }
      v[i] = x;
    }
    return true;
  }
  template <class V>
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <> struct FieldTraits<Vec2> : VecFieldTraits<2> {};
template <> struct FieldTraits<Vec3> : VecFieldTraits<3> {};
template <> struct FieldTraits<Vec4> : VecFieldTraits<4> {};

template <>
struct FieldTraits<Quat> {
  static bool Read(const Json& j, Quat& v, LoadContext& ctx, const std::string& f);
  static Json Write(const Quat& v);
};

template <>
struct FieldTraits<Color> {
  static bool Read(const Json& j, Color& v, LoadContext& ctx, const std::string& f);
  static Json Write(const Color& v);
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_array()) { ctx.Error(f, "expected an array, found " + JsonKind(j)); return false; }
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i)
      ok = FieldTraits<T>::Read(j[i], v[i], ctx, f + "[" + std::to_string(i) + "]") && ok;
    return ok;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::Write(e));
    return a;
  }
};

// Plain structs with a static Fields(FieldList<S>&) are read from JSON objects.
template <class S>
struct FieldTraits<S, std::enable_if_t<HasFields<S>::value && !std::is_base_of_v<Component, S>>> {
  static bool Read(const Json& j, S& v, LoadContext& ctx, const std::string& f) {
    if (!j.is_object()) { ctx.Error(f, "expected an object, found " + JsonKind(j)); return false; }
    static const FieldList<S> list = [] { FieldList<S> l; S::Fields(l); return l; }();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (auto& e : list.entries()) {
        if (e.name == it.key()) {
          found = true;
          std::string saved = ctx.objectPath;
          ok = e.read(v, it.value(), ctx) && ok;
          ctx.objectPath = saved;
        }
      }
      if (!found) { ctx.Error(f + "." + it.key(), "unknown field"); ok = false; }
    }
    return ok;
  }
  static Json Write(const S& v) {
    static const FieldList<S> list = [] { FieldList<S> l; S::Fields(l); return l; }();
    Json o = Json::object();
    for (auto& e : list.entries()) o[e.name] = e.write(v);
    return o;
  }
};

// References: {"ref": "Child/Path"} resolved once the whole tree exists.
bool ReadRefPath(const Json& j, std::string& path, LoadContext& ctx, const std::string& f);

// While an existing object is being cloned, references inside the cloned tree are written as
// paths relative to its root and re-pointed at the copy; references outside it are kept.
struct CloneScope {
  explicit CloneScope(const SceneObject& root);
  ~CloneScope();
  static CloneScope* Active();
  const SceneObject& root;
  std::vector<std::pair<Object*, std::shared_ptr<Life>>> externals;
  // {"ref": relative path} inside the tree, {"ext": index} outside it.
  Json Write(SceneObject* target, Object* external);
  // The kept target of an {"ext": index} value, or nullptr when it is gone.
  Object* External(const Json& j) const;

 private:
  CloneScope* previous_;
};

template <class T>
struct FieldTraits<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& f) {
    if (j.is_null()) { v.Reset(); return true; }
    if (j.is_object() && j.contains("ext")) {
      Object* o = CloneScope::Active() ? CloneScope::Active()->External(j) : nullptr;
      v.Reset();
      if constexpr (std::is_same_v<T, Transform>) {
        if (auto* so = dynamic_cast<SceneObject*>(o)) v = &so->transform();
      } else {
        if (auto* t = dynamic_cast<T*>(o)) v = t;
      }
      return true;
    }
    std::string path;
    if (!ReadRefPath(j, path, ctx, f)) return false;
    Ref<T>* target = &v;
    std::string fieldName = f, at = ctx.objectPath;
    ctx.deferred.push_back([target, path, &ctx, fieldName, at] {
      SceneObject* o = ctx.Resolve(path);
      if (!o) {
        std::string saved = ctx.objectPath;
        ctx.objectPath = at;
        ctx.Error(fieldName, "no object at '" + path + "'");
        ctx.objectPath = saved;
        return;
      }
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = o;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = &o->transform();
      } else {
        T* c = o->GetComponent<T>();
        if (!c) {
          std::string saved = ctx.objectPath;
          ctx.objectPath = at;
          ctx.Error(fieldName, "object '" + path + "' has no such component");
          ctx.objectPath = saved;
          return;
        }
        *target = c;
      }
    });
    return true;
  }
  static Json Write(const Ref<T>& v) {
    T* p = v.Get();
    if (!p) return nullptr;
    SceneObject* so = nullptr;
    Object* keep = nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      so = p;
      keep = p;
    } else if constexpr (std::is_same_v<T, Transform>) {
      so = &p->object();
      keep = so;
    } else {
      keep = dynamic_cast<Object*>(p);
      auto* c = dynamic_cast<Component*>(keep);
      so = c ? &c->object() : nullptr;
    }
    if (!so) return nullptr;
    if (CloneScope* scope = CloneScope::Active()) return scope->Write(so, keep);
    return Json{{"ref", so->transform().Path()}};
  }
};

}  // namespace engine
