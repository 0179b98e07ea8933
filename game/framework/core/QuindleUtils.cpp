/*
 * Static helpers that look up the current world on each call that needs one and, when there is
 * none, do nothing or return a neutral value such as false, nullptr or min. What must last between
 * calls, the debounce times and the loaded prefabs, sits in one QuindleUtilsState per world,
 * reached through WorldStatics. A new time scale is offered to AdTimePause before it is applied,
 * and the child searches skip destroyed objects together with everything below them.
 */
#include "game/framework/core/QuindleUtils.h"

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "game/framework/ads/AdTimePause.h"
#include "game/framework/core/WorldStatics.h"
#include "game/framework/core/ZPUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace game {
namespace {

struct QuindleUtilsState {
  // std::less<> lets find() take a string_view, so a lookup builds no std::string.
  std::map<std::string, double, std::less<>> s_canClickLastTimeMap;
  // The asset cache: resource path -> the loaded prefab document.
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> List;
};

void LogMissingPrefab(std::string_view path) { engine::Log::Error("预制件不存在.请检查:{}", path); }

}  // namespace

bool QuindleUtils::CanClick(std::string_view key, float t) {
  engine::World* world = engine::World::Current();
  if (!world) return false;
  return ZPUtils::Debounce(WorldStatics::For<QuindleUtilsState>(*world).s_canClickLastTimeMap, key, t,
                           world->time().realtimeSinceStartup());
}

void QuindleUtils::TimeScale(float scale) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  // Defer receives the scale together with its matching fixed step; when it returns true, nothing
  // is applied here. A scale of 0.5 goes with a step of 0.01 s.
  if (AdTimePause::Defer(scale, 0.02f * scale)) return;
  world->time().SetTimeScale(scale);
  world->time().SetFixedDeltaTime(0.02f * scale);
}

void QuindleUtils::ResetTimeScale() { TimeScale(1); }

void QuindleUtils::DelayAction(std::function<void()> action, float DelayTime, engine::SceneObject* targetGo) {
  if (!engine::World::Current()) return;
  engine::Tween sequence = engine::Tween::NewSequence();
  sequence.SetClock(engine::TweenClock::Scaled);
  // A null or destroyed target leaves the sequence without a target, so the action is then not
  // tied to any object.
  if (targetGo && !targetGo->destroyed()) sequence.SetTarget(targetGo);
  sequence.AppendInterval(DelayTime).AppendCallback([action = std::move(action)] {
    // Calling an empty std::function would throw, so an empty action just lets the delay run out.
    if (action) action();
  });
}

engine::SceneObject* QuindleUtils::InstantiatePrefab(std::string_view path, engine::Transform* parent) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  if (!world->resources().Exists(path)) {
    LogMissingPrefab(path);
    return nullptr;
  }
  return world->Instantiate(path, parent);
}

engine::SceneObject* QuindleUtils::InstantiatePrefab(std::string_view path) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  auto& cache = WorldStatics::For<QuindleUtilsState>(*world).List;
  auto it = cache.find(path);
  if (it == cache.end()) {
    auto asset = world->resources().LoadJson(path);
    if (!asset) {
      LogMissingPrefab(path);
      return nullptr;
    }
    // Only a successful load is stored, so a path that failed is tried again on the next call.
    cache.emplace(std::string(path), std::move(asset));
  }
  return world->Instantiate(path, nullptr);
}

engine::SceneObject* QuindleUtils::InstantiatePrefab(std::string_view path, const engine::Vec3& pos, const engine::Quat& rotation,
                                                     engine::Transform* parent) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  if (!world->resources().Exists(path)) {
    LogMissingPrefab(path);
    return nullptr;
  }
  return world->Instantiate(path, pos, rotation, parent);
}

engine::SceneObject* QuindleUtils::FindGameObjectByName(const engine::Transform* parent, std::string_view name) {
  if (!parent || parent->object().destroyed()) return nullptr;
  for (engine::Transform* c : parent->children())
    if (!c->object().destroyed() && c->object().name() == name) return &c->object();
  return nullptr;
}

engine::SceneObject* QuindleUtils::FindGameObjectByNameInAllChildren(const engine::Transform* parent, std::string_view name) {
  if (!parent || parent->object().destroyed()) return nullptr;
  if (engine::SceneObject* direct = FindGameObjectByName(parent, name)) return direct;
  // Each child's whole subtree is searched before the next sibling's, so the shallowest match need
  // not win: with A/C/X and B/X under parent, X resolves to A/C/X.
  for (engine::Transform* c : parent->children()) {
    if (c->object().destroyed()) continue;
    if (engine::SceneObject* deeper = FindGameObjectByNameInAllChildren(c, name)) return deeper;
  }
  return nullptr;
}

engine::SceneObject* QuindleUtils::FindGameObject(const engine::SceneObject* parentGo, std::string_view name) {
  if (!parentGo || parentGo->destroyed()) return nullptr;
  return FindGameObjectByNameInAllChildren(&parentGo->transform(), name);
}

void QuindleUtils::DestoryAllChildren(engine::SceneObject* parentGo) {
  if (!parentGo || parentGo->destroyed()) return;
  // Iterating over a copy keeps the loop valid if Destroy changes the parent's child list.
  std::vector<engine::Transform*> children = parentGo->transform().children();
  for (engine::Transform* c : children) parentGo->world().Destroy(&c->object());
}

void QuindleUtils::DisableAllChildren(engine::SceneObject* parentGo) {
  if (!parentGo || parentGo->destroyed()) return;
  std::vector<engine::Transform*> children = parentGo->transform().children();
  for (engine::Transform* c : children) c->object().SetActive(false);
}

bool QuindleUtils::IsInLayerMask(const engine::SceneObject* obj, uint32_t layerMask) {
  return obj && engine::Layers::InMask(obj->layer(), layerMask);
}

int QuindleUtils::RandomInt(int min, int max) {
  engine::World* world = engine::World::Current();
  // A reversed range returns min without drawing, so the random sequence does not advance.
  if (!world || max < min) return min;
  return world->random().Range(min, max + 1);
}

engine::Vec3 QuindleUtils::RandomOnSphere(float distance, bool isPlane) {
  engine::World* world = engine::World::Current();
  if (!world) return engine::Vec3(0);
  engine::Random& r = world->random();
  // Slices of equal height on a sphere have equal area, so a uniform z with a uniform angle gives
  // a uniform point. This z becomes the y coordinate below.
  const float z = r.Range(-1.0f, 1.0f);
  const float angle = r.Range(0.0f, 6.28318530717958647692f);
  // Radius of the circle at that height: z = 0.6 gives 0.8. The clamp keeps a rounding error from
  // handing sqrt a negative number.
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  engine::Vec3 p(ring * std::cos(angle), z, ring * std::sin(angle));
  p *= distance;
  if (isPlane) p.y = 0;
  return p;
}

std::vector<int> QuindleUtils::EvenSplit(int n, int m) {
  std::vector<int> parts;
  if (n <= 0 || m <= 0) return parts;
  // No more than n parts, so none of them is zero: (2, 5) gives 1, 1.
  const int k = std::min(n, m);
  parts.assign(static_cast<size_t>(k), n / k);
  // Hands out the remainder one by one: (11, 4) has base 2 and remainder 3, giving 3, 3, 3, 2.
  for (int i = 0; i < n % k; ++i) ++parts[static_cast<size_t>(i)];
  return parts;
}

std::string QuindleUtils::GetLanguage() { return ZPUtils::GetLanguage(); }

}  // namespace game
