// The cleaning floor, its rubbish and the bystander: the floor's mesh for both shapes, the
// hole following its level (and Bullet letting pieces through where it opened), pieces off
// the floor pulled down and removed, and the girl's death, flight and wandering.
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/stages/modes/clean/CleanGirl.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/clean/Rubbish.h"
#include "tests/support/combat/CleanRun.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

using game::Ring;
using testing_support::CleanRun;
using testing_support::TestWorld;

// Builds a small floor centred on the origin. The object is off while the fields are set and is
// switched on last, so the ring makes its mesh from these values and not from its defaults;
// callers may read the vertices without stepping the world. The hole starts with radius 1, which
// is neither of the two levels' widths, so following level 0 is a visible change.
Ring* MakeRing(TestWorld& w, Ring::LandShape shape, int segments) {
  engine::SceneObject* go = w.Create("Floor");
  go->SetActive(false);
  Ring* ring = go->AddComponent<Ring>();
  ring->landShape = shape;
  ring->radius = 2;
  ring->innerRadius = 1;
  ring->segments = segments;
  ring->ringDatas = {{0.5f, 0.5f}, {1.5f, 1.5f}};
  ring->tran_Target = &w.Create("Hole", &go->transform())->transform();
  go->SetActive(true);
  return ring;
}

