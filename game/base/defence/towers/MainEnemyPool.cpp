/*
 * Hands out copies of prefabs and takes them back for reuse. CreatPool finds the list for a
 * template path through names_, reuses a waiting copy or instantiates one, and RecyclePool
 * deactivates an object and appends it to the list of its name. The name is the only link back, so
 * a copy renamed while in use would return to a different list.
 */
#include "game/base/defence/towers/MainEnemyPool.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/framework/core/WorldStatics.h"

#include <algorithm>

namespace game {

static const bool kMainEnemyPoolReg = engine::RegisterComponent<MainEnemyPool>("MainEnemyPool");

namespace {
struct PoolSlot {
  engine::Ref<MainEnemyPool> live;
};
}  // namespace

MainEnemyPool* MainEnemyPool::Instance() {
  PoolSlot* s = WorldStatics::Current<PoolSlot>();
  return s ? s->live.Get() : nullptr;
}

void MainEnemyPool::Awake() { WorldStatics::For<PoolSlot>(world()).live = this; }

void MainEnemyPool::OnDestroy() {
  PoolSlot& s = WorldStatics::For<PoolSlot>(world());
  // Cleared only while it still points here, so a pool that has since taken the slot stays
  // registered.
  if (s.live.Get() == this) s.live.Reset();
}

std::vector<engine::Ref<engine::SceneObject>>& MainEnemyPool::ListOf(const std::string& name) { return dic_Pool[name]; }

int MainEnemyPool::WaitingCount(const std::string& name) const {
  auto it = dic_Pool.find(name);
  if (it == dic_Pool.end()) return 0;
  // Copies destroyed while waiting keep their entry until CreatPool reaches it, so only live
  // references are counted.
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return static_cast<bool>(r); }));
}

engine::SceneObject* MainEnemyPool::CreatPool(const engine::PrefabRef& bulletTemplate) {
  if (bulletTemplate.empty()) return nullptr;
  if (auto known = names_.find(bulletTemplate.path); known != names_.end()) {
    auto& list = ListOf(known->second);
    // Entries leave at the front and join at the back, so the copy that has waited longest goes
    // out first.
    while (!list.empty()) {
      engine::SceneObject* go = list.front().Get();
      list.erase(list.begin());
      if (!go) continue;  // destroyed while it waited
      go->SetActive(true);
      return go;
    }
  }
  engine::SceneObject* go = world().Instantiate(bulletTemplate.path, &transform());
  if (!go) {
    engine::Log::ErrorOnce("MainEnemyPool.missing." + bulletTemplate.path, "MainEnemyPool: no template " + bulletTemplate.path);
    return nullptr;
  }
  // Keeps the name learnt first; for a known path nothing is inserted and the new copy is renamed
  // below if it differs.
  auto [it, added] = names_.try_emplace(bulletTemplate.path, go->name());
  ListOf(it->second);
  // The copy answers to its template's name, so it comes back to the same list.
  if (go->name() != it->second) go->SetName(it->second);
  if (!go->activeSelf()) go->SetActive(true);
  return go;
}

void MainEnemyPool::RecyclePool(engine::SceneObject* obj) {
  if (!obj) return;
  auto& list = ListOf(obj->name());
  obj->SetActive(false);
  // A second entry for one object would let CreatPool hand it out to two users at once.
  for (const auto& r : list)
    if (r.Get() == obj) return;
  list.emplace_back(obj);
}

void MainEnemyPool::RecyclePool(engine::SceneObject* obj, float delay) {
  if (!obj) return;
  ListOf(obj->name());
  // Bound to the object: the call never runs once it is gone. One pointer captured, so the
  // call needs no allocation of its own.
  engine::Tween::DelayedCall(delay, [obj] {
    // Looked up again when the delay ends, since the pool that scheduled the call may be gone by
    // then.
    if (MainEnemyPool* pool = MainEnemyPool::Instance()) pool->RecyclePool(obj);
  }).SetTarget(obj);
}

}  // namespace game
