#pragma once
// The game's shared utilities: button debounce, time scale, delayed actions, instantiation
// by resource path, child lookups by name, and random picks and shuffles on the run's one
// generator (World::random()).
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class QuindleUtils {
 public:
  // Debounce on real time since start-up (the time scale does not matter): the first call
  // for a key passes; a later one passes only when more than `t` seconds have gone by since
  // the last call that passed. A refused call moves nothing.
  static bool CanClick(std::string_view key, float t);
  static bool CanClick(float t) { return CanClick("_default_", t); }

  // Every change of time scale goes through these, so the fixed step stays 0.02 s x scale.
  static void TimeScale(float scale);
  static void ResetTimeScale();

  // Calls `action` once after `DelayTime` seconds of scaled time (it waits while the time
  // scale is 0). With a live `targetGo` the delay is one of that object's tweens: killing
  // its tweens, or destroying it, cancels the action.
  static void DelayAction(std::function<void()> action, float DelayTime, engine::SceneObject* targetGo = nullptr);

  // The prefab at `path` instantiated under `parent`; nullptr, and "预制件不存在.请检查:<path>"
  // in the log, when there is no such prefab.
  static engine::SceneObject* InstantiatePrefab(std::string_view path, engine::Transform* parent);
  // Without parent; the loaded prefab is kept in the cache for the rest of the run.
  static engine::SceneObject* InstantiatePrefab(std::string_view path);
  // At a world pose under `parent` (no cache).
  static engine::SceneObject* InstantiatePrefab(std::string_view path, const engine::Vec3& pos, const engine::Quat& rotation,
                                                engine::Transform* parent);

  // The first direct child named `name` (exact comparison), or nullptr.
  static engine::SceneObject* FindGameObjectByName(const engine::Transform* parent, std::string_view name);
  // A direct child of that name first; else the same search under each child in order.
  static engine::SceneObject* FindGameObjectByNameInAllChildren(const engine::Transform* parent, std::string_view name);
  static engine::SceneObject* FindGameObject(const engine::SceneObject* parentGo, std::string_view name);
  template <class T>
  static T* FindComponent(const engine::SceneObject* go, std::string_view name) {
    engine::SceneObject* o = go ? FindGameObjectByNameInAllChildren(&go->transform(), name) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
  }

  template <class T>
  static T* AddMissingComponent(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
  }
  static void DestoryAllChildren(engine::SceneObject* parentGo);
  static void DisableAllChildren(engine::SceneObject* parentGo);
  static bool IsInLayerMask(const engine::SceneObject* obj, uint32_t layerMask);

  // Uniform whole number from min to max, both included.
  static int RandomInt(int min, int max);
  // A uniformly drawn element; the default value for an empty list.
  template <class T>
  static T RandomList(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(RandomInt(0, static_cast<int>(list.size()) - 1))];
  }
  // In place, from the end: for i = 0..n-1 draw j in [0, n-1-i] and swap j with n-1-i.
  template <class T>
  static void Reshuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
      int j = RandomInt(0, n - 1 - i);
      std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(n - 1 - i)]);
    }
  }
  // A uniform point on the sphere of radius `distance`; with `isPlane` its y is then set to 0
  // without lengthening it again, so it lies within the circle of that radius.
  static engine::Vec3 RandomOnSphere(float distance, bool isPlane);
  // min(n, m) parts adding up to n, the first n mod k one larger: (7, 3) -> 3, 2, 2. Empty
  // when n <= 0 or m <= 0.
  static std::vector<int> EvenSplit(int n, int m);

  // The member of enumeration T with that exact name. An unknown name is a programming error:
  // it is logged and the answer is T's zero value. T declares its name table next to itself
  // as `EnumEntries(T)` (entries with `value` and `name`).
  template <class T>
  static T ToEnum(std::string_view name) {
    for (const auto& e : EnumEntries(T{}))
      if (e.name == name) return e.value;
    engine::Log::Error("ToEnum: \"{}\" is not a member of {}", name, typeid(T).name());
    return T{};
  }

  // The linear map of [inMin, inMax] onto [outMin, outMax], not clamped.
  static float Remap(float value, float inMin, float inMax, float outMin, float outMax) {
    return (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
  }

  static std::string GetLanguage();
};

}  // namespace game
