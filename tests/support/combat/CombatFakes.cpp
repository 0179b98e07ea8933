/*
 * Gives combat tests targets and stage props whose reactions can be read back afterwards. The
 * arena puts objects on named physics layers, and the components it adds log the calls that reach
 * them. Damage lands in a target's own hit list, while target searches go through the container,
 * which makes itself current when it wakes and holds references to the targets.
 */
#include "tests/support/combat/CombatFakes.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/core/SeamSlot.h"

namespace testing_support {

using engine::Vec3;

// The hit is stored before the object may be destroyed, and alsoLog gets its own copy, so a test
// can still read it once the dummy and its own list are gone.
void HitDummy::TakeDamage(const game::HitBoxData& hit) {
  hits.push_back(hit);
  if (alsoLog) alsoLog->push_back(hit);
  SetCurrentHp(CurrentHp() - hit.dmg);
  if (destroyOnHit) world().Destroy(&object());
}

int HitDummy::TotalDamage() const {
  int sum = 0;
  for (auto& h : hits) sum += h.dmg;
  return sum;
}

void FakeEnemyContainer::Awake() { game::SeamSlot<game::IEnemyContainer>::Register(this); }

game::IEnemy* FakeEnemyContainer::GetNearestTarget(const Vec3& position, float range, const game::IEnemy* excludeEnemy) {
  ++nearestQueries;
  game::IEnemy* best = nullptr;
  float bestDistance = range;
  for (auto& ref : enemies) {
    HitDummy* e = ref.Get();
    if (!e || e == excludeEnemy || e->controlled || !e->object().activeInHierarchy()) continue;
    Vec3 d = e->transform().position() - position;
    d.y = 0;
    float dist = glm::length(d);
    // The range is inclusive, but a later enemy must be strictly closer, so a tie goes to the
    // earlier list entry. With range 5 and two enemies at exactly 5, the first passes because best
    // is still null and the second fails 5 < 5.
    if (dist <= bestDistance && (!best || dist < bestDistance)) {
      best = e;
      bestDistance = dist;
    }
  }
  return best;
}

HitDummy* CombatArena::Target(const std::string& name, const Vec3& position, int colliders, float radius,
                              const std::string& layer) {
  engine::SceneObject* o = world_.CreateObject(name);
  o->SetLayer(engine::Layers::NameToLayer(layer));
  o->transform().SetPosition(position);
  o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  // Any count above 1 adds just one extra sphere, so 3 builds the same target as 2.
  if (colliders > 1) {
    engine::SceneObject* part = world_.CreateObject(name + "Head", &o->transform());
    part->SetLayer(o->layer());
    part->transform().SetLocalPosition({0, 0.3f, 0});
    part->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  }
  auto* d = o->AddComponent<HitDummy>();
  d->SetMaxHp(1000);
  d->SetCurrentHp(1000);
  return d;
}

engine::SceneObject* CombatArena::Wall(const Vec3& position, const Vec3& size, const std::string& layer) {
  engine::SceneObject* o = world_.CreateObject("Wall");
  o->SetLayer(engine::Layers::NameToLayer(layer));
  o->transform().SetPosition(position);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  return o;
}

FakeBuilding* CombatArena::Building(const Vec3& position, const Vec3& size, bool easyBreak) {
  engine::SceneObject* root = world_.CreateObject("Building");
  root->transform().SetPosition(position);
  // The component sits on the root and the collider on the child, so code that hits the box has to
  // look up the hierarchy to reach the building.
  auto* b = root->AddComponent<FakeBuilding>();
  b->easyBreak = easyBreak;
  engine::SceneObject* full = world_.CreateObject("Full", &root->transform());
  full->SetLayer(engine::Layers::kBreakable);
  full->AddComponent<engine::BoxCollider>()->SetSize(size);
  return b;
}

FakeShatterPart* CombatArena::Shatter(const Vec3& position, float size) {
  engine::SceneObject* o = world_.CreateObject("Fragment");
  o->SetLayer(engine::Layers::kShatter);
  o->transform().SetPosition(position);
  o->AddComponent<engine::BoxCollider>()->SetSize(Vec3(size));
  return o->AddComponent<FakeShatterPart>();
}

FakeEnemyContainer* CombatArena::Container(std::vector<HitDummy*> enemies) {
  auto* c = world_.CreateObject("EnemyContainer")->AddComponent<FakeEnemyContainer>();
  for (HitDummy* e : enemies) c->enemies.emplace_back(e);
  return c;
}

}  // namespace testing_support
