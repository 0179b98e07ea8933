// Hits and deaths of enemies: which hits count, the response of a survivor, one death for
// two lethal hits in a frame and nothing acting after it, the kill's screen shake and slow
// motion.
#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "game/data/config/GameConfig.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using enemy_test::RecordingEnemy;
using game::DamageType;
using game::EnemyBase;
using game::FeedbackPlayer;
using game::HitBoxData;
using testing_support::EnemyStage;

// Checks what a hit does to an enemy's health, its response, the effects played and the flow of
// time. FeedbackPlays counts the effects in the player's record, leaving out other entries such as
// floating numbers, so tests clear the record just before the hit they measure. Enemies have to be
// woken before they are hit, and a dead one stays until the end of the frame, which lets a second
// hit in the same frame reach it.
int FeedbackPlays() {
  int n = 0;
  for (const auto& p : FeedbackPlayer::Played())
    if (p.kind == FeedbackPlayer::Play::Kind::Feedbacks) ++n;
  return n;
}

TEST(EnemyDamage, WhichHitsCountAndHowASurvivorResponds) {
  struct Case {
    const char* what;
    std::function<void(EnemyStage&, RecordingEnemy&)> setup;  // after the part woke
    HitBoxData hit;
    int hp;         // health after the hit (10 before)
    // A lethal hit gives 0: only a survivor responds.
    int responses;  // Hit() calls
    int feedbacks;  // hit effects played
  };
  auto none = [](EnemyStage&, RecordingEnemy&) {};
  auto smallWeapon = EnemyStage::Hit(3);
  smallWeapon.isSmallWeapon = true;
  // Enemies start with 10 health and it stops at 0, so a hit of 25 does not leave -15. A damage
  // tick normally plays nothing, but a lethal one still plays the kill's effect.
  const Case cases[] = {
      {"a hit", none, EnemyStage::Hit(3), 7, 1, 1},
      {"a small weapon's hit", none, smallWeapon, 7, 1, 1},
      {"a damage-over-time tick shows nothing", none, EnemyStage::Hit(3, DamageType::Dot), 7, 1, 0},
      {"more than its health", none, EnemyStage::Hit(25), 0, 0, 1},
      {"a lethal tick still kills", none, EnemyStage::Hit(10, DamageType::Dot), 0, 0, 1},
      {"invincible (being taken over)", [](EnemyStage&, RecordingEnemy& e) { e.SetIsInvincible(true); },
       EnemyStage::Hit(3), 10, 0, 0},
      {"offered (even once taken)", [](EnemyStage&, RecordingEnemy& e) {
         // Waking follows the flag, so the offer alone must stop the hit, not sleep.
         e.SetIsAdEnemy(true);
         e.SetIsActive(true);
       },
       EnemyStage::Hit(3), 10, 0, 0},
      {"not woken", [](EnemyStage&, RecordingEnemy& e) { e.SetIsActive(false); }, EnemyStage::Hit(3), 10, 0, 0},
      {"attacks disabled: every hit deals 1", [](EnemyStage& s, RecordingEnemy&) { s.playerContainer->IsAttackDisable = true; },
       EnemyStage::Hit(500), 9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyStage stage;
    auto* e = stage.AddEnemy<RecordingEnemy>();
    stage.Activate();
    c.setup(stage, *e);
    // Cleared after the setup, so that effects from waking are not counted as the hit's.
    FeedbackPlayer::ClearPlayed();
    HitBoxData hit = c.hit;
    hit.hitPoint = {1, 1, 1};
    e->TakeDamage(hit);
    EXPECT_EQ(e->CurrentHp(), c.hp);
    EXPECT_EQ(e->IsDead(), c.hp == 0);
    EXPECT_EQ(e->hits, c.responses);
    EXPECT_EQ(FeedbackPlays(), c.feedbacks);
    // The position and volume belong to a survivor's hit effect, so kills are left out.
    if (c.feedbacks == 1 && c.hp > 0) {
      const auto& play = FeedbackPlayer::Played().back();
      EXPECT_EQ(play.position, engine::Vec3(1, 1, 1));
      const bool quiet = hit.isSmallWeapon;
      // The volume is checked as a range: 0.1 to 0.2 for a small weapon, 0.8 to 1 otherwise.
      EXPECT_GE(play.volume, quiet ? 0.1f : 0.8f);
      EXPECT_LE(play.volume, quiet ? 0.2f : 1.0f);
    }
  }
}

TEST(EnemyDamage, AStaticEnemyIgnoresEmptyHitsOnly) {
  EnemyStage stage;
  auto* prop = stage.AddEnemy<enemy_test::StaticEnemy>();
  stage.Activate();
  // An empty hit is ignored here, while it still kills an ordinary enemy, as a later test shows.
  prop->TakeDamage(EnemyStage::Hit(4, DamageType::None));
  EXPECT_EQ(prop->CurrentHp(), 10);
  prop->TakeDamage(EnemyStage::Hit(4, DamageType::Explosion));
  EXPECT_EQ(prop->CurrentHp(), 6);
}

TEST(EnemyDamage, ASurvivorPunchesItsScaleAndSettlesBack) {
  EnemyStage stage({.frameSeconds = 0.02});
  EnemyBase* e = stage.AddEnemy();
  stage.world().Step();
  stage.Activate();
  e->TakeDamage(EnemyStage::Hit(1));
  stage.world().Step(2);
  // Two frames, 0.04 seconds, into the punch the scale must be away from 1.
  EXPECT_NE(e->transform().localScale(), engine::Vec3(1));
  e->TakeDamage(EnemyStage::Hit(1));  // restarts from the saved scale
  // If the second punch had taken the scale of that moment as its base, the enemy would settle at
  // a size other than 1.
  stage.world().Step(8);
  EXPECT_EQ(e->transform().localScale(), engine::Vec3(1));
}

TEST(EnemyDamage, TwoLethalHitsInOneFrameMakeOneDeath) {
  EnemyStage stage({.scene = "SurviveStage", .mode = game::GameType::SurviveStage});
  game::GameConfig& config = game::GameConfig::Instance();
  // A single entry in each table leaves the draw no choice, so the number of throws is
  // predictable.
  config.resDropWeight = {{game::LootObject::Coin, 2, 1, 0}};
  config.itemDropWeight = {{game::LootObject::Heart, 1}};
  config.totalResWeight = config.totalItemWeight = -1;
  auto* e = stage.AddEnemy<RecordingEnemy>({.hp = 3});
  stage.world().Step();
  stage.Activate();
  // The target is given so that its loss at the death can be seen.
  e->SetHaveTarget(true);
  e->SetTargetTrans(&stage.world().Create("Target")->transform());

  e->TakeDamage(EnemyStage::Hit(5));
  e->TakeDamage(EnemyStage::Hit(5));  // its object goes at the end of the frame
  // The second hit must not enter the dead state again; that entry would also throw loot and make
  // a corpse a second time.
  EXPECT_EQ(std::count(e->log.begin(), e->log.end(), "enter Dead from Patrol"), 1);
  EXPECT_EQ(stage.killEvents.size(), 2u);  // the second death notifies again
  EXPECT_EQ(stage.container->KillEnemyCount(), 1);
  EXPECT_EQ(stage.loot->throws.size(), 2u);  // resources and an item, once
  EXPECT_EQ(stage.engineWorld().FindObjectsOfType<game::DeadRagdoll>().size(), 1u);
  // Dead from the entry on: no target, no firing, no thinking.
  EXPECT_FALSE(e->HaveTarget());
  EXPECT_FALSE(e->CanFire());
  const int updates = e->patrolUpdates;
  // Called by hand, because the object would be gone before the next frame could update it.
  e->Update();
  EXPECT_EQ(e->patrolUpdates, updates);
  stage.world().Step();
  EXPECT_TRUE(stage.engineWorld().FindObjectsOfType<RecordingEnemy>().empty());
}

TEST(EnemyDamage, AKillShakesTheScreenAtMostOnceEveryFifthOfASecond) {
  EnemyStage stage({.frameSeconds = 0.05});
  std::vector<EnemyBase*> enemies;
  for (int i = 0; i < 3; ++i) enemies.push_back(stage.AddEnemy({.position = {float(i), 0, 0}, .hp = 1}));
  stage.world().Step();
  stage.Activate();
  HitBoxData hit = EnemyStage::Hit(1);
  // The height is dropped and the rest brought to length 1: (3, 0, 4) has length 5 and gives (0.6,
  // 0, 0.8), which the shake of 2 turns into (1.2, 0, 1.6).
  hit.direction = {3, 5, 4};
  hit.screenShake = 2;
  auto& rig = stage.engineWorld().Service<engine::CameraRig>();
  const uint64_t before = rig.impulseCount();
  enemies[0]->TakeDamage(hit);
  // The second kill falls in the same frame, well inside the 0.2 seconds, and adds no shake.
  enemies[1]->TakeDamage(hit);
  EXPECT_EQ(rig.impulseCount(), before + 1);
  const engine::Vec3 v = rig.impulses().back().velocity;
  EXPECT_NEAR(v.x, 1.2f, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, 1.6f, 1e-5);
  // 0.25 seconds is past the limit, so the third kill shakes again.
  stage.world().StepSeconds(0.25);
  enemies[2]->TakeDamage(hit);
  EXPECT_EQ(rig.impulseCount(), before + 2);
}

TEST(EnemyDamage, AKillsSlowMotionEndsAfterHalfASecondOfRealTimeUnlessPaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused meanwhile" : "playing on");
    EnemyStage stage({.frameSeconds = 0.02});
    EnemyBase* e = stage.AddEnemy({.hp = 1});
    stage.world().Step();
    stage.Activate();
    HitBoxData hit = EnemyStage::Hit(1);
    hit.killSlowMotion = true;
    e->TakeDamage(hit);
    engine::Time& time = stage.engineWorld().time();
    EXPECT_FLOAT_EQ(time.timeScale(), 0.2f);
    // The physics step shrinks with the time scale: 0.02 * 0.2 = 0.004.
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.004f);
    stage.world().StepSeconds(0.2);  // the enemy is long gone
    if (paused) game::GameManager::Instance()->GamePause();
    // Real time is now 0.46 seconds, just before the end at 0.5; the next 0.1 makes it 0.56.
    stage.world().StepSeconds(0.26);
    EXPECT_FLOAT_EQ(time.timeScale(), paused ? 0 : 0.2f);
    stage.world().StepSeconds(0.1);
    // The end of the slow motion must not set a paused game running again, so scale and physics
    // step stay at 0.
    EXPECT_FLOAT_EQ(time.timeScale(), paused ? 0 : 1);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), paused ? 0 : 0.02f);
  }
}

