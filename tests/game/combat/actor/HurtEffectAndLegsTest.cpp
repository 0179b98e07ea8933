// The hurt flash and the control-time warning (timing on scaled frame time, tuning by side,
// every renderer), and the feet of a legged body.
#include "engine/anim/Rig.h"
#include "engine/fx/MeshRenderer.h"
#include "game/combat/actor/FootTarget.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/bodies/HydrantPlayer.h"
#include "game/data/config/GameConfig.h"
#include "game/framework/app/GameManager.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vec3;
using game::HurtEffect;

// Keys at 0 and 1 make the colour a direct measure of progress: halfway through, the end colour's
// channel reads about 0.5.
game::ColorGradient TwoStops(Color a, Color b) {
  game::ColorGradient g;
  g.colorKeys = {{0, a}, {1, b}};
  return g;
}

// The end colours use separate channels, red for the player, blue for the enemy and green for the
// warning, so a single channel tells which gradient is showing.
const Color kIdle{0, 0, 0, 1};
const Color kPlayerEnd{1, 0, 0, 1};
const Color kEnemyEnd{0, 0, 1, 1};

// Gives each test a body with three renderers and known gradients and times. The tests count
// frames and read the emission colour, so no real time is involved.
class HurtEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw = harness.NewRun();
    // One frame is 0.01 s, so Step(20) is 0.2 s, exactly one player flash.
    tw->SetFrameSeconds(0.01);
    tw->LoadScene("Arena", [](engine::World&, engine::Scene&) {});
    game::GameConfig& c = game::GameConfig::Instance();
    c.playerHurtColor = TwoStops(kIdle, kPlayerEnd);
    c.playerHurtTime = 0.2f;
    c.enemyHurtColor = TwoStops(kIdle, kEnemyEnd);
    c.enemyHurtTime = 0.1f;
    c.leavingWarningTipColor = TwoStops(kIdle, {0, 1, 0, 1});
  }
  void TearDown() override {
    // The world goes before the shared configuration is reset, so no body outlives the values it
    // was set up with. Without the reset these colours and times would leak into other tests.
    tw.reset();
    game::GameConfig::ResetInstance();
  }
  // A skin and two extra renderers; a player body when asked.
  HurtEffect* Make(bool player) {
    // The object stays inactive until the renderers, the effect and the player body are all in
    // place. The effect picks its tuning by side, so it must not wake before the body that decides
    // the side has been added.
    engine::SceneObject* go = tw->world().CreateObjectInactive("Actor");
    skin = go->AddComponent<engine::MeshRenderer>();
    extra = {tw->Create("Arm", &go->transform())->AddComponent<engine::MeshRenderer>(),
             tw->Create("Hat", &go->transform())->AddComponent<engine::MeshRenderer>()};
    auto* h = go->AddComponent<HurtEffect>();
    h->skinMesh = skin;
    for (auto* e : extra) h->extraMeshList.emplace_back(e);
    if (player) go->AddComponent<game::HydrantPlayer>();
    go->SetActive(true);
    return h;
  }
  // Reads the skin of the body made last, since Make overwrites it. The extra renderers have to be
  // compared separately.
  Color Emission() const { return skin->material.emissionColor; }

  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw;
  engine::MeshRenderer* skin = nullptr;
  std::vector<engine::MeshRenderer*> extra;
};

