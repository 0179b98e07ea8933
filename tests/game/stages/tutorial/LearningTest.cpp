// The tutorial: the conductor's order and pauses (scaled time), each lesson's goal as a
// player meets it with the stick, and what the lessons change on the body being steered.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/tutorial/AttachingLearning.h"
#include "game/stages/tutorial/AttackLearning.h"
#include "game/stages/tutorial/LearningControl.h"
#include "game/stages/tutorial/LeaveLearning.h"
#include "game/stages/tutorial/MoveLearning.h"
#include "game/stages/tutorial/StartAttachingLearning.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using engine::SceneObject;
using engine::Vec2;
using game::LearningControl;
using game::LearningType;

// Plays the tutorial on a combat stage with a hero, a stick and enemies, and follows it through
// the start and finish events on the event bus. BusLog is created in SetUp and notes each event
// with its scaled time. A test adds its lessons first, then either lets the conductor run the
// sequence (AddControl) or starts a single lesson by hand (AnnounceOnly). After that it steps the
// world and compares the log, the lesson's progress image and the steered body.
constexpr Vec2 kForward{0, 80};

// A lesson whose goal is met on its first running frame.
class InstantLearning : public game::LearningBase {
 public:
  void Update() override {
    // Without the check the lesson would finish on its first frame, whether or not its turn had
    // come.
    if (IsLearning) Finish();
  }
};

// A lesson whose goal never comes by itself.
class IdleLearning : public game::LearningBase {};

// What the bus says, with the scaled time it said it at.
class BusLog : public engine::Component {
 public:
  // Kept in order of arrival, so when lessons run one after another, index i is the same lesson in
  // both lists.
  std::vector<std::pair<LearningType, double>> starts, finishes;
  void Awake() override {
    game::EventManager::StartListening(game::EventNames::Event_Start_learning,
                                       game::Callback<LearningType>(this, [this](LearningType t) { starts.emplace_back(t, Now()); }));
    game::EventManager::StartListening(game::EventNames::Event_Finish_learning,
                                       game::Callback<LearningType>(this, [this](LearningType t) { finishes.emplace_back(t, Now()); }));
  }
  // Scaled time: at half speed, one second here lasts two real seconds.
  double Now() { return world().time().time(); }
  bool Finished(LearningType t) const {
    for (const auto& f : finishes)
      if (f.first == t) return true;
    return false;
  }
};

struct LearningTest : ::testing::Test {
  // The lambda is called on the spot, so the stage is built with its scene name already chosen,
  // before SetUp runs.
  testing_support::SwallowStage s{[] {
    testing_support::EnemyStage::Options o;
    o.scene = "LearningScene";
    return o;
  }()};
  // Both pointers refer to components living in the world of `s`; control stays null until
  // AddControl or AnnounceOnly makes one.
  BusLog* bus = nullptr;
  LearningControl* control = nullptr;

  // Made before the test body adds any lesson or conductor, so their events find the log already
  // listening.
  void SetUp() override { bus = s.engineWorld().CreateObject("BusLog")->AddComponent<BusLog>(); }

