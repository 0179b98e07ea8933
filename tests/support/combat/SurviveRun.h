#pragma once
// A Survive run as a player enters it: a fresh install (GameHarness) on play day `day`, the
// scene "SurviveStage" loaded from content and today's arena built before the first frame.
// EnterArena() walks the hero forward with the stick until the clock runs.
//
//   SurviveRun s(1);                // day 1: arena 1
//   ASSERT_TRUE(s.EnterArena());
//   s.manager()->StageTime;  s.hud()->timeText;  s.panel()->openedChestList;
#include "game/stages/modes/survive/SurviveStageManager.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <memory>
#include <string>

namespace game {
class LevelPart;
class PlayerBase;
class SurvivePanel;
class SurviveSuccessPanel;
}  // namespace game

namespace testing_support {

class SurviveRun {
 public:
  // `beforeLoad` runs in the new world before the scene loads (tables of a test's own).
  explicit SurviveRun(int day = 1, TestWorldOptions options = {}, const std::function<void()>& beforeLoad = {});

  GameHarness game;
  std::unique_ptr<TestWorld> run;

  TestWorld& world() { return *run; }
  game::SurviveStageManager* manager() const { return game::SurviveStageManager::Instance(); }
  game::PlayerBase* hero() const;
  game::SurvivePanel* hud() const;
  game::SurviveSuccessPanel* panel() const;
  // The arena's part named so ("Start", "Arena"), or none.
  game::LevelPart* Part(const std::string& name) const;

  // Walks the hero forward until the clock runs; false after 20 s.
  bool EnterArena();
};

}  // namespace testing_support
