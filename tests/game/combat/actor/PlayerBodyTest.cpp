// A taken-over body against enemy and container fakes: moving with the stick, the control
// countdown, hits, heals, taking over, giving up, switching bodies and the shake attack.
#include "engine/anim/Rig.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/framework/sound/Haptics.h"
#include "tests/support/combat/ActorFixture.h"

namespace actor_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::DamageType;
using game::FeedbackPlayer;
using game::HitBoxData;
using game::PlayerBase;

// Every test starts from the same scene: a hero at the origin, a Soldier at (2, 0, 3) and one
// frame already run. The tests call Steer() to take the Soldier over, act on the body, then read
// the result from the body itself and from the fakes, which record their calls.
class PlayerBodyTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    hero = MakeHero({0, 0, 0});
    soldier = MakeEnemy("Soldier", {2, 0, 3});
    Step();
  }
  // Puts the taken-over body into the field and runs one frame, so the countdown may already stand
  // a little under its full time. Tests that need an exact time, health or position therefore set
  // it after this call.
  PlayerBase* Steer() {
    body = TakeOver(soldier);
    Step();
    return body;
  }
  // Needs Steer() first, because the body pointer is null until then.
  engine::Rigidbody& Rb() { return *body->mMoveRb; }
  // Counts over the whole recorded list, so a test that wants a count from zero has to call
  // ClearPlayed() after its setup.
  int Played(FeedbackPlayer::Play::Kind kind) const {
    int n = 0;
    for (auto& p : FeedbackPlayer::Played()) n += p.kind == kind;
    return n;
  }
  // Sets only damage and type. A test that wants a push fills in direction and hitBackDistance
  // itself.
  static HitBoxData Hit(int dmg, DamageType type = DamageType::Bullet) {
    HitBoxData h;
    h.dmg = dmg;
    h.damageType = type;
    return h;
  }

  // Plain pointers that keep nothing alive. Tests that outlive an object watch it through an
  // engine::Ref instead, which turns false once the object is destroyed.
  FakeHero* hero = nullptr;
  FakeEnemy* soldier = nullptr;
  PlayerBase* body = nullptr;
};

TEST_F(PlayerBodyTest, TakingOverPlacesTheBodyAndHandsControlToIt) {
  // Hidden until its enemy activates it: it does not become the steered body before.
  soldier->PrepareControl(nullptr);
  // A whole frame passes between preparing and taking control, which shows that a waiting body
  // does not claim the steering by itself.
  Step();
  ASSERT_NE(soldier->Body(), nullptr);
  EXPECT_EQ(container->ControlledPlayerBase.Get(), hero);
  EXPECT_EQ(container->ControlledPlayerTrans(), &hero->transform());

  // A turn of 90 degrees and a height of 1.5 make both rules visible: the body copies the enemy's
  // rotation and x and z, but its y comes out as 0.
  soldier->transform().SetRotation(engine::math::Euler(0, 90, 0));
  soldier->transform().SetPosition({2, 1.5f, 3});
  soldier->Control();
  body = soldier->Body();
  EXPECT_EQ(container->ControlledPlayerBase.Get(), body);
  EXPECT_EQ(container->SlavePlayer.Get(), body);
  EXPECT_TRUE(container->IsControlled());
  EXPECT_TRUE(body->IsControl);
  EXPECT_FALSE(body->IsMaster);
  EXPECT_EQ(body->transform().position(), Vec3(2, 0, 3)) << "on the ground where the enemy stood";
  EXPECT_NEAR(engine::math::Angle(body->transform().rotation(), soldier->transform().rotation()), 0, 0.01f);
  EXPECT_EQ(enemies->removed, (std::vector<std::string>{"Soldier"}));
  EXPECT_FALSE(soldier->object().activeSelf());
  EXPECT_EQ(game::GameData::Instance().GetPrepareUnlockRoleList(), (std::vector<game::RoleType>{game::RoleType::Soldier}));
  EXPECT_EQ(panel->Count("ShowQuitButton"), 1);
  EXPECT_FLOAT_EQ(panel->initTime, 10) << "the full control time of the table's level-1 row";
  EXPECT_EQ(HudOf(body)->Count("Show"), 1);
  EXPECT_EQ(body->MaxHp(), 100) << "one health pool with the hero";
  EXPECT_EQ(body->CurrentHp(), 100);
  EXPECT_FLOAT_EQ(body->AttachDuration, 10);
  // No frame has run since Control(), so the time left must still equal the full time exactly.
  EXPECT_FLOAT_EQ(body->LeftAttachDuration, 10);
}