  // A lesson component made inactive, set up by `configure`, then woken as a scene's would be.
  template <class T, class F>
  T* AddLesson(LearningType type, F&& configure) {
    SceneObject* go = s.engineWorld().CreateObject("Lesson");
    // Inactive while the type and references are filled in, so whatever the lesson does on waking
    // sees them complete.
    go->SetActive(false);
    T* lesson = go->AddComponent<T>();
    lesson->learningType = type;
    configure(*lesson);
    go->SetActive(true);
    return lesson;
  }
  // The conductor: it announces Move on its first frame.
  void AddControl() { control = s.engineWorld().CreateObject("LearningControl")->AddComponent<LearningControl>(); }
  // A conductor that announces nothing by itself: lessons are started by hand.
  void AnnounceOnly(LearningType t) {
    // Made on the first call and reused afterwards, so a test can announce several lessons through
    // one conductor.
    if (!control) {
      SceneObject* go = s.engineWorld().CreateObject("LearningControl");
      go->SetActive(false);
      control = go->AddComponent<LearningControl>();
      // Disabled before its object wakes, so its own frames never announce Move. StartLearning is
      // called directly and still works.
      control->SetEnabled(false);
      go->SetActive(true);
    }
    control->StartLearning(t);
  }
  // Swallows an enemy straight ahead and steps until its body is steered.
  game::PlayerBase* TakeABody() {
    // One frame of holding gives the direction, letting go launches the swallow, and the 1.5 s
    // leave time for it to finish. The result is null if nothing was caught, so callers assert on
    // it.
    s.stick().Hold(kForward);
    s.Step();
    s.stick().LetGo();
    s.StepSeconds(1.5);
    return s.Slave();
  }
  // A leave lesson on a steered body: its control time, its fill, and its end once the body
  // is given up (by hand when `quit`, else by time-out), with the lesson's wall gone.
  void CheckLeave(LearningType type, float seconds, bool quit) {
    s.EnemyAt(0, 3);
    s.Activate();
    s.Step(2);
    SceneObject* wall = s.engineWorld().CreateObject("Wall");
    engine::Image* fill = s.engineWorld().CreateObject("Fill")->AddComponent<engine::Image>();
    AddLesson<game::LeaveLearning>(type, [&](game::LeaveLearning& l) {
      l.wallGo = wall;
      l.mFillProgress = fill;
    });
    game::PlayerBase* body = TakeABody();
    ASSERT_NE(body, nullptr);
    AnnounceOnly(type);
    // No step lies between the announcement and these checks, so the lesson must set both values
    // while it is being started. Time the body spent under control before that does not count
    // against it.
    EXPECT_FLOAT_EQ(body->AttachDuration, seconds);
    EXPECT_FLOAT_EQ(body->LeftAttachDuration, seconds);
    s.StepSeconds(2);
    // The fill shows the share of time left: after 2 s it is 1 - 2/4 = 0.5 for the four-second
    // lesson and 1 - 2/10 = 0.8 for the ten-second one.
    EXPECT_NEAR(fill->fillAmount, 1 - 2 / seconds, 0.02f);
    EXPECT_FALSE(bus->Finished(type));
    EXPECT_TRUE(wall->activeSelf());
    // Without a quit nothing more is done here, and the body's own countdown has to end the
    // lesson.
    if (quit) body->EndControl(false);
    ASSERT_TRUE(s.world().StepUntil([&] { return bus->Finished(type); }, 600));
    EXPECT_EQ(s.Slave(), nullptr);
    EXPECT_FALSE(wall->activeSelf());
  }
};

TEST_F(LearningTest, LessonsFollowInOrderWithTheirPausesAndTheFlagIsSetOnce) {
  // The sink is reached through a static accessor, so events noted earlier are dropped before
  // counting.
  game::AnalyticsSink::Current().Clear();
  // Goes up to 9 on purpose: with a ninth lesson present, the counts of 8 below show that the
  // conductor stops after the eighth.
  for (int t = 1; t <= 9; ++t) AddLesson<InstantLearning>(static_cast<LearningType>(t), [](auto&) {});
  AddControl();
  // The seven pauses add up to 5.4 s, so 12 s leaves ample room for the frames the lessons take.
  s.StepSeconds(12);

  ASSERT_EQ(bus->starts.size(), 8u) << "no Finish lesson is announced";
  ASSERT_EQ(bus->finishes.size(), 8u);
  // Seven pauses lie between eight lessons, and pauses[i - 1] is the one before lesson i + 1. For
  // i = 2 that is pauses[1], so 0.2 s pass between the finish of lesson 2 and the start of lesson
  // 3.
  const float pauses[] = {1, 0.2f, 1, 1, 0.2f, 1, 1};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(bus->starts[i].first, static_cast<LearningType>(i + 1));
    EXPECT_EQ(bus->finishes[i].first, bus->starts[i].first);
    if (i == 0) continue;
    const double gap = bus->starts[i].second - bus->finishes[i - 1].second;
    // Events can only fall on frames, so a gap may miss its pause by a frame; one and a half
    // frames at 60 per second allow 0.025 s.
    EXPECT_NEAR(gap, pauses[i - 1], 1.5 / 60.0) << "before lesson " << i + 1;
  }
  int learning = 0;
  for (const auto& e : game::AnalyticsSink::Current().events())
    if (e.name == "Learning") {
      // The counter doubles as the expected type: the first Learning event must carry type 1, the
      // next type 2, up to 8.
      EXPECT_EQ(*e.parameters.Find("type"), game::AnalyticsValue(static_cast<LearningType>(learning + 1)));
      ++learning;
    }
  EXPECT_EQ(learning, 8);
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishLearning));
  EXPECT_EQ(control->CurrentLearningType, LearningType::Leave2);
}