TEST(CleanFloor, FourSegmentsGiveTheHoleEdgeItsOuterPartnersAndTriangles) {
  for (Ring::LandShape shape : {Ring::LandShape::Square, Ring::LandShape::round}) {
    SCOPED_TRACE(game::EnumName(shape));
    TestWorld w;
    Ring* ring = MakeRing(w, shape, 4);
    // The inner ring comes first, at 0 to 3, then the outer ring at 4 to 7, so the partner of
    // inner vertex i is 4 + i.
    ASSERT_EQ(ring->vertices.size(), 8u);
    // Inner vertices at angles 0, -90, -180, -270 degrees, radius 1.
    const engine::Vec3 inner[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
    // For the square, radius is half a side, so the corners lie at 2 on both axes. Inner vertex 0
    // at (1, 0, 0) is paired with the corner (2, 0, -2), and the order runs on from there in the
    // same turning sense as the inner ring.
    const engine::Vec3 square[] = {{2, 0, -2}, {-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(glm::distance(ring->vertices[static_cast<size_t>(i)], inner[i]), 0, 1e-5);
      const engine::Vec3 outer = shape == Ring::LandShape::round ? inner[i] * 2.f : square[i];
      EXPECT_NEAR(glm::distance(ring->vertices[static_cast<size_t>(4 + i)], outer), 0, 1e-5) << i;
    }
    // Segment i is a quad cut into the triangles (i, 4 + i, 5 + i) and (i, 5 + i, i + 1). For i =
    // 0 this gives 0, 4, 5 and 0, 5, 1, and four segments of six indexes make the 24.
    const std::vector<int> first{0, 4, 5, 0, 5, 1};
    ASSERT_EQ(ring->triangles.size(), 24u);
    EXPECT_EQ(std::vector<int>(ring->triangles.begin(), ring->triangles.begin() + 6), first);
    // The last segment closes the ring: for i = 3 the next inner vertex wraps to 0 and the next
    // outer one to 4.
    EXPECT_EQ(std::vector<int>(ring->triangles.end() - 6, ring->triangles.end()), (std::vector<int>{3, 7, 4, 3, 4, 0}));
    // Across the floor x runs from -2 to 2 and the texture from 0 to 1. Vertex 5 has x = 0 on the
    // round floor, giving (0 + 2) / 4 = 0.5, and x = -2 on the square one, giving 0.
    EXPECT_NEAR(ring->uvs[5].x, shape == Ring::LandShape::round ? 0.5f : 0.f, 1e-5);
  }
}

TEST(CleanFloor, TheHoleFollowsItsLevelAndALevelPastTheDataChangesNothing) {
  TestWorld w;
  Ring* ring = MakeRing(w, Ring::LandShape::Square, 50);
  w.Step();
  EXPECT_EQ(ring->lis_vertIndexes.size(), 50u);  // the corners stay
  w.StepSeconds(0.4);
  EXPECT_NEAR(ring->innerRadius, 0.5f, 1e-4);
  ring->SetLevel(1);
  w.StepSeconds(0.4);
  // Vertex 7 is one of the 50 inner ones and the hole is centred on the origin, so its distance
  // from there is the radius of the mesh itself, not just the field's value.
  EXPECT_NEAR(glm::length(ring->vertices[7]), 1.5f, 1e-3);
  EXPECT_EQ(ring->i_level, 1);
  // The two entries are levels 0 and 1, so 2 is the first level past the data. Both the width and
  // i_level must stay as level 1 left them.
  ring->SetLevel(2);
  w.StepSeconds(0.4);
  EXPECT_NEAR(ring->innerRadius, 1.5f, 1e-4);
  EXPECT_EQ(ring->i_level, 1);
}

// The same piece is watched at two widths without being touched in between, so its fall can come
// from nothing but the floor's collider opening along with the hole. i_WinScore counts down what
// is still to be scored.
TEST(CleanFloor, APieceAtTheOldEdgeFallsAndScoresWhenTheHoleWidens) {
  CleanRun r;
  game::ClearRubbishControl* goal = r.goal();
  const int before = goal->i_WinScore;
  // The girl wanders where she likes and would knock the piece off its spot.
  for (game::CleanGirl* girl : r.world()->FindObjectsOfType<game::CleanGirl>()) girl->object().SetActive(false);
  // Resting on the floor just outside the first hole and inside the second.
  const engine::Vec3 at = r.Hole() + engine::Vec3(1.65f, 0.3f, 0);
  engine::SceneObject* piece = r.DropPiece(1, &at);
  piece->AddComponent<game::Rubbish>();
  // Long enough to show that the piece rests: still above the floor and not yet scored. Without
  // this, a piece that slipped through at the first width would look like a success later.
  r.world().StepSeconds(3);
  EXPECT_EQ(goal->i_WinScore, before);
  EXPECT_GT(piece->transform().position().y, 0);
  r.ring()->SetLevel(1);
  r.world().StepSeconds(1);
  EXPECT_EQ(goal->i_WinScore, before - 1);
}

// What a piece stands on, probed straight down over the whole floor and past its edges:
// the floor everywhere but the hole, at each width of the hole, and nothing beyond the edge.
TEST(CleanFloor, TheFloorCollidesEverywhereButTheHoleAtEachWidth) {
  for (const auto& [type, level] : {std::pair{game::CleanType::Clean, 1}, std::pair{game::CleanType::Sweeping, 20}}) {
    CleanRun r(type, level);
    Ring* ring = r.ring();
    ASSERT_EQ(ring->landShape, Ring::LandShape::Square);
    // The mask holds the floor's layer alone, so the rays pass through rubbish, robot and girl.
    // For layer 6 it is 1 << 6 = 64.
    const uint32_t floorMask = 1u << ring->object().layer();
    const float R = ring->radius;
    for (int width = 0; width < static_cast<int>(ring->ringDatas.size()); ++width) {
      SCOPED_TRACE(::testing::Message() << "stage " << level << " of type " << int(type) << ", hole width " << width);
      ring->SetLevel(width);
      r.world().StepSeconds(0.4);
      const engine::Vec3 hole = r.Hole();
      const float rim = ring->innerRadius;
      int wrong = 0;
      // The grid starts and ends a unit outside the floor, so the empty space beyond each edge is
      // probed as well.
      for (float x = -R - 1; x <= R + 1; x += 0.37f)
        for (float z = -R - 1; z <= R + 1; z += 0.37f) {
          const float d = glm::distance(engine::Vec2(x, z), engine::Vec2(hole.x, hole.z));
          // The hole is a polygon with its corners on the rim, and the middle of each side lies
          // nearer the centre by cos(pi / segments). With 50 segments and a rim of 1.5 that is
          // about 1.497. Between the two distances a probe may rightly meet floor or hole, so that
          // band is left out, with 0.02 to spare on either side.
          const bool nearRim = d > rim * std::cos(3.1416f / ring->segments) - 0.02f && d < rim + 0.02f;
          const bool nearEdge = std::abs(std::abs(x) - R) < 0.02f || std::abs(std::abs(z) - R) < 0.02f;
          if (nearRim || nearEdge) continue;
          const bool floor = std::abs(x) < R && std::abs(z) < R && d > rim;
          engine::RaycastHit hit;
          const bool got = engine::Physics::Raycast({x, 5, z}, {0, -1, 0}, hit, 10, floorMask);
          // Wrong is a hit where there should be none, a miss where there should be floor, or a
          // hit away from height 0. The hit point is read only after a hit. Counting gives one
          // failure per width instead of one per ray.
          if (got != floor || (got && std::abs(hit.point.y) > 1e-3f)) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(CleanFloor, APieceOffTheEdgeIsPulledDownAndRemoved) {
  CleanRun r;
  const engine::Vec3 at(40, 1, 0);
  engine::SceneObject* piece = r.DropPiece(1, &at);
  piece->AddComponent<game::Rubbish>();
  // The piece is destroyed during the test, so its end is asked of a Ref, which gives null
  // afterwards; the raw pointer must not be used by then.
  const engine::Ref<engine::SceneObject> ref(piece);
  r.world().Step(2);
  // Two frames of ordinary gravity would give a speed well under 1, so more than 50 shows the
  // extra downward pull.
  EXPECT_LT(piece->GetComponent<engine::Rigidbody>()->velocity().y, -50);
  r.world().StepSeconds(1);
  EXPECT_FALSE(ref.Get());
}

TEST(CleanFloor, APushedPieceDropsThroughTheHoleAndScores) {
  CleanRun r(game::CleanType::Sweeping);
  game::ClearRubbishControl* goal = r.goal();
  const int before = goal->i_WinScore;
  const engine::Vec3 at = r.Hole() + engine::Vec3(0, 0.3f, -3.5f);
  engine::SceneObject* piece = r.DropPiece(1, &at);
  piece->AddComponent<game::Rubbish>();
  r.world().StepSeconds(1);
  // VelocityChange leaves the mass out of account: the piece gets 8 units a second toward the
  // hole, 3.5 away. It must drop in at that speed rather than skim across.
  piece->GetComponent<engine::Rigidbody>()->AddForce({0, 0, 8}, engine::ForceMode::VelocityChange);
  r.world().StepSeconds(2);
  EXPECT_EQ(goal->i_WinScore, before - 1);
}

// Integers from a script; afterwards the bottom of each range.
struct ScriptedRandom : engine::Random {
  std::deque<int> ints;
  // The bounds are ignored while the script lasts, so a test has to put in numbers that the real
  // draw could give. They are used in the order listed.
  int Range(int min, int) override {
    if (ints.empty()) return min;
    const int v = ints.front();
    ints.pop_front();
    return v;
  }
  // Decimal draws take nothing from the script. A walk from moveTime {2, 3} therefore lasts 2
  // seconds and a rest from dazeTime {1, 2} lasts 1.
  float Range(float min, float) override { return min; }
};

// A girl without a body on a 10 x 10 floor of layer 6, the robot far away.
struct Girl : ::testing::Test {
  TestWorld w;
  game::CleanGirl* girl = nullptr;
  engine::Transform* robot = nullptr;
  ScriptedRandom* random = nullptr;
  void SetUp() override {
    auto r = std::make_unique<ScriptedRandom>();
    // The world takes ownership on the next line, so the pointer is fetched before the move. It
    // stays usable for as long as the world keeps this generator.
    random = r.get();
    w->SetRandom(std::move(r));
    engine::SceneObject* floor = w.Create("Floor");
    floor->SetLayer(6);
    // A box 1 high centred at -0.5 has its top at height 0, where Put places her. It reaches 5 to
    // each side, so x = 0 is on the floor and x = 20 is off it.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
    robot = &w.Create("Robot")->transform();
    robot->SetPosition({0, 0, 30});
    girl = w.Create("Girl")->AddComponent<game::CleanGirl>();
    girl->tranPlayer = robot;
    girl->moveTime = {2, 3};
    girl->dazeTime = {1, 2};
  }
  void Put(float x) { girl->transform().SetPosition({x, 0, 0}); }
};

// The first absence of 0.4 s stays under the half second and the second, 0.55 s, goes over it. The
// last check comes a full second after she is back on the floor, which shows that landing doesn't
// undo the death.
TEST_F(Girl, TheFloorNeverKillsHerHalfASecondWithoutItDoesEvenIfSheLandsAgain) {
  Put(0);
  w.StepSeconds(5);
  EXPECT_FALSE(girl->b_die);
  Put(20);
  w.StepSeconds(0.4);
  Put(0);
  w.StepSeconds(1);
  EXPECT_FALSE(girl->b_die);
  Put(20);
  w.StepSeconds(0.55);
  Put(0);
  w.StepSeconds(1);
  EXPECT_TRUE(girl->b_die);
}

TEST_F(Girl, SheFleesTheRobotWithinItsDistanceAndAngle) {
  Put(0);
  robot->SetPosition({0, 0, -3});
  w.Step();
  EXPECT_TRUE(girl->b_Fleeing);
  EXPECT_EQ(girl->f_moveSpeed, girl->f_RunSpeed);
  // Her flight is set to 3 seconds and one frame of it has already run off.
  EXPECT_NEAR(girl->f_timeDown, 3 - w.frameSeconds(), 0.05);
  // Away from the robot (+z), turned by at most 20 degrees.
  const engine::Vec3 heading = girl->qu_forward * engine::Vec3(0, 0, 1);
  // The heading has length 1, so its z is the cosine of her angle from +z. Rounding can push it
  // slightly past 1, where acos gives no number, hence the clamp.
  EXPECT_LE(glm::degrees(std::acos(std::clamp(heading.z, -1.f, 1.f))), 20.01f);
}

TEST_F(Girl, FourDrawsInFiveWalkTheOthersStand) {
  Put(0);
  struct Case {
    int draw;
    bool walks;
  };
  // Draws from 20 to 99 walk, which is 80 in 100. The cases take both ends of each range, with 19
  // and 20 on either side of the boundary.
  for (const Case& c : {Case{20, true}, Case{99, true}, Case{19, false}, Case{0, false}}) {
    SCOPED_TRACE(c.draw);
    // With no time left she chooses anew in the next frame. The script is replaced for each case,
    // so a number that went undrawn can't slip into the next one.
    girl->f_timeDown = 0;
    random->ints = {c.draw, 90};
    w.Step();
    EXPECT_EQ(girl->f_moveSpeed, c.walks ? girl->f_WalkSpeed : 0);
    EXPECT_EQ(girl->f_timeDown, c.walks ? 2 : 1);
  }
}

TEST_F(Girl, WithoutDropSheKeepsToHerAreaAndOthersTurnHerBack) {
  girl->b_drop = false;
  girl->f_Rad = 5;
  girl->transform().SetPosition({30, 0, 0});  // far off her area, and off the floor
  // Twice the time that would kill a girl with b_drop set. The robot is about 42 away from her
  // here, so the running is not a flight from it.
  w.StepSeconds(1);
  EXPECT_FALSE(girl->b_die);
  EXPECT_TRUE(girl->b_Fleeing);
  EXPECT_EQ(girl->f_moveSpeed, girl->f_RunSpeed);
  const engine::Vec3 heading = girl->qu_forward * engine::Vec3(0, 0, 1);
  // Below -0.9 means within about 26 degrees of straight back along -x.
  EXPECT_LT(heading.x, -0.9f);
}

}  // namespace