TEST_F(PlayerBodyTest, MovesFasterWithoutATargetAndKeepsItsWayOnAZeroStick) {
  Steer();
  struct Case {
    const char* what;
    bool target;
    float speed;  // MoveSpeed 4 x factor
  } cases[] = {{"no target", false, 6}, {"target held", true, 4}};
  // Without a target the expected speed is 4 x 1.5 = 6. With an enemy held 3 units ahead the
  // factor is 1, so it is 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEnemy* near = c.target ? MakeEnemy("Zombie", body->transform().position() + Vec3(0, 0, 3)) : nullptr;
    HoldStick({0, 100});  // straight up the screen: forward
    Step(3);
    EXPECT_EQ(body->HaveTarget(), c.target);
    EXPECT_NEAR(glm::length(Rb().velocity()), c.speed, 1e-3f);
    EXPECT_NEAR(Rb().velocity().z, c.speed, 1e-3f);
    // Letting go, removing the enemy and running a frame keep one case's stick and target out of
    // what follows.
    Release(StickCenter());
    if (near) tw->world().Destroy(&near->object());
    Step();
  }
  // A press without a drag: the stick reads zero, so the way and facing stay; the speed follows.
  HoldStick({100, 0});
  // This drag to the right gives the body a known way of +x to keep, different from the +z of the
  // cases above.
  Step();
  const Vec3 way = body->targetDirection;
  const engine::Quat facing = body->TargetRotate;
  Release(StickCenter());
  // The new touch lands on the stick's centre and is never dragged, so the body is steered with a
  // zero vector.
  Press(StickCenter());
  Step();
  EXPECT_EQ(body->targetDirection, way);
  EXPECT_EQ(body->TargetRotate, facing);
  EXPECT_EQ(body->SpeedValue, 0);
  // Proves that the remembered way really came from the drag to the right, so the equality above
  // did not just compare two stale values.
  EXPECT_NEAR(way.x, 1, 1e-4f);
}

TEST_F(PlayerBodyTest, AnAttackThatPinsTheBodyTurnsItButNeitherMovesNorPushesIt) {
  Steer();
  // Both settings are needed to pin the body: an attack is running, and it is one that does not
  // allow moving.
  body->CanMoveAttack = false;
  body->SetIsAttacking(true);
  // The push is started while the body is pinned, so its time must wait unspent until the attack
  // ends.
  body->HitBack({1, 0, 0});
  HoldStick({100, 0});
  const Vec3 before = body->transform().position();
  Step(5);
  EXPECT_NEAR(glm::length(body->transform().position() - before), 0, 1e-3f);
  EXPECT_FLOAT_EQ(body->leftHitBackTime, body->hitbackTime) << "no hit-back spent";
  EXPECT_NEAR(body->transform().forward().x, 1, 1e-3f) << "it faces the stick";
  body->SetIsAttacking(false);
  // Stick and waiting push both point along +x, so this shows that the body is free again, not
  // which of the two moved it.
  Step(3);
  EXPECT_GT(body->transform().position().x, before.x + 0.1f);
}

TEST_F(PlayerBodyTest, TheCountdownWarnsOnceAt5sStopsWhenTimeIsAddedAndEndsControlAt0) {
  Steer();
  RecordingHud* hud = HudOf(body);
  // Just above the 5 s limit: one frame of 1/60 s leaves 5.003 and no warning, two more leave 4.97
  // and the warning starts.
  body->LeftAttachDuration = 5.02f;
  Step();  // 5.003
  EXPECT_FALSE(body->isLeavingWarning);
  Step(2);  // 4.97
  EXPECT_TRUE(body->isLeavingWarning);
  Step(10);
  EXPECT_EQ(hud->Count("ShowTime"), 1) << "started once";
  // About 4.80 s are left here, so adding 3 gives about 7.8, back above the limit. The next frame
  // must take the warning down again.
  body->LeftAttachDuration += 3;  // a clock adds time
  Step();
  EXPECT_FALSE(body->isLeavingWarning);
  EXPECT_EQ(hud->Count("HideTime"), 1);
  EXPECT_NEAR(panel->lastRatio, body->LeftAttachDuration / 10, 1e-5f);
  EXPECT_NEAR(panel->lastLeft, body->LeftAttachDuration, 1e-5f);
  // The extra 0.05 s is three frames of slack, so rounding in the summed frame times cannot leave
  // the countdown just above zero.
  StepSeconds(body->LeftAttachDuration + 0.05);
  EXPECT_FALSE(body->IsControl);
  // False means the hero returns alive: running out of time is not a death, and so no dead role is
  // reported either.
  EXPECT_EQ(hero->returns, (std::vector<bool>{false}));
  EXPECT_EQ(enemies->dead, game::RoleType::None);
}