TEST_F(LearningTest, PausesStretchWithTheTimeScale) {
  for (int t = 1; t <= 2; ++t) AddLesson<InstantLearning>(static_cast<LearningType>(t), [](auto&) {});
  AddControl();
  // The first step runs at normal speed; the pause that follows is then measured at half speed.
  s.Step();
  s.engineWorld().time().SetTimeScale(0.5f);
  const double realBefore = s.engineWorld().time().unscaledTime();
  ASSERT_TRUE(s.world().StepUntil([&] { return bus->starts.size() == 2; }, 600));
  // The 1 s pause at a scale of 0.5 takes 1 / 0.5 = 2 real seconds. Three frames of slack cover
  // the frames on which one lesson ends and the next begins.
  EXPECT_NEAR(s.engineWorld().time().unscaledTime() - realBefore, 2.0, 3.0 / 60.0) << "1 s of scaled time at half speed";
  s.engineWorld().time().SetTimeScale(1);
}

TEST_F(LearningTest, MoveCountsOnlyTheTimeTheHeroMoves) {
  engine::Image* fill = s.engineWorld().CreateObject("Fill")->AddComponent<engine::Image>();
  auto* move = AddLesson<game::MoveLearning>(LearningType::Move, [&](game::MoveLearning& m) {
    m.playerBase = s.hero;
    m.mFillProgress = fill;
  });
  AddControl();
  s.Step(2);
  ASSERT_TRUE(move->IsLearning);
  s.stick().Hold(kForward);
  s.StepSeconds(1);
  s.stick().LetGo();
  // The hero rests here, and these 2 s must add nothing to the lesson's count.
  s.StepSeconds(2);
  s.stick().Hold(kForward);
  s.StepSeconds(1.5);
  EXPECT_FALSE(bus->Finished(LearningType::Move)) << "4.5 s have passed, 2.5 s of them moving";
  // Moving time is 1 + 1.5 = 2.5 s of the 3 s goal, a fill of about 0.83.
  EXPECT_NEAR(fill->fillAmount, 2.5f / 3, 0.03f);
  // Brings the moving time to 3.1 s, just past the goal.
  s.StepSeconds(0.6);
  EXPECT_TRUE(bus->Finished(LearningType::Move));
  EXPECT_FALSE(move->IsLearning);
  s.stick().LetGo();
}

TEST_F(LearningTest, StartAttachSetsTheAimTimeShowsTheTargetsAndEndsOnItsFirstFrame) {
  SceneObject* marker = s.engineWorld().CreateObject("Marker");
  // Hidden beforehand, so finding it active later proves that the lesson showed it.
  marker->SetActive(false);
  AddLesson<game::StartAttachingLearning>(LearningType::StartAttach, [&](game::StartAttachingLearning& l) {
    l.gloobPlayer = s.hero;
    l.mTargetTips.emplace_back(marker);
  });
  AnnounceOnly(LearningType::StartAttach);
  // Checked before any step: the aim time and the markers come with the start itself, while the
  // finish has to wait for the lesson's first frame.
  EXPECT_FLOAT_EQ(s.hero->AttachTime, 3);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(bus->Finished(LearningType::StartAttach));
  s.Step();
  EXPECT_TRUE(bus->Finished(LearningType::StartAttach));
}

