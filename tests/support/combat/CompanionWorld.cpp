/*
 * Sets up a small playable world in which companions can follow a body and fight dummies. The
 * constructor writes the preferences first, then creates the run, sets the game mode and fills the
 * scene inside the load callback, which also sets the public pointers that tests use. After that
 * the test steps the world, adds enemies and reads the companions from the container's follow
 * list.
 */
#include "tests/support/combat/CompanionWorld.h"

#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/ConfigManager.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/QuindleUtils.h"

namespace testing_support {

CompanionWorld::CompanionWorld(CompanionWorldOptions o) {
  engine::Prefs::SetInt("MergeTopLevel", o.topLevel);
  // Written after the top level, so a stored pair with the key MergeTopLevel overrides topLevel.
  for (const auto& [key, value] : o.stored) engine::Prefs::SetInt(key, value);
  TestWorldOptions to;
  to.frameSeconds = o.frameSeconds;
  run_ = harness.NewRun(to);
  game::ConfigManager::Reset();
  game::GameData::Instance().CurrentGameType = o.mode;
  run_->LoadScene(o.scene, [this, o](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    w.CreateObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
    engine::SceneObject* floor = w.CreateObject("Floor");
    // The box is 1 high and centred at -0.5, which puts its upper face at y = 0, where the
    // enemies' feet stand.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
    floor->AddComponent<engine::NavMeshSource>();
    if (o.withEnemyContainer) enemies = w.CreateObject("Enemies")->AddComponent<FakeEnemyContainer>();
    engine::SceneObject* pc = w.CreateObject("PlayerContainer");
    player = pc->AddComponent<game::PlayerContainer>();
    body = w.CreateObject("Body", &pc->transform());
    player->SetControlledPlayerTrans(&body->transform());
    if (o.withContainer) {
      engine::SceneObject* c = game::QuindleUtils::InstantiatePrefab("Prefabs/AllItem/Player/SonSlimeContainer");
      // If the prefab gives no object, sons stays null and Companions returns an empty list
      // instead of failing.
      sons = c ? c->GetComponent<game::SonSlimeContainer>() : nullptr;
    }
  });
}

// The mode and the tables are shared by the whole process, so they are put back for the next test.
// This body runs while run_ still exists, because members are destroyed after it.
CompanionWorld::~CompanionWorld() {
  game::GameData::Instance().CurrentGameType = game::GameType::None;
  game::ConfigManager::Reset();
}

HitDummy* CompanionWorld::AddEnemy(const engine::Vec3& position) {
  engine::SceneObject* go = world().CreateObject("Enemy");
  go->SetLayer(game::GameConstant::LayerMask_Enemy());
  go->transform().SetPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 2, 1});
  box->SetCenter({0, 1, 0});
  auto* e = go->AddComponent<HitDummy>();
  e->SetMaxHp(1000);
  e->SetCurrentHp(1000);
  if (enemies) enemies->enemies.emplace_back(e);
  return e;
}

void CompanionWorld::SetState(game::GameState state) { game::GameManager::Instance()->ChangeGameState(state); }

std::vector<game::SonSlime*> CompanionWorld::Companions() const {
  std::vector<game::SonSlime*> out;
  if (!sons) return out;
  // Empty entries and followers of other kinds are skipped, so Companion counts only the slimes
  // found: with A, an empty entry and B in the list, index 1 gives B.
  for (auto& ref : sons->m_followItems)
    if (auto* s = dynamic_cast<game::SonSlime*>(ref.Get())) out.push_back(s);
  return out;
}

game::SonSlime* CompanionWorld::Companion(int slot) const {
  auto all = Companions();
  return slot >= 0 && slot < static_cast<int>(all.size()) ? all[static_cast<size_t>(slot)] : nullptr;
}

}  // namespace testing_support