TEST_F(PlayerBodyTest, WithoutAFullControlTimeTheFillsReadEmpty) {
  Steer();
  // A full time of 0 would make the fill 8 / 0. The ratio must read 0 instead, while the seconds
  // left are still shown and control goes on.
  body->AttachDuration = 0;  // no table row for the level
  body->LeftAttachDuration = 8;
  // Called directly rather than through a frame, so no time passes and exactly 8 s must be shown.
  body->UpdateDuration();
  EXPECT_EQ(panel->lastRatio, 0);
  EXPECT_EQ(HudOf(body)->lastRatio, 0);
  EXPECT_FLOAT_EQ(panel->lastLeft, 8);
  EXPECT_TRUE(body->IsControl);
}

TEST_F(PlayerBodyTest, TheCountdownPausesInRestPartsInCrazyWhileFrozenAndOutsidePlaying) {
  Steer();
  struct Case {
    const char* what;
    // Each case undoes its own pause, because all of them run on the same body one after another.
    std::function<void()> set, unset;
  } cases[] = {
      {"rest part",
       [&] {
         // The flags alone are not enough: the body takes up the rest state when this event
         // arrives, so they have to be set before it is triggered.
         stage->hasPart = stage->rest = true;
         game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
       },
       [&] {
         stage->rest = false;
         game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
       }},
      {"Crazy mode", [] { game::GameData::Instance().CurrentGameType = game::GameType::CrazyStage; },
       [] { game::GameData::Instance().CurrentGameType = game::GameType::MainStage; }},
      {"frozen", [&] { body->IsLosingControl = true; }, [&] { body->IsLosingControl = false; }},
      {"developer switch", [&] { container->IsPlayerDebug = true; }, [&] { container->IsPlayerDebug = false; }},
      {"Prepare", [&] { SetState(game::GameState::Prepare); }, [&] { SetState(game::GameState::Playing); }},
      {"paused", [] { game::GameManager::Instance()->GamePause(); }, [] { game::GameManager::Instance()->GameResume(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // Read after the pause is set, so that only frames under the pause are compared.
    const float left = body->LeftAttachDuration;
    Step(30);
    EXPECT_FLOAT_EQ(body->LeftAttachDuration, left);
    c.unset();
    Step(30);
    // 30 frames are 0.5 s, and asking for more than 0.4 leaves room for rounding. The six cases
    // use about 3 of the 10 s in all, so the countdown stays above its 5 s warning.
    EXPECT_LT(body->LeftAttachDuration, left - 0.4f);
  }
}

TEST_F(PlayerBodyTest, ARestPartStopsARunningWarning) {
  Steer();
  // Below 5 s, so a single frame is enough to start the warning.
  body->LeftAttachDuration = 3;
  Step();
  ASSERT_TRUE(body->isLeavingWarning);
  stage->hasPart = stage->rest = true;
  // No frame runs between the event and the checks: the warning must stop in the event's own
  // handler, not at the next countdown step.
  game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
  EXPECT_FALSE(body->isLeavingWarning);
  EXPECT_TRUE(body->isInRest);
  EXPECT_EQ(HudOf(body)->Count("HideTime"), 1);
}

TEST_F(PlayerBodyTest, HitsFollowTheShieldHealthFlashTextDeathOrder) {
  Steer();
  // Health runs 20, 20 (shield), 18, 15, 0 through the hits below, while the hit count rises by
  // one each time, the shielded hit included.
  body->SetCurrentHp(20);
  // Drops whatever the takeover played, so the counts below belong to the hits alone.
  FeedbackPlayer::ClearPlayed();
  // The shield takes a whole hit: no loss, no flash, no text, but the hit counts.
  skills->shieldCharges = 1;
  body->TakeDamage(Hit(5));
  EXPECT_EQ(body->CurrentHp(), 20);
  EXPECT_EQ(container->playerHitCount, 1);
  EXPECT_TRUE(FeedbackPlayer::Played().empty());
  // Damage over time: loss and a number, no flash, no hit feedback.
  body->TakeDamage(Hit(2, DamageType::Dot));
  EXPECT_EQ(body->CurrentHp(), 18);
  EXPECT_EQ(Played(FeedbackPlayer::Play::Kind::Feedbacks), 0);
  ASSERT_EQ(Played(FeedbackPlayer::Play::Kind::FloatingText), 1);
  EXPECT_EQ(FeedbackPlayer::Played().back().value, "2");
  EXPECT_EQ(FeedbackPlayer::Played().back().channel, 0);
  // A count of one also shows that the shielded hit did not animate the health bar.
  EXPECT_EQ(HudOf(body)->Count("UpdateHealth(ani)"), 1);
  // An ordinary hit flashes and plays the hit feedback.
  body->TakeDamage(Hit(3));
  EXPECT_EQ(Played(FeedbackPlayer::Play::Kind::Feedbacks), 1);
  EXPECT_EQ(body->CurrentHp(), 15);
  // 30 on 15: health 0 and control ends as dead.
  body->TakeDamage(Hit(30));
  EXPECT_EQ(body->CurrentHp(), 0);
  EXPECT_FALSE(body->IsControl);
  EXPECT_EQ(hero->returns, (std::vector<bool>{true}));
  EXPECT_EQ(enemies->dead, game::RoleType::Soldier);
  EXPECT_EQ(hero->CurrentHp(), 0) << "the hero takes the body's health back";
  // A body no longer steered ignores hits.
  body->TakeDamage(Hit(1));
  // Four hits landed while the body was steered. The fifth came after control ended and is not
  // even counted.
  EXPECT_EQ(container->playerHitCount, 4);
}

TEST_F(PlayerBodyTest, AHitPushesTheBodyItsLengthOver0_1sAtAnyTimeScale) {
  Steer();
  for (float scale : {1.f, 0.2f}) {
    SCOPED_TRACE(scale);
    game::QuindleUtils::TimeScale(scale);
    const Vec3 before = body->transform().position();
    HitBoxData h = Hit(1);
    // The ground part (3, 0, 4) has length 5, which gives (0.6, 0.8) and, times 2, the expected
    // 1.2 and 1.6. Were the height counted, x would come out near 0.85.
    h.direction = {3, 5, 4};  // only its ground part counts
    h.hitBackDistance = 2;
    body->TakeDamage(h);
    // Dividing by the scale steps 1.5 s at 0.2, so both cases get the same 0.3 s of scaled time,
    // well past the push's 0.1 s.
    StepSeconds(0.3 / scale);
    const Vec3 moved = body->transform().position() - before;
    EXPECT_NEAR(moved.x, 1.2f, 0.05f);
    EXPECT_NEAR(moved.z, 1.6f, 0.05f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
  }
  // The time scale is set through a static call, so it is put back before the test ends.
  game::QuindleUtils::ResetTimeScale();
}

TEST_F(PlayerBodyTest, HealsRoundHalvesToEvenAndNeverPassTheMaximum) {
  Steer();
  // With a maximum of 15, a ratio of 0.5 heals 7.5, rounded to 8, and 0.1 heals 1.5, rounded to 2.
  // So 1 becomes 9 or 3, while 14 + 8 = 22 is cut to 15.
  body->SetMaxHp(15);
  struct Case {
    int hp;
    float ratio;
    int after;
  } cases[] = {{1, 0.5f, 9}, {1, 0.1f, 3}, {14, 0.5f, 15}, {0, 1, 15}};
  for (const Case& c : cases) {
    body->SetCurrentHp(c.hp);
    body->RestoreHp(c.ratio);
    EXPECT_EQ(body->CurrentHp(), c.after) << c.hp << " + " << c.ratio;
  }
  body->SetCurrentHp(2);
  game::EventManager::TriggerEvent(game::EventNames::EVENT_RESTORE_HP_FULL);
  EXPECT_EQ(body->CurrentHp(), 15);
  // The full heal left the body at its maximum, so health is lowered again before the partial
  // heal: 2 + 8 = 10.
  body->SetCurrentHp(2);
  game::EventManager::TriggerEvent<float>(game::EventNames::EVENT_RESTORE_HP, 0.5f);
  EXPECT_EQ(body->CurrentHp(), 10);
}

TEST_F(PlayerBodyTest, GivingUpBringsTheHeroBackAndRemovesTheRootLater) {
  Steer();
  body->SetCurrentHp(64);
  // A height of 0.4 separates the two returns: the enemy comes back at the body's exact position,
  // the hero at y 0.
  body->transform().SetPosition({5, 0.4f, -1});
  engine::SceneObject* root = &body->Root();
  // The raw pointer cannot tell whether the root still exists; the Ref can, and it is asked on
  // both sides of the 2 s delay.
  engine::Ref<engine::SceneObject> rootRef(root);
  body->EndControl(false);
  EXPECT_FALSE(root->activeSelf()) << "off at once";
  EXPECT_TRUE(rootRef);
  EXPECT_EQ(soldier->calls.back(), "CancelControl");
  EXPECT_EQ(soldier->transform().position(), Vec3(5, 0.4f, -1)) << "the enemy comes back where the body stood";
  EXPECT_FALSE(container->SlavePlayer);
  EXPECT_EQ(hero->transform().position(), Vec3(5, 0, -1));
  EXPECT_EQ(hero->CurrentHp(), 64);
  EXPECT_EQ(hero->returns, (std::vector<bool>{false}));
  EXPECT_EQ(panel->Count("HideQuitButton"), 1);
  EXPECT_EQ(HudOf(body)->Count("Hide"), 1);
  // 1.9 s is just short of the delay, and the further 0.2 s carries it past.
  StepSeconds(1.9);
  EXPECT_TRUE(rootRef);
  StepSeconds(0.2);
  EXPECT_FALSE(rootRef) << "destroyed 2 s later";
}

TEST_F(PlayerBodyTest, SwitchingBodiesCancelsTheOldEnemyAndDestroysTheOldRootAtOnce) {
  Steer();
  FakeEnemy* next = MakeEnemy("Zombie", {-4, 0, 0});
  // Root and HUD are looked up before the switch, because the old root is gone by the time they
  // are checked.
  engine::Ref<engine::SceneObject> oldRoot(&body->Root());
  RecordingHud* oldHud = HudOf(body);
  const int hidesBefore = oldHud->Count("Hide");
  body->ChangeControlSlave(next);
  EXPECT_FALSE(body->IsControl);
  EXPECT_EQ(soldier->calls.back(), "CancelControl");
  EXPECT_EQ(next->calls, (std::vector<std::string>{"PrepareControl", "Control"}));
  PlayerBase* nextBody = next->Body();
  ASSERT_NE(nextBody, nullptr);
  EXPECT_TRUE(nextBody->IsControl);
  EXPECT_EQ(container->SlavePlayer.Get(), nextBody);
  EXPECT_EQ(oldHud->Count("Hide"), hidesBefore + 1);
  EXPECT_FALSE(oldRoot) << "the old root goes at once";
  EXPECT_TRUE(hero->returns.empty()) << "the hero stays inside";
  EXPECT_EQ(nextBody->CurrentHp(), hero->CurrentHp()) << "the new body starts from the hero's stored health";
}

TEST_F(PlayerBodyTest, SwitchingWithTheOldEnemyGoneSkipsOnlyItsCancel) {
  Steer();
  // The enemy is destroyed while its body is still steered, so the switch finds nobody to send
  // CancelControl to and must still carry on to the new enemy.
  tw->world().Destroy(&soldier->object());
  FakeEnemy* next = MakeEnemy("Zombie", {-4, 0, 0});
  body->ChangeControlSlave(next);
  ASSERT_NE(next->Body(), nullptr);
  EXPECT_TRUE(next->Body()->IsControl) << "control moves on; the old body is not left frozen";
  EXPECT_EQ(container->SlavePlayer.Get(), next->Body());
}

TEST_F(PlayerBodyTest, ANewEnemyThatCannotBeTakenOverLeavesTheBodySteered) {
  Steer();
  struct Case {
    const char* what;
    std::function<FakeEnemy*()> make;
    // Tells when the refusal comes: a dead or controlled enemy is turned down before any call to
    // it, while one without a body is found out only after PrepareControl and must be released
    // again with CancelControl.
    bool prepared;
  } cases[] = {
      {"dead", [&] { auto* e = MakeEnemy("Zombie", {-4, 0, 0}); e->dead = true; return e; }, false},
      {"already controlled", [&] { auto* e = MakeEnemy("Zombie", {-4, 0, 0}); e->controlled = true; return e; }, false},
      {"builds no body", [&] { auto* e = MakeEnemy("Zombie", {-4, 0, 0}); e->buildBody = nullptr; return e; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEnemy* e = c.make();
    // Error counts add up over the cases, so the log is cleared to expect exactly one for each
    // refusal.
    tw->log().Clear();
    body->ChangeControlSlave(e);
    EXPECT_TRUE(body->IsControl);
    EXPECT_EQ(container->SlavePlayer.Get(), body);
    EXPECT_TRUE(body->Root().activeSelf());
    EXPECT_EQ(tw->log().Errors(), 1);
    EXPECT_EQ(e->calls, c.prepared ? (std::vector<std::string>{"PrepareControl", "CancelControl"}) : std::vector<std::string>{});
    EXPECT_EQ(soldier->calls.back(), "Control") << "the steered body's enemy is left alone";
  }
  // A null enemy is a request to ignore: the current body stays steered.
  body->ChangeControlSlave(nullptr);
  EXPECT_TRUE(body->IsControl);
}

TEST_F(PlayerBodyTest, TheShakeAttackHitsEveryEnemyColliderWithin3Once) {
  Steer();
  const Vec3 c = body->transform().position();
  // Two colliders in range on one actor, one actor out of range, one collider out of layer.
  FakeEnemy* twin = MakeEnemy("Mummy", c + Vec3(1.5f, 0, 0));
  engine::SceneObject* arm = tw->Create("Arm", &twin->transform());
  arm->SetLayer(game::GameConstant::LayerMask_Enemy());
  // The arm sits about 1.8 units from the centre (1.5 to the side, 1 forward), inside the radius
  // of 3 just as its owner is.
  arm->transform().SetLocalPosition({0, 0, 1});
  arm->AddComponent<engine::SphereCollider>();
  FakeEnemy* far = MakeEnemy("Woman", c + Vec3(0, 0, -5));
  FakeEnemy* other = MakeEnemy("Robber", c + Vec3(-1, 0, 0));
  // At 1 unit this actor is well within reach, so only its layer can keep it from being hit.
  other->object().SetLayer(engine::Layers::NameToLayer("Default"));
  Step();
  game::Haptics::SetEnabled(true);
  body->ControlShakeAttack();
  // Hits go out per collider, not per actor, so one enemy with two colliders in range takes two of
  // them.
  ASSERT_EQ(twin->hits.size(), 2u);
  for (const HitBoxData& h : twin->hits) {
    EXPECT_EQ(h.dmg, 1);
    EXPECT_EQ(h.damageType, DamageType::None);
    EXPECT_FLOAT_EQ(h.hitBackDistance, 3);
    EXPECT_NEAR(h.hitPoint.y, 0.01f, 1e-6f);
    EXPECT_NEAR(glm::length(h.direction), 1, 1e-4f);
    EXPECT_GT(h.direction.x, 0) << "away from the centre";
  }
  EXPECT_TRUE(far->hits.empty());
  EXPECT_TRUE(other->hits.empty());
  EXPECT_EQ(game::Haptics::Played().back(), game::HapticTypes::HeavyImpact);
}

}  // namespace
}  // namespace actor_test

namespace actor_test {
namespace {

// The demo scene lists its body before its stick: the body still finds the stick and walks
// where it is dragged, its legs following once shown.
TEST(ActorDemoScene, TheStickSteersTheLeggedBody) {
  // Runs the real scene with queued touches instead of the fixture's fakes, so the stick has to be
  // found by the body itself.
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  tw->LoadScene("ActorDemo");
  tw->Step(10);
  auto* body = tw->world().FindObjectOfType<game::PlayerBase>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(tw->world().FindObjectOfType<engine::Rig>()->weight == 1);
  auto& input = tw->world().Service<engine::Input>();
  for (engine::Vec2 p : {engine::Vec2(384, 240), engine::Vec2(384, 300), engine::Vec2(420, 340)}) {
    // The first point puts finger 0 down and the other two drag it, 36 right and 100 up in all.
    // Each gets its own frame.
    input.Queue(p.y == 240 ? engine::InputCommand::Down(0, p) : engine::InputCommand::Move(0, p));
    tw->Step();
  }
  const Vec3 start = body->transform().position();
  tw->StepSeconds(1);
  const Vec3 moved = body->transform().position() - start;
  EXPECT_NEAR(glm::length(moved), 6, 0.3f) << "4 units a second, 1.5 times without a target";
  // The drag of (36, 100) is about 20 degrees off straight up: z is near 0.94 and x near 0.34 of
  // the way, which also keeps the forward z above 0.9.
  EXPECT_GT(moved.z, 2 * moved.x) << "up and a little right, as dragged";
  EXPECT_GT(body->transform().forward().z, 0.9f);
  EXPECT_TRUE(tw->world().resources().errors().empty());
}

}  // namespace
}  // namespace actor_test