// A body with HydrantPlayer takes the player's gradient and 0.2 s, one without it the enemy's
// gradient and 0.1 s. The end colour must stay after the flash rather than fall back to idle.
TEST_F(HurtEffectTest, TheFlashFollowsTheSideGradientAndKeepsItsEndColour) {
  struct Case {
    bool player;
    float seconds;
    Color end;
  } cases[] = {{true, 0.2f, kPlayerEnd}, {false, 0.1f, kEnemyEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    HurtEffect* h = Make(c.player);
    EXPECT_FLOAT_EQ(h->hurtDurationTime, c.seconds);
    h->Hurt();
    EXPECT_EQ(Emission(), kIdle) << "the first colour shows in the frame of the hit";
    // Half the flash in frames: 0.2 / 0.01 / 2 = 10 for the player, 5 for the enemy.
    const int half = static_cast<int>(c.seconds / 0.01f / 2);
    tw->Step(half);
    // Only one of the two channels is used by either side, so their sum reads the progress of
    // both.
    EXPECT_NEAR(Emission().r + Emission().b, 0.5f, 0.06f) << "halfway along the gradient";
    // Two frames beyond the full time, so the check does not hang on rounding in the last frame.
    tw->Step(half + 2);
    EXPECT_EQ(Emission(), c.end);
    for (auto* e : extra) EXPECT_EQ(e->material.emissionColor, c.end);
    tw->Step(20);
    EXPECT_EQ(Emission(), c.end) << "and stays";
    tw->world().DestroyImmediate(&h->object());
  }
}

// The second hit comes 0.05 s into the first flash. Had that one simply run on, it would be over
// 15 frames later, so still being short of full red after 19 proves the restart.
TEST_F(HurtEffectTest, ASecondHitRestartsTheFlash) {
  HurtEffect* h = Make(true);
  h->Hurt();
  tw->Step(5);
  h->Hurt();
  EXPECT_EQ(Emission(), kIdle);
  tw->Step(19);
  EXPECT_LT(Emission().r, 1) << "still flashing 0.19 s after the second hit";
  tw->Step(2);
  EXPECT_EQ(Emission(), kPlayerEnd) << "over 0.2 s after the second hit";
}

// Each pulse is 0.03 s shorter than the one before, from 0.5 down to 0.2, where it stays; the
// repeated 0.2 at the end of the table checks that floor.
TEST_F(HurtEffectTest, WarningPulsesShortenBy0_03DownTo0_2) {
  // Finer frames are needed because pulse lengths are compared to within 0.003 s; a frame of 0.01
  // s would be coarser than that.
  tw->SetFrameSeconds(0.002);
  HurtEffect* h = Make(true);
  h->LeaveWarning();
  std::vector<double> wraps;
  float last = h->tempTime;
  // 3000 frames are 6 s, enough for the twelve expected pulses, which add up to 4.05 s.
  for (int frame = 1; frame <= 3000; ++frame) {
    tw->Step();
    // The pulse clock rises until the pulse ends and then falls back, so a drop between two frames
    // marks the start of the next pulse.
    if (h->tempTime < last) wraps.push_back(frame * 0.002);
    last = h->tempTime;
  }
  const float expected[] = {0.5f, 0.47f, 0.44f, 0.41f, 0.38f, 0.35f, 0.32f, 0.29f, 0.26f, 0.23f, 0.2f, 0.2f};
  ASSERT_GE(wraps.size(), std::size(expected));
  double prev = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NEAR(wraps[i] - prev, expected[i], 0.003) << "pulse " << i + 1;
    prev = wraps[i];
  }
  EXPECT_GT(Emission().g, 0) << "the warning colour shows";
  h->StopLevelWarning();
  EXPECT_EQ(Emission(), kIdle);
  for (auto* e : extra) EXPECT_EQ(e->material.emissionColor, kIdle) << "every renderer returns to the start colour";
  const float stopped = h->tempTime;
  tw->Step(10);
  EXPECT_EQ(h->tempTime, stopped);
}

// The first warning is stopped 0.3 s into its pulse, and none of that may carry over. The new one
// reads 0.01 at once because starting it already runs a frame, and 45 more frames bring it to
// 0.46.
TEST_F(HurtEffectTest, ARestartedWarningBeginsAFreshPulseAndAPauseFreezesIt) {
  HurtEffect* h = Make(true);
  h->LeaveWarning();
  tw->Step(30);
  h->StopLevelWarning();
  h->LeaveWarning();
  EXPECT_FLOAT_EQ(h->tempTime, 0.01f) << "its first frame ran";
  tw->Step(45);
  EXPECT_NEAR(h->tempTime, 0.46f, 1e-4f) << "still in a 0.5 s pulse";
  game::GameManager::Instance()->GamePause();
  // One frame is let through after the pause before the colour is sampled, so the comparison is
  // between two paused moments.
  tw->Step();
  const Color frozen = Emission();
  tw->Step(50);
  EXPECT_NEAR(h->tempTime, 0.46f, 1e-4f);
  EXPECT_EQ(Emission(), frozen);
  game::GameManager::Instance()->GameResume();
  // Seven frames take 0.46 to 0.53, beyond the 0.5 s pulse, so the clock must have started over.
  tw->Step(7);
  EXPECT_LT(h->tempTime, 0.1f) << "the next pulse began";
}

