#pragma once
// Stand-ins for the combat tests: a target that records every hit it takes, an enemy
// container over a plain list, and recording fakes of the stage seams (building, shatter
// part, race car, race score).
//
//   CombatArena arena(*tw);                            // after the scene is loaded
//   auto* t = arena.Target("A", {0, 1, 5});             // one sphere collider on "Enemy"
//   arena.Wall({0, 1, 10}, {10, 2, 0.5f});
//   ... fire ...
//   EXPECT_EQ(t->hits.size(), 1u);
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/combat/bullets/IRacePlayer.h"
#include "game/combat/bullets/IRaceScore.h"
#include "game/combat/bullets/IShatterPart.h"

#include <string>
#include <vector>

namespace testing_support {

// An enemy-like actor that keeps every hit; it never dies unless told to.
class HitDummy : public game::ActorBase, public game::IEnemy {
 public:
  std::vector<game::HitBoxData> hits;
  std::vector<game::HitBoxData>* alsoLog = nullptr;  // outlives the dummy (one destroyed by a hit)
  bool destroyOnHit = false;   // destroyed by the first hit (a kill that removes the body)
  bool controlled = false;     // taken over by the player: no longer a target
  int spawnActiveCalls = 0;

  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  void TakeDamage(const game::HitBoxData& hit) override;
  void SpawnEnemyActive() override { ++spawnActiveCalls; }
  bool IsControlled() const override { return controlled; }
  int TotalDamage() const;
};

// The current enemy container: GetNearestTarget over its list, on the ground plane (the
// controlled and the inactive ones left out, as the real container does).
class FakeEnemyContainer : public engine::Component, public game::IEnemyContainer {
 public:
  std::vector<engine::Ref<HitDummy>> enemies;
  int nearestQueries = 0;

  void Awake() override;
  game::IEnemy* GetNearestTarget(const engine::Vec3& position, float range, const game::IEnemy* excludeEnemy) override;
};

class FakeBuilding : public engine::Component, public game::IBuilding {
 public:
  bool easyBreak = false;
  bool slowDown = false;
  int partCalls = 0;
  struct RayBreak {
    engine::Vec3 origin, direction, force;
    float radius, maxDistance;
  };
  std::vector<RayBreak> rayBreaks;

  bool IsEasyBreak() const override { return easyBreak; }
  bool IsSlowDown() const override { return slowDown; }
  void ChangeToPartBuilding() override { ++partCalls; }
  void ChangeToPartBuildingWithRayCast(const engine::Vec3& origin, float radius, const engine::Vec3& direction,
                                       float maxDistance, const engine::Vec3& force) override {
    rayBreaks.push_back({origin, direction, force, radius, maxDistance});
  }
};

class FakeShatterPart : public engine::Component, public game::IShatterPart {
 public:
  struct Call {
    engine::Vec3 hitPoint, direction;
    float delay;
  };
  std::vector<Call> calls;
  void HitByRaycast(const engine::Vec3& hitPoint, const engine::Vec3& direction, float delayTime) override {
    calls.push_back({hitPoint, direction, delayTime});
  }
};

class FakeRacePlayer : public engine::Component, public game::IRacePlayer {
 public:
  float speed = 0;
  engine::Vec3 forward{0, 0, 1};
  struct Strike {
    StrikeType type;
    int score;
    bool withPoint;
  };
  std::vector<Strike> strikes;
  float NowSpeed() const override { return speed; }
  engine::Vec3 VelocityForward() const override { return forward; }
  void Strike(StrikeType type, int score, engine::Transform* point) override { strikes.push_back({type, score, point != nullptr}); }
};

class FakeRaceScore : public engine::Component, public game::IRaceScore {
 public:
  int score = 10;
  int Score() const override { return score; }
  void RemoveScore() override { world().Destroy(this); }
};

// Builds targets, walls and buildings in the current scene.
class CombatArena {
 public:
  explicit CombatArena(engine::World& world) : world_(world) {}

  // A target whose sphere collider (radius `radius`) sits on `layer`; with `colliders` 2 a
  // second sphere 0.3 above the first, on a child.
  HitDummy* Target(const std::string& name, const engine::Vec3& position, int colliders = 1, float radius = 0.5f,
                   const std::string& layer = "Enemy");
  // A box on "Wall" (or `layer`), `size` metres across.
  engine::SceneObject* Wall(const engine::Vec3& position, const engine::Vec3& size, const std::string& layer = "Wall");
  // A building whose box sits on "Breakable".
  FakeBuilding* Building(const engine::Vec3& position, const engine::Vec3& size, bool easyBreak);
  // A fragment box on "Shatter".
  FakeShatterPart* Shatter(const engine::Vec3& position, float size = 0.5f);
  // The scene's enemy container, registered as the current one, holding `enemies`.
  FakeEnemyContainer* Container(std::vector<HitDummy*> enemies);

 private:
  engine::World& world_;
};

}  // namespace testing_support
