#pragma once
// Building object trees from prefab and scene JSON.
//
// An object node:
//   { "name": "Tank", "active": true, "layer": "Player", "tag": "",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Mover", "enabled": true, "speed": 2 } ],
//     "children": [ ...nodes... ] }
// A node may instead instantiate another prefab: { "prefab": "Prefabs/Gun", "name": ...,
// "position": ..., "active": ..., "components": [...added...],
// "overrides": { "Child/Path": [ { "type": "Mover", "speed": 3 } ] } }: fields set on the first
// component of that type on an object of the instance ("" is its root); references in them
// resolve where the node stands (the scene, or the enclosing prefab).
// A scene file: { "objects": [ ...root nodes... ] }.
// Objects nest at most 128 deep, prefabs at most 16: children past either are refused with
// an error, as is anything the file names wrongly (the file and object path are given).
#include "engine/core/FieldRegistry.h"

#include <string_view>

namespace engine {

class Scene;
class World;

class PrefabBuilder {
 public:
  // Builds a prefab's tree under `parent` with its root held inactive; the caller
  // activates it (`activeOut` receives the prefab's own flag). nullptr when the prefab is
  // missing or not an object node.
  static SceneObject* BuildPrefab(World& world, std::string_view path, Transform* parent, int depth = 0, bool* activeOut = nullptr);
  // Builds a copy of an existing object's tree under `parent`, root held inactive (its own
  // flag in `activeOut`). Components whose type is not registered are left out (logged).
  static SceneObject* BuildClone(World& world, const SceneObject& original, Transform* parent, bool* activeOut);
  // The node JSON of an object's tree (components by their registered fields).
  static Json Serialize(const SceneObject& o);
  // Builds every root of a scene file into `scene` and activates them in order.
  static void BuildScene(World& world, Scene& scene, std::string_view path);
  // Sets one component's fields from a JSON object (keys other than "type"/"enabled").
  static void ApplyFields(Component& c, const ComponentType& type, const Json& fields, LoadContext& ctx);

 private:
  static SceneObject* BuildTree(World& world, const Json& node, const std::string& file, Transform* parent, int depth, bool* activeOut);
  static SceneObject* BuildNode(LoadContext& ctx, const Json& node, Transform* parent, const std::string& path, int depth, bool* activeOut);
  static void ApplyOverrides(LoadContext& ctx, const Json& overrides, SceneObject& instance);
};

}  // namespace engine