TEST_F(LearningTest, SwallowingAnEnemyEndsTheAimingLessonAndHidesItsMarkers) {
  s.EnemyAt(0, 3);
  s.Activate();
  SceneObject* marker = s.engineWorld().CreateObject("Marker");
  auto* lesson = AddLesson<game::AttachingLearning>(LearningType::Attaching, [&](game::AttachingLearning& l) {
    l.gloobPlayer = s.hero;
    l.mTargetTips.emplace_back(marker);
  });
  EXPECT_TRUE(s.hero->IsLearning) << "marked on creation";
  AnnounceOnly(LearningType::Attaching);
  s.Step(2);
  // Nothing has been swallowed yet, so the lesson must still be running; otherwise the finish seen
  // below would say nothing about the swallow.
  ASSERT_TRUE(lesson->IsLearning);
  ASSERT_NE(TakeABody(), nullptr);
  EXPECT_TRUE(bus->Finished(LearningType::Attaching));
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(LearningTest, AttackKeepsTheBodyForGoodAndEndsAtTheContainersQuota) {
  // The first enemy stands straight ahead to be swallowed; the two at the sides are left to be
  // killed.
  std::vector<game::EnemyBase*> enemies = {s.EnemyAt(0, 3), s.EnemyAt(60, 6), s.EnemyAt(-60, 6)};
  s.container->needKillEnemyCount = 3;
  s.Activate();
  s.Step(2);
  engine::Image* fill = s.engineWorld().CreateObject("Fill")->AddComponent<engine::Image>();
  AddLesson<game::AttackLearning>(LearningType::Attack, [&](game::AttackLearning& l) {
    l.enemyContainer = s.container;
    l.mFillProgress = fill;
  });
  // Announced before a body is taken, unlike in CheckLeave, so the lesson has to give its
  // unlimited control to a body that comes later.
  AnnounceOnly(LearningType::Attack);
  game::PlayerBase* body = TakeABody();
  ASSERT_NE(body, nullptr);
  s.Step();
  EXPECT_TRUE(body->IsLearning);
  EXPECT_FLOAT_EQ(body->AttachDuration, game::AttackLearning::kUnlimitedControl);
  // Only a lower bound, because the time left counts down while the body is steered.
  EXPECT_GT(body->LeftAttachDuration, 9999990.f);
  EXPECT_FALSE(bus->Finished(LearningType::Attack));
  const int before = s.container->KillEnemyCount();
  for (game::EnemyBase* e : {enemies[1], enemies[2]}) {
    // The count may already have moved before the loop, so killing stops as soon as it reaches 3.
    // Starting from 1, both remaining enemies are needed.
    if (s.container->KillEnemyCount() >= 3) break;
    e->TakeDamage(testing_support::EnemyStage::Hit(1000));
    // Gives the container a frame to count the death before the loop looks at the total again.
    s.Step();
  }
  EXPECT_EQ(s.container->KillEnemyCount(), 3) << "started at " << before;
  EXPECT_TRUE(bus->Finished(LearningType::Attack));
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
}

// The checks in CheckLeave come 2 s in, so about 2 s of control are left to run out.
TEST_F(LearningTest, LeaveShortensControlToFourSecondsAndEndsWhenTheTimeRunsOut) {
  CheckLeave(LearningType::Leave, 4, false);
}

// The body is given up with about 8 s still left, so only the quit can explain an early end.
TEST_F(LearningTest, TheSecondLeaveGivesTenSecondsAndEndsWhenThePlayerQuits) {
  CheckLeave(LearningType::Leave2, 10, true);
}

TEST_F(LearningTest, ALeaveLessonWithoutABodyEndsOnItsFirstFrame) {
  // Nothing is configured, so the lesson must also cope with having no wall and no progress image.
  AddLesson<game::LeaveLearning>(LearningType::Leave2, [](auto&) {});
  AnnounceOnly(LearningType::Leave2);
  s.Step();
  EXPECT_TRUE(bus->Finished(LearningType::Leave2));
  // Leave2 is the last lesson, so its finish alone sets the flag, though none of the earlier
  // lessons ran.
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishLearning));
}

TEST_F(LearningTest, TheTipShowsAfterItsRealDelayAndAnEarlyEndCancelsIt) {
  for (bool endEarly : {false, true}) {
    SCOPED_TRACE(endEarly);
    SceneObject* tip = s.engineWorld().CreateObject("Tip");
    tip->SetActive(false);
    // The second pass uses another type because the first pass's idle lesson never finishes and is
    // still in the world.
    const LearningType type = endEarly ? LearningType::Attack2 : LearningType::Attack;
    AddLesson<IdleLearning>(type, [&](IdleLearning& l) { l.mTipGo = tip; });
    // With the scale at 0, a delay counted in scaled time would never end.
    s.engineWorld().time().SetTimeScale(0);  // real time runs on
    AnnounceOnly(type);
    // The checks at 0.4 s and 0.6 s bracket the delay: the tip must still be hidden at the first
    // and shown by the second.
    s.StepSeconds(0.4);
    EXPECT_FALSE(tip->activeSelf());
    // Sent straight on the bus, because IdleLearning never calls Finish itself.
    if (endEarly) game::EventManager::TriggerEvent<LearningType>(game::EventNames::Event_Finish_learning, type);
    s.StepSeconds(0.2);
    EXPECT_EQ(tip->activeSelf(), !endEarly);
    s.engineWorld().time().SetTimeScale(1);
  }
}

}  // namespace
