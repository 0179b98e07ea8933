/*
 * Builds object trees from JSON for prefabs, scenes and copies of live objects, all through the
 * recursive BuildNode. A node that names a prefab goes back through BuildPrefab and BuildTree,
 * while a copy is first written to JSON by Serialize and then built like a prefab. Roots stay
 * inactive until the tree is complete and the deferred steps in the LoadContext have run.
 * BuildScene then applies their active flags itself, whereas the other builders hand the flag to
 * their caller through activeOut.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Counts prefabs inside prefabs only: plain children pass the depth on unchanged.
constexpr int kMaxDepth = 16;

// Objects in a hierarchy a load builds nest at most this deep (prefabs inside prefabs
// included): deeper data is refused rather than recursed into.
constexpr int kMaxObjectDepth = 128;

// Counts the object itself and its ancestors, so a root has depth 1. The walk stops at 129, which
// is enough to answer the limit test.
int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = &t; p && depth <= kMaxObjectDepth; p = p->parent()) ++depth;
  return depth;
}

void ReadPose(LoadContext& ctx, const Json& node, SceneObject& o) {
  Vec3 v;
  Quat q;
  if (node.contains("position") && FieldTraits<Vec3>::Read(node["position"], v, ctx, "position")) o.transform().SetLocalPosition(v);
  if (node.contains("rotation") && FieldTraits<Quat>::Read(node["rotation"], q, ctx, "rotation")) o.transform().SetLocalRotation(q);
  if (node.contains("scale") && FieldTraits<Vec3>::Read(node["scale"], v, ctx, "scale")) o.transform().SetLocalScale(v);
}

// Also runs on prefab instances, where a field that the node leaves out keeps the value the prefab
// gave it. A bad layer or tag is reported and likewise changes nothing.
void ReadHeader(LoadContext& ctx, const Json& node, SceneObject& o) {
  if (auto it = node.find("layer"); it != node.end()) {
    int layer = -1;
    if (it->is_number_integer() && NumberAs(*it, layer) && layer >= 0 && layer < Layers::kCount) {
      o.SetLayer(layer);
    } else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) {
      o.SetLayer(Layers::NameToLayer(it->get<std::string>()));
    } else {
      ctx.Error("layer", "no layer " + JsonShown(*it));
    }
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) o.SetTag(it->get<std::string>());
    else ctx.Error("tag", "expected a string");
  }
  ReadPose(ctx, node, o);
}

bool ReadActive(LoadContext& ctx, const Json& node, bool fallback) {
  auto it = node.find("active");
  if (it == node.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  ctx.Error("active", "expected a boolean");
  return fallback;
}
}  // namespace

void PrefabBuilder::ApplyFields(Component& c, const ComponentType& type, const Json& fields, LoadContext& ctx) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // These two keys belong to the node format rather than to the component; the callers handle
    // them.
    if (it.key() == "type" || it.key() == "enabled") continue;
    type.setField(c, it.key(), it.value(), ctx);
  }
}

// Changes components that the instance already has and adds none. Each key is a path below the
// instance, with the empty key meaning its root, and each value lists components by type with the
// fields to set. A bad entry is reported and skipped while the rest still apply.
void PrefabBuilder::ApplyOverrides(LoadContext& ctx, const Json& overrides, SceneObject& instance) {
  if (!overrides.is_object()) {
    ctx.Error("overrides", "expected an object of paths inside the instance");
    return;
  }
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string where = "overrides." + it.key();
    Transform* target = it.key().empty() ? &instance.transform() : instance.transform().Find(it.key());
    if (!target) {
      ctx.Error(where, "no object '" + it.key() + "' in the instance");
      continue;
    }
    if (!it.value().is_array()) {
      ctx.Error(where, "expected an array of components");
      continue;
    }
    for (const Json& cj : it.value()) {
      const ComponentType* type = cj.is_object() && cj.contains("type") && cj["type"].is_string()
                                      ? FieldRegistry::Find(cj["type"].get<std::string>())
                                      : nullptr;
      if (!type) {
        ctx.Error(where, "each override names a registered component \"type\"");
        continue;
      }
      Component* found = nullptr;
      for (auto& c : target->object().components()) {
        const Component& comp = *c;
        // The type must match exactly, so a derived component does not answer to its base's name.
        // With two of the same type on one object, the first live one is taken.
        if (!found && !comp.destroyed() && std::type_index(typeid(comp)) == type->type) found = c.get();
      }
      if (!found) {
        ctx.Error(where, "no " + type->name + " on '" + it.key() + "'");
        continue;
      }
      if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) found->SetEnabled(en->get<bool>());
      ApplyFields(*found, *type, cj, ctx);
    }
  }
}

// Builds one node and its subtree under parent. The node's own active flag is returned through
// activeOut and not applied, because the caller decides when that may happen. Null means that no
// object came of this node; faults in single fields, components or children are reported and the
// object is kept.
SceneObject* PrefabBuilder::BuildNode(LoadContext& ctx, const Json& node, Transform* parent, const std::string& path,
                                      int depth, bool* activeOut) {
  std::string saved = ctx.objectPath;
  // The context is shared with the enclosing node, so each return below must restore this path or
  // later errors would name the wrong object.
  ctx.objectPath = path;
  if (!node.is_object()) {
    ctx.Error("", "expected an object node");
    ctx.objectPath = saved;
    return nullptr;
  }
  bool active = ReadActive(ctx, node, true);
  if (activeOut) *activeOut = active;
  SceneObject* o = nullptr;
  if (auto p = node.find("prefab"); p != node.end()) {
    if (!p->is_string()) {
      ctx.Error("prefab", "expected a prefab path");
      ctx.objectPath = saved;
      return nullptr;
    }
    bool nestedActive = true;
    // The nested prefab gets its own LoadContext, so its deferred steps have already run when the
    // name and overrides of this node are applied.
    o = BuildPrefab(ctx.world, p->get<std::string>(), parent, depth + 1, &nestedActive);
    if (!o) {
      ctx.Error("prefab", "could not build '" + p->get<std::string>() + "'");
      ctx.objectPath = saved;
      return nullptr;
    }
    // The nested prefab keeps its own active flag unless the node says otherwise.
    if (!node.contains("active")) active = nestedActive;
    // Written again because the nested prefab's flag may have replaced the value stored above.
    if (activeOut) *activeOut = active;
    if (auto n = node.find("name"); n != node.end() && n->is_string()) o->SetName(n->get<std::string>());
    if (auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(ctx, *ov, *o);
  } else {
    std::string name = "Object";
    if (auto n = node.find("name"); n != node.end()) {
      if (n->is_string()) name = n->get<std::string>();
      else ctx.Error("name", "expected a string");
    }
    o = ctx.world.CreateObjectInactive(name, parent);
  }
  ReadHeader(ctx, node, *o);

  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array()) {
      ctx.Error("components", "expected an array");
    } else {
      for (auto& cj : *comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          ctx.Error("components", "each component needs a \"type\"");
          continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = FieldRegistry::Find(typeName);
        if (!type) {
          ctx.Error("components", "unknown component type '" + typeName + "'");
          continue;
        }
        // On a prefab node this adds to the components that the prefab brought; changing those is
        // the job of overrides.
        Component* c = type->add(*o);
        if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) c->SetEnabled(en->get<bool>());
        ApplyFields(*c, *type, cj, ctx);
      }
    }
  }

  if (auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) {
      ctx.Error("children", "expected an array");
    } else if (!kids->empty() && DepthOf(o->transform()) >= kMaxObjectDepth) {
      ctx.Error("children", fmt::format("objects nest deeper than {}; the children are left out", kMaxObjectDepth));
    } else {
      // Children hang under an inactive root, so their own flags can be set now.
      std::string base = path.empty() ? "" : path + "/";
      for (auto& kj : *kids) {
        std::string kname = kj.is_object() && kj.contains("name") && kj["name"].is_string() ? kj["name"].get<std::string>() : "Object";
        bool kidActive = true;
        // Paths grow from the root's own: under the empty path of a prefab root, Arm and its child
        // Hand report as Arm and Arm/Hand.
        SceneObject* k = BuildNode(ctx, kj, &o->transform(), base + kname, depth, &kidActive);
        if (k) k->SetActive(kidActive);
      }
    }
  }
  ctx.objectPath = saved;
  return o;
}

// Loads the file anew at each nesting level, so a prefab that contains itself ends at the depth
// limit, with null returned up the chain.
SceneObject* PrefabBuilder::BuildPrefab(World& world, std::string_view path, Transform* parent, int depth, bool* activeOut) {
  if (depth > kMaxDepth) {
    world.resources().ReportError(fmt::format("{}: prefabs nest deeper than {} (a prefab that contains itself?)", path, kMaxDepth));
    return nullptr;
  }
  auto json = world.resources().LoadJson(path);
  if (!json) return nullptr;
  std::string file = world.resources().ResolveFile(path);
  return BuildTree(world, *json, file.empty() ? std::string(path) : file, parent, depth, activeOut);
}

SceneObject* PrefabBuilder::BuildTree(World& world, const Json& node, const std::string& file, Transform* parent, int depth,
                                      bool* activeOut) {
  LoadContext ctx(world);
  ctx.file = file;
  bool active = true;
  // The root is built inactive; its own "active" is applied by the caller.
  SceneObject* root = BuildNode(ctx, node, parent, "", depth, &active);
  if (!root) return nullptr;
  root->SetActive(false);
  ctx.root = root;
  // Steps queued during the build wait until here, when the objects exist and ctx.root is set. If
  // the root failed, they are dropped unrun.
  for (auto& d : ctx.deferred) d();
  if (activeOut) *activeOut = active;
  return root;
}

// Writes the live state in the node format that BuildNode reads. No "prefab" key is written: an
// instance is spelled out in full, so building a copy opens no prefab file.
Json PrefabBuilder::Serialize(const SceneObject& o) {
  Json node = Json::object();
  node["name"] = o.name();
  node["active"] = o.activeSelf();
  node["layer"] = o.layer();
  if (!o.tag().empty()) node["tag"] = o.tag();
  const Transform& t = o.transform();
  node["position"] = FieldTraits<Vec3>::Write(t.localPosition());
  const Quat& q = t.localRotation();
  // The file order puts w last, while GLM's constructor takes it first.
  node["rotation"] = Json::array({q.x, q.y, q.z, q.w});
  node["scale"] = FieldTraits<Vec3>::Write(t.localScale());
  Json comps = Json::array();
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    const Component& comp = *c;
    const ComponentType* type = FieldRegistry::Find(std::type_index(typeid(comp)));
    if (!type) {
      // The key holds the type, so copying many such objects logs one error per type. The copy
      // simply lacks the component.
      Log::ErrorOnce(std::string("clone:") + typeid(comp).name(),
                     fmt::format("cannot copy a component of '{}': its type is not registered", o.name()));
      continue;
    }
    Json cj = type->writeFields(*c);
    cj["type"] = type->name;
    cj["enabled"] = c->enabled();
    comps.push_back(std::move(cj));
  }
  node["components"] = std::move(comps);
  Json kids = Json::array();
  // A child whose destruction was requested is still listed until it is removed, and must not come
  // back to life in the copy.
  for (Transform* ch : t.children())
    if (!ch->object().destroyed()) kids.push_back(Serialize(ch->object()));
  node["children"] = std::move(kids);
  return node;
}

SceneObject* PrefabBuilder::BuildClone(World& world, const SceneObject& original, Transform* parent, bool* activeOut) {
  // Lives until the return, so it spans both the writing and the rebuilding.
  CloneScope scope(original);
  Json node = Serialize(original);
  return BuildTree(world, node, "copy of " + original.name(), parent, 0, activeOut);
}

void PrefabBuilder::BuildScene(World& world, Scene& scene, std::string_view path) {
  auto json = world.resources().LoadJson(path);
  if (!json) return;
  LoadContext ctx(world);
  std::string file = world.resources().ResolveFile(path);
  ctx.file = file.empty() ? std::string(path) : file;
  ctx.scene = &scene;
  auto objs = json->find("objects");
  if (objs == json->end() || !objs->is_array()) {
    ctx.Error("objects", "a scene needs an \"objects\" array");
    return;
  }
  // Flags are kept aside so that no root wakes before the last one is built.
  std::vector<std::pair<SceneObject*, bool>> roots;
  for (auto& node : *objs) {
    std::string name = node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "Object";
    bool active = true;
    SceneObject* r = BuildNode(ctx, node, nullptr, name, 0, &active);
    if (r) {
      r->SetActive(false);
      roots.emplace_back(r, active);
    }
  }
  // One context serves the whole scene, so these steps run after the objects of all roots exist,
  // not root by root.
  for (auto& d : ctx.deferred) d();
  // Activation follows file order. The destroyed test covers a root that a deferred step or an
  // earlier activation has already condemned.
  for (auto& [r, active] : roots)
    if (!r->destroyed()) r->SetActive(active);
}

}  // namespace engine
