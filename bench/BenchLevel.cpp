/*
 * Fills the given world with a walled floor and 295 scattered colliders. The generator starts from
 * a constant seed, so each build repeats the same layout as long as the draws keep their number
 * and order.
 */
#include "bench/BenchLevel.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

void BuildBenchLevel(World& w) {
  Random rnd(7);
  SceneObject* floor = w.CreateObject("Floor");
  floor->SetLayer(13);
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
  for (int i = 0; i < 4; ++i) {
    SceneObject* wall = w.CreateObject("Wall");
    wall->SetLayer(12);
    float s = i < 2 ? 1.0f : -1.0f;
    // For i = 0 to 3 the walls land at z = 30, x = 30, z = -30 and x = -30; the even ones run
    // along x, the odd ones along z.
    wall->transform().SetPosition(i % 2 ? Vec3(30 * s, 1, 0) : Vec3(0, 1, 30 * s));
    wall->AddComponent<BoxCollider>()->SetSize(i % 2 ? Vec3(1, 2, 60) : Vec3(60, 2, 1));
  }
  for (int i = 0; i < 295; ++i) {
    SceneObject* o = w.CreateObject("Thing");
    o->SetLayer(i % 3 == 0 ? 9 : (i % 3 == 1 ? 11 : 0));
    // The braces fix the order of the draws, left to right; plain call arguments would leave it to
    // the compiler.
    o->transform().SetPosition({rnd.Range(-28.0f, 28.0f), rnd.Range(0.3f, 1.5f), rnd.Range(-28.0f, 28.0f)});
    o->transform().SetEulerAngles({0, rnd.Range(0.0f, 360.0f), 0});
    switch (i % 3) {
      case 0: o->AddComponent<SphereCollider>()->SetRadius(rnd.Range(0.3f, 1.0f)); break;
      case 1: o->AddComponent<BoxCollider>()->SetSize({rnd.Range(0.5f, 2.0f), 1, rnd.Range(0.5f, 2.0f)}); break;
      default: o->AddComponent<CapsuleCollider>()->SetRadius(0.4f); break;
    }
  }
}
