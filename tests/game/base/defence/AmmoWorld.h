#pragma once
// The generated defence with its depot, box template and reload robot, and the hero standing
// on its ground: the hero is placed by hand (a step later the zones hear it), boxes are read
// back as they leave, and stand-in towers report how full they are.
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/defence/AmmoTrigger.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/MainBaseArmorzone.h"
#include "game/base/defence/MainSceneReload.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "tests/game/base/defence/DefenceWorld.h"

#include <map>

namespace defence_test {

// A tower that holds a share of its capacity and has a feeding point; `drain` takes a round
// from a robot standing within `reach` of that point every second, ten to the tower.
class ShareTower : public engine::Component, public game::IDefenceTower {
 public:
  game::GradesType type = game::GradesType::TowerA;
  bool unlocked = true;
  int held = 0;
  int capacity = 100;
  engine::Ref<engine::Transform> feed;
  game::GradesType TowerType() const override { return type; }
  bool Unlocked() const override { return unlocked; }
  int AmmoCount() const override { return held; }
  void UpdateLevel() override {}
  void SetAmmo(int stored) override { held = stored; }
  int MaxAmmoCount() const override { return unlocked ? capacity : 0; }
  float AmmoSurplus() const override { return capacity > 0 ? static_cast<float>(held) / static_cast<float>(capacity) : 0; }
  engine::Transform* FeedPoint() const override { return feed.Get(); }
};

class AmmoTest : public DefenceWorldTest {
 protected:
  game::PlayerBase* hero = nullptr;
  game::MainSceneReload* robot = nullptr;
  game::MainBaseArmorzone* depot = nullptr;

  // The hub opens with the hero standing at `heroAt` (off the depot by default).
  game::MainEnemyContainer* OpenAmmo(int stageLevel = 1, engine::Vec3 heroAt = {24, 0, -8},
                                     const std::function<void(engine::SceneObject&)>& beforeActive = {}) {
    return OpenDefence(stageLevel, [&, heroAt](engine::SceneObject& root) {
      auto* players = root.world().CreateObject("PlayerContainer")->AddComponent<game::PlayerContainer>();
      engine::SceneObject* body = root.world().Instantiate("Prefabs/AllItem/Player/Player_Gooler", &players->transform());
      hero = body ? body->GetComponentInChildren<game::PlayerBase>(true) : nullptr;
      if (hero) hero->transform().SetPosition(heroAt);
      if (beforeActive) beforeActive(root);
    });
  }
  void Ready() {
    robot = defence ? defence->GetComponentInChildren<game::MainSceneReload>(true) : nullptr;
    depot = defence ? defence->GetComponentInChildren<game::MainBaseArmorzone>(true) : nullptr;
    run->Step();
  }
  void Place(engine::Vec3 at) {
    if (auto* rb = hero->GetComponent<engine::Rigidbody>()) rb->SetPosition(at);
    else hero->transform().SetPosition(at);
  }
  engine::Vec3 DepotCentre() const { return depot->transform().position(); }
  void IntoDepot() { Place(DepotCentre() + engine::Vec3(0, 0, 0.3f)); }
  void OutOfDepot() { Place(DepotCentre() + engine::Vec3(0, 0, -4)); }

  std::vector<game::FlyAmmoBox*> Flying() {
    std::vector<game::FlyAmmoBox*> out;
    for (game::FlyAmmoBox* b : (*run)->FindObjectsOfType<game::FlyAmmoBox>())
      if (b->object().activeInHierarchy() && !b->Landed()) out.push_back(b);
    return out;
  }
  // Steps a frame and notes where each new flight started. Boxes come back from the pool, so
  // a flight is new when its box was not flying a frame ago or its progress went back.
  void StepNoting(std::vector<engine::Vec3>& starts) {
    run->Step();
    std::map<uint64_t, float> now;
    for (game::FlyAmmoBox* b : Flying()) {
      auto before = flights_.find(b->instanceId());
      if (before == flights_.end() || b->_current < before->second) starts.push_back(b->transform().position());
      now[b->instanceId()] = b->_current;
    }
    flights_ = std::move(now);
  }
  std::vector<engine::Vec3> DepotPoints() const {
    std::vector<engine::Vec3> out;
    for (const auto& p : defence->lis_AmmoBox) out.push_back(p->position());
    return out;
  }

 private:
  std::map<uint64_t, float> flights_;  // progress of the boxes flying a frame ago, by id
};

}  // namespace defence_test