// Hits come many times a second, so a running flash starts over rather than being made anew:
// frame by frame, the colours equal those of a flash on a body hit once, whether the hit
// comes between frames or from a wait for the end of a frame (here one that resumes ahead of
// the running flash).
struct EndOfFrameHitter : engine::Component {
  HurtEffect* target = nullptr;
  // Waits the given number of frames, then for the end of the last of them, so the hit comes after
  // that frame's ordinary updates. The target has to be set before this is started.
  engine::Co HitAtEndOfFrame(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::Wait::Frame();
    co_await engine::Wait::EndOfFrame();
    target->Hurt();
  }
};

// The lambda plays one run and returns the red values from the hit onwards. Its first flag says
// whether an older flash was already running; with and without one, the two lists must be equal
// value for value.
TEST_F(HurtEffectTest, ARestartedFlashShowsTheSameColoursAsAFreshOne) {
  constexpr int kHitFrame = 5;
  auto colours = [&](bool hitBefore, bool fromEndOfFrame) {
    HurtEffect* h = Make(true);
    auto* hitter = tw->Create("Hitter")->AddComponent<EndOfFrameHitter>();
    hitter->target = h;
    // Started ahead of the first flash on purpose: this order is what makes the hitter resume
    // before the flash at the end of the frame.
    if (fromEndOfFrame) hitter->StartSequence(hitter->HitAtEndOfFrame(kHitFrame));
    if (hitBefore) h->Hurt();
    std::vector<float> reds;
    for (int f = 1; f <= 35; ++f) {
      tw->Step();
      if (f == kHitFrame && !fromEndOfFrame) h->Hurt();
      // Frames 5 to 35 are kept. A 0.2 s flash is over about 20 frames after the hit, so the list
      // also covers a stretch of steady end colour.
      if (f >= kHitFrame) reds.push_back(Emission().r);
    }
    tw->world().DestroyImmediate(&h->object());
    tw->world().DestroyImmediate(&hitter->object());
    return reds;
  };
  for (bool fromEndOfFrame : {false, true}) {
    SCOPED_TRACE(fromEndOfFrame);
    const std::vector<float> fresh = colours(false, fromEndOfFrame);
    EXPECT_EQ(fresh.front(), kIdle.r) << "the hit shows the first colour";
    EXPECT_EQ(fresh.back(), kPlayerEnd.r);
    EXPECT_EQ(colours(true, fromEndOfFrame), fresh);
  }
}

// The first flash has run out and left the end colour. A hit while hidden puts the idle colour
// back but starts no flash, so five frames later it is still idle.
TEST_F(HurtEffectTest, AHitOnAHiddenBodyOnlyResetsTheColour) {
  HurtEffect* h = Make(true);
  h->Hurt();
  tw->Step(30);
  h->object().SetActive(false);
  h->Hurt();
  EXPECT_EQ(Emission(), kIdle);
  tw->Step(5);
  EXPECT_EQ(Emission(), kIdle);
}

// --- legs ----------------------------------------------------------------------------------

void ExpectAt(const Vec3& a, const Vec3& b) { EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << "," << a.y << "," << a.z; }

// Borrows the harness and the 0.01 s frames from the hurt tests, and adds a body with one hip, leg
// and foot. Tests call Build, then show the body, since showing it is what sets the rig going.
class LegTest : public HurtEffectTest {
 protected:
  // Body > Hip, Leg, Rig > Foot (up pointing to +x), under a rig builder; inactive until shown.
  void Build(float nextDistance) {
    body = tw->world().CreateObjectInactive("Body");
    builder = body->AddComponent<engine::RigBuilder>();
    engine::SceneObject* hip = tw->Create("Hip", &body->transform());
    hip->transform().SetLocalPosition({0.5f, 1, 0});
    engine::SceneObject* leg = tw->Create("Leg", &body->transform());
    engine::SceneObject* rigGo = tw->Create("Rig", &body->transform());
    rig = rigGo->AddComponent<engine::Rig>();
    // The rig starts with no influence, so a weight of 1 later on can only come from the foot code
    // switching the legs on.
    rig->weight = 0;
    engine::SceneObject* footGo = tw->Create("Foot", &rigGo->transform());
    footGo->transform().SetLocalRotation(engine::math::Euler(0, 0, -90));
    footGo->transform().SetLocalPosition({1, 0, 0});
    foot = footGo->AddComponent<game::FootTarget>();
    foot->centerTarget = &body->transform();
    foot->nextDistance = nextDistance;
    auto* limb = rigGo->AddComponent<engine::LimbStretchConstraint>();
    // The limb is stretched between these two points: the hip is its fixed end and the foot target
    // the end that moves.
    limb->root = &hip->transform();
    limb->target = &footGo->transform();
    limb->limb = &leg->transform();
    legT = &leg->transform();
  }
  engine::SceneObject* body = nullptr;
  engine::RigBuilder* builder = nullptr;
  engine::Rig* rig = nullptr;
  game::FootTarget* foot = nullptr;
  engine::Transform* legT = nullptr;
};

