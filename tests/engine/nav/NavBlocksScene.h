#pragma once
// A 40 m floor with blocks of every size standing about it, some of them low enough to climb
// onto: bent corridors of many polygons at two heights, for the tests that hold our corridor
// routines to Detour's.
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <random>

namespace testing_support {

inline void BuildBlocks(engine::World& w, engine::Scene&) {
  w.CreateObject("Surface")->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, 0, 0});  // its top at 0.5 m
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  floor->AddComponent<engine::NavMeshSource>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-18, 18), size(0.5f, 4);
  for (int i = 0; i < 40; ++i) {
    engine::SceneObject* block = w.CreateObject("Block");
    const float h = i % 5 == 0 ? 0.3f : 2;
    block->transform().SetPosition({at(rng), 0.5f + h / 2, at(rng)});
    block->AddComponent<engine::BoxCollider>()->SetSize({size(rng), h, size(rng)});
    block->AddComponent<engine::NavMeshSource>();
  }
}

// The blocks' mesh and a query over it (both null when the build failed).
struct BlocksMesh {
  BlocksMesh() {
    tw.LoadScene("Blocks", BuildBlocks);
    mesh.reset(engine::NavMeshBuilder::Build(tw.world(), nullptr));
    if (mesh && dtStatusFailed(query->init(mesh.get(), 4096))) query.reset();
  }
  TestWorld tw;
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh{nullptr, dtFreeNavMesh};
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
};

}  // namespace testing_support
