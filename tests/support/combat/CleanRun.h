#pragma once
// A Clean or Sweeping run as a player enters it: a fresh install (GameHarness) with the saved
// "CleanStageLevel" of the variant, the scene "ClearRubbish" or "PushRubbish" loaded from
// content and its stage built before the first frame.
//
//   CleanRun r(game::CleanType::Sweeping, 3);   // Sweeping level 3
//   r.DropPiece(2);                             // a piece worth 2 falls into the goal
//   r.manager()->StageCount;
#include "engine/core/Math.h"
#include "game/data/types/CleanType.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <memory>

namespace engine {
class SceneObject;
}

namespace game {
class CleanStageGenerator;
class CleanStageManager;
class CleansweepingPanel;
class CleansweepingTitlePanel;
class ClearRubbishControl;
class PlayerClearRubbish;
class Ring;
}  // namespace game

namespace testing_support {

class CleanRun {
 public:
  // `level` <= 0 leaves the level unset; `beforeLoad` runs in the new world before the scene
  // loads (tables of a test's own).
  explicit CleanRun(game::CleanType type = game::CleanType::Clean, int level = 1, TestWorldOptions options = {},
                    const std::function<void()>& beforeLoad = {});

  GameHarness game;
  std::unique_ptr<TestWorld> run;
  game::CleanType type;

  TestWorld& world() { return *run; }
  game::CleanStageManager* manager() const;
  game::CleanStageGenerator* generator() const;
  game::ClearRubbishControl* goal() const;
  game::PlayerClearRubbish* robot() const;
  game::Ring* ring() const;
  game::CleansweepingTitlePanel* title() const;
  game::CleansweepingPanel* panel() const;

  // A box on the rubbish layer worth `score` (none: no marker), at `at` (default: just under
  // the hole, so it falls into the goal at the next step).
  engine::SceneObject* DropPiece(int score, const engine::Vec3* at = nullptr);
  // The hole's centre.
  engine::Vec3 Hole() const;
  // Drops pieces into the goal one by one until the score still to reach is at most `left`.
  void ScoreDownTo(int left);
};

}  // namespace testing_support