TEST(EnemyDamage, AnEmptyHitKillsWithoutEffectOrSlowMotion) {
  EnemyStage stage;
  EnemyBase* e = stage.AddEnemy({.hp = 1});
  stage.Activate();
  FeedbackPlayer::ClearPlayed();
  HitBoxData hit = EnemyStage::Hit(1, DamageType::None);
  // Slow motion is asked for, so a time scale of 1 below shows that the empty hit's type
  // suppresses it.
  hit.killSlowMotion = true;
  e->TakeDamage(hit);
  EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(FeedbackPlays(), 0);
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 1);
}

}  // namespace

namespace {

TEST(EnemyDamage, TheDamageRisesAsANumberExceptInRaceAndAKillPlaysTheRigidImpact) {
  for (game::GameType mode : {game::GameType::MainStage, game::GameType::Race}) {
    SCOPED_TRACE(game::EnumName(mode));
    EnemyStage stage({.mode = mode});
    EnemyBase* e = stage.AddEnemy({.position = {2, 0, 3}, .hp = 5});
    stage.Activate();
    FeedbackPlayer::ClearPlayed();
    e->TakeDamage(EnemyStage::Hit(3));
    // The enemy has 2 health left, yet the number shown is the hit's own 4.
    e->TakeDamage(EnemyStage::Hit(4));
    std::vector<std::string> numbers;
    for (const auto& p : FeedbackPlayer::Played())
      if (p.kind == FeedbackPlayer::Play::Kind::FloatingText) {
        EXPECT_EQ(p.channel, 1);
        EXPECT_EQ(p.position, engine::Vec3(2, 0, 3));
        numbers.push_back(p.value);
      }
    const std::vector<std::string> expected = mode == game::GameType::Race ? std::vector<std::string>{}
                                                                            : std::vector<std::string>{"3", "4"};
    EXPECT_EQ(numbers, expected);
    // The kill's effect is the last entry, so it is played after the number.
    const auto& kill = FeedbackPlayer::Played().back();
    EXPECT_EQ(kill.kind, FeedbackPlayer::Play::Kind::Feedbacks);
    EXPECT_TRUE(kill.haptic);
    EXPECT_EQ(kill.hapticType, game::HapticTypes::RigidImpact);
  }
}

}  // namespace