// After showing, the rig weight stays 0 for four frames and becomes 1 on the fifth. Hiding undoes
// this at once, and each showing costs one rebuild and a new wait.
TEST_F(LegTest, ShowingRebuildsTheRigAndTheLegsStayOffForFiveFrames) {
  Build(4.5f);
  body->SetActive(true);
  ExpectAt(foot->transform().position(), Vec3(1, 0, 0));  // beside the body, on the ground
  EXPECT_NEAR(foot->realNextDistance, 4.5f, 0.2f);
  for (int frame = 1; frame <= 4; ++frame) {
    tw->Step();
    EXPECT_EQ(rig->weight, 0) << frame;
    EXPECT_FALSE(foot->canUpdate);
  }
  EXPECT_EQ(builder->buildCount(), 1);
  tw->Step();
  EXPECT_EQ(rig->weight, 1);
  EXPECT_TRUE(foot->canUpdate);
  // One more frame lets the constraint place the leg, now that the weight is 1.
  tw->Step();
  // The leg hangs from the hip to the foot.
  EXPECT_NEAR(glm::length(legT->position() - Vec3(0.75f, 0.5f, 0)), 0, 1e-4f);

  // Hidden: legs off and the target back at rest; shown again: a fresh rebuild.
  body->transform().SetPosition({3, 0, 0});
  body->SetActive(false);
  EXPECT_EQ(rig->weight, 0);
  ExpectAt(foot->transform().localPosition(), Vec3(1, 0, 0));
  body->SetActive(true);
  // The body was moved to x = 3 and the foot rests 1 beside it, hence 4. A foot that kept its old
  // world position would still be at 1.
  ExpectAt(foot->transform().position(), Vec3(4, 0, 0));
  tw->Step(4);
  EXPECT_EQ(rig->weight, 0);
  tw->Step();
  EXPECT_EQ(rig->weight, 1);
  EXPECT_EQ(builder->buildCount(), 2);
}

// A step takes 0.2 s. Halfway the foot is at its highest, 0.5 up, and at z = 1.5; at the end it is
// back on the ground at z = 3.
TEST_F(LegTest, AStepPeaksHalfwayAndLandsOneStepAhead) {
  Build(4.5f);
  body->SetActive(true);
  tw->Step(5);
  tw->Step(30);
  EXPECT_FALSE(foot->isMoving) << "standing still, the foot stays";
  ExpectAt(foot->transform().position(), Vec3(1, 0, 0));
  // realNextDistance may differ from 4.5 by up to 0.2, so the foot's reach is 4.7 at most and a
  // distance of 5 must trigger a step.
  body->transform().SetPosition({0, 0, 1});  // one unit ahead: the ideal point is 5 away
  tw->Step();
  ASSERT_TRUE(foot->isMoving);
  // The frame that started the step counts too: 1 + 9 frames make 0.1 s, and the ten after them
  // complete the 0.2 s.
  tw->Step(9);  // 0.1 s into the step
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 1e-3f);
  EXPECT_NEAR(foot->transform().position().z, 1.5f, 1e-3f) << "halfway to one step ahead";
  tw->Step(10);  // 0.2 s
  EXPECT_FALSE(foot->isMoving);
  EXPECT_NEAR(foot->transform().position().z, 3, 1e-3f);
  EXPECT_NEAR(foot->transform().position().y, 0, 1e-3f);
  tw->Step(20);
  EXPECT_FALSE(foot->isMoving) << "within reach again";
}

}  // namespace
