#pragma once
// A floor crossed by a 2 m strip of area 3 along X at z = 0: the scene the area tests share.
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace testing_support {

inline void BuildAreaStrip(engine::World& w, engine::Scene&) {
  w.CreateObject("Surface")->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
  floor->AddComponent<engine::NavMeshSource>();
  engine::SceneObject* strip = w.CreateObject("Strip");
  strip->transform().SetPosition({0, 0.025f, 0});
  strip->AddComponent<engine::BoxCollider>()->SetSize({20, 0.05f, 2});
  strip->AddComponent<engine::NavMeshSource>()->area = 3;
}

}  // namespace testing_support
