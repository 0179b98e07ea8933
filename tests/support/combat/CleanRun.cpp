/*
 * Starts a clean stage in a fresh run and gives tests handles on its objects. The constructor
 * stores the level, creates the run, loads the scene for the type and steps one frame. The
 * accessors search the world again on each call, so they return null while an object is absent.
 * DropPiece and ScoreDownTo then feed pieces in at the hole.
 */
#include "tests/support/combat/CleanRun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/stages/modes/clean/CleanStageGenerator.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/CleansweepingPanel.h"
#include "game/stages/modes/clean/CleansweepingTitlePanel.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/race/RaceScore.h"

#include <string>

namespace testing_support {

namespace {
template <class T>
T* First(TestWorld& w) {
  for (T* c : w.world().FindObjectsOfType<T>(true)) return c;
  return nullptr;
}
}  // namespace

// A level of 0 or less leaves the stored value alone. `beforeLoad` runs when the run exists but
// the scene does not, the last chance to prepare what loading reads.
CleanRun::CleanRun(game::CleanType t, int level, TestWorldOptions options, const std::function<void()>& beforeLoad) : type(t) {
  if (level > 0) game.store().SetInt(std::string("CleanStageLevel") + game::EnumName(t), level);
  run = game.NewRun(options);
  if (beforeLoad) beforeLoad();
  run->LoadScene(t == game::CleanType::Clean ? "ClearRubbish" : "PushRubbish");
  run->Step();
}

game::CleanStageManager* CleanRun::manager() const { return game::CleanStageManager::Instance(); }
game::CleanStageGenerator* CleanRun::generator() const { return First<game::CleanStageGenerator>(*run); }
game::ClearRubbishControl* CleanRun::goal() const { return First<game::ClearRubbishControl>(*run); }
game::PlayerClearRubbish* CleanRun::robot() const { return First<game::PlayerClearRubbish>(*run); }
game::Ring* CleanRun::ring() const { return First<game::Ring>(*run); }
game::CleansweepingTitlePanel* CleanRun::title() const { return First<game::CleansweepingTitlePanel>(*run); }
game::CleansweepingPanel* CleanRun::panel() const { return First<game::CleansweepingPanel>(*run); }

engine::Vec3 CleanRun::Hole() const {
  game::Ring* r = ring();
  return r && r->tran_Target ? r->tran_Target->position() : engine::Vec3(0);
}

// Without `at` the piece starts 1.5 below the hole's centre. A score of 0 or less leaves out
// RaceScore.
engine::SceneObject* CleanRun::DropPiece(int score, const engine::Vec3* at) {
  engine::SceneObject* go = run->Create("TestPiece");
  go->SetLayer(8);
  go->transform().SetPosition(at ? *at : Hole() + engine::Vec3(0, -1.5f, 0));
  go->AddComponent<engine::Rigidbody>();
  go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3(0.5f));
  if (score > 0) go->AddComponent<game::RaceScore>()->score = score;
  return go;
}

// Drops one-point pieces, two frames each: from 5 to 2 takes three if each lowers the count by
// one. The guard ends the loop after 1000 pieces, so the score may still be above `left`.
void CleanRun::ScoreDownTo(int left) {
  game::ClearRubbishControl* g = goal();
  for (int guard = 0; g && g->i_WinScore > left && guard < 1000; ++guard) {
    DropPiece(1);
    run->Step(2);
  }
}

}  // namespace testing_support
