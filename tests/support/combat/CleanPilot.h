#pragma once
// Plays a Clean or Sweeping stage headless with the on-screen stick, as a player would: it
// picks the piece of rubbish that pays best for the way, plans the piece's way to the hole
// (round the obstacles, off the floor's edge) and its own way round behind the piece (clear
// of the hole), and pushes the piece along with the robot's front. In push mode (Sweeping)
// the robot turns before it drives, and once a piece sits in front lined up with the hole the
// finger is lifted: the stroke throws it in, once every piece in front would go in with it.
// Near pieces it turns gently, since a quick turn swats them away with the pusher.
//
//   CleanPilot pilot(*run);   // "ClearRubbish" or "PushRubbish" loaded
//   ASSERT_TRUE(pilot.PlayUntil([] { return game::GameManager::mGameState() != Playing; }, 61));
//   pilot.strokes;            // the pushes made on release
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tests/support/TestWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {
class PlayerClearRubbish;
class RaceScore;
class Ring;
}  // namespace game

namespace testing_support {

class StickDriver;

class CleanPilot {
 public:
  explicit CleanPilot(TestWorld& world);
  ~CleanPilot();

  // One decision and the frame it takes.
  void Step();
  // Steps until `done` holds or `maxSeconds` of game time passed, then lifts the finger (one
  // frame); true when done.
  bool PlayUntil(const std::function<bool()>& done, double maxSeconds);
  // The robot, the hole, the piece it is after (for failure messages).
  std::string Describe() const;

  int strokes = 0;   // fingers lifted to push (push mode)
  int targets = 0;   // pieces gone after, in all
  std::string log;   // each piece gone after and how it ended

 private:
  struct Box {
    engine::Vec2 c, half;
  };
  enum class Walker { Robot, Piece };

  game::RaceScore* ChooseTarget(const engine::Vec2& robot);
  // A way over the floor from `from` to `to` for the robot (round the hole and `around`) or
  // for a piece (wide of the obstacles, in from the edge): the points to pass, `to` last.
  std::vector<engine::Vec2> Plan(const engine::Vec2& from, const engine::Vec2& to, Walker who, const engine::Vec2* around) const;
  float Penalty(const engine::Vec2& p, Walker who, const engine::Vec2* around) const;
  // The first point of `path` `ahead` metres on from `from` (the last when it is shorter).
  static engine::Vec2 Ahead(const std::vector<engine::Vec2>& path, const engine::Vec2& from, float ahead);
  bool OnFloor(const engine::Vec2& p, float margin) const;
  // Every piece a stroke from `at` facing `facing` would throw goes into the hole.
  bool ThrowsOnlyIntoTheHole(const engine::Vec2& at, const engine::Vec2& facing) const;
  // No obstacle within `keep` of `p`.
  bool ClearOfObstacles(const engine::Vec2& p, float keep) const;
  // Holds the stick toward world direction `dir` (x, z) at strength 0..1.
  void Steer(const engine::Vec2& dir, float strength);
  void LetGo();
  void Drop(const std::string& why);

  TestWorld& world_;
  std::unique_ptr<StickDriver> stick_;
  engine::Ref<game::PlayerClearRubbish> robot_;
  engine::Ref<game::Ring> ring_;
  float pixelsPerUnit_ = 80;  // stick drag pixels for a full-strength drive
  std::vector<Box> obstacles_;
  std::vector<engine::Vec2> pieces_;  // where the pieces on the floor are, as last planned

  engine::Ref<game::RaceScore> target_;
  float bestDistance_ = 0;  // the target's nearest approach to the hole so far
  double progressAt_ = 0;   // when it last came nearer
  struct Skip {
    const void* piece;
    double until;
  };
  std::vector<Skip> skipped_;  // pieces given up on for a while
  std::vector<engine::Vec2> robotPath_, piecePath_;
  uint64_t plannedAt_ = 0;     // frame of the last planning
  double strokeUntil_ = 0;     // real time: a stroke under way
  bool pushing_ = false;       // behind the target, driving it
  engine::Vec2 lastAt_{0};
  double movedAt_ = 0;         // when the robot last got somewhere
  double backUntil_ = 0;       // backing off after getting stuck
  engine::Vec2 backDir_{0};
};

}  // namespace testing_support
