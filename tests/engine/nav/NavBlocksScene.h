#pragma once
// A 40 m floor with blocks of every size standing about it, some of them low enough to climb
// onto: bent corridors of many polygons at two heights, for the tests that hold our corridor
// routines to Detour's.
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

#include <random>

namespace testing_support {

inline void BuildBlocks(engine::World& w, engine::Scene&) {
  w.CreateObject("Surface")->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  floor->AddComponent<engine::NavMeshSource>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-18, 18), size(0.5f, 4);
  for (int i = 0; i < 40; ++i) {
    engine::SceneObject* block = w.CreateObject("Block");
    const float h = i % 5 == 0 ? 0.3f : 2;
    block->transform().SetPosition({at(rng), h / 2, at(rng)});
    block->AddComponent<engine::BoxCollider>()->SetSize({size(rng), h, size(rng)});
    block->AddComponent<engine::NavMeshSource>();
  }
}

}  // namespace testing_support
