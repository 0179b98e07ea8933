#pragma once
// The city's pool of tower bullets: inactive copies kept under the pool's own object, in lists
// by object name. A copy takes its template's name, so it returns to the list it came from;
// copies die with the scene, as the pool does.
//
//   SceneObject* go = MainEnemyPool::Instance()->CreatPool(gun->bulletTower);
//   ...
//   MainEnemyPool::Instance()->RecyclePool(go, 1);  // real seconds
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class MainEnemyPool : public engine::Component {
 public:
  // The current world's pool; nullptr when none is open.
  static MainEnemyPool* Instance();

  std::unordered_map<std::string, std::vector<engine::Ref<engine::SceneObject>>> dic_Pool;

  // A waiting copy of the template, activated, or a new one under the pool; nullptr when the
  // template does not exist.
  engine::SceneObject* CreatPool(const engine::PrefabRef& bulletTemplate);
  // Deactivates the object and lists it under its name; an object listed already stays
  // listed once.
  void RecyclePool(engine::SceneObject* obj);
  // The same after `delay` real seconds (bound to the object: nothing happens once it is gone).
  void RecyclePool(engine::SceneObject* obj, float delay);
  // Waiting copies under `name`.
  int WaitingCount(const std::string& name) const;

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<MainEnemyPool>&) {}

 private:
  std::vector<engine::Ref<engine::SceneObject>>& ListOf(const std::string& name);
  // Template path -> its root's name, learnt from the first copy.
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace game
