#pragma once
// A headless stage for the player side: a fresh install (GameHarness), a scene with the
// event bus, the joystick (the real widget, driven by touch commands), the player container
// and the seams later code fills, each replaced by a fake that records what it was asked:
// an enemy container, enemies that can be taken over, the hero, health bars, the control
// panel, the skills and the stage's current part.
//
//   ActorFixture::SetUp();                 // scene "Stage", state Playing
//   FakeHero* hero = MakeHero({0, 0, 0});
//   FakeEnemy* e = MakeEnemy("Soldier", {0, 0, 4});
//   PlayerBase* body = TakeOver(e);        // prepared, controlled: the body is steered
//   Press({384, 300}); Drag({384, 400});   // the stick
#include "engine/core/World.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/combat/skills/ISkillControl.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/ILevelPart.h"
#include "game/ui/hud/control/IControlPanel.h"
#include "game/ui/hud/world/IHudUI.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace actor_test {

// A health bar that writes down what it was asked.
class RecordingHud : public engine::Component, public game::IHudUI {
 public:
  std::vector<std::string> calls;
  float lastRatio = -1, lastLeft = -1;
  void Show() override { calls.push_back("Show"); }
  void Hide(bool withAni) override { calls.push_back(withAni ? "Hide(ani)" : "Hide"); }
  void UpdateHealth(bool withAni) override { calls.push_back(withAni ? "UpdateHealth(ani)" : "UpdateHealth"); }
  void ShowTime(float ratio, float left) override;
  void UpdateTime(float ratio, float left) override;
  void HideTime() override { calls.push_back("HideTime"); }
  int Count(std::string_view call) const;
};

class RecordingControlPanel : public engine::Component, public game::IControlPanel {
 public:
  std::vector<std::string> calls;
  float lastRatio = -1, lastLeft = -1, initTime = -1;
  void Awake() override { game::SeamSlot<game::IControlPanel>::Register(this); }
  void ShowQuitButton() override { calls.push_back("ShowQuitButton"); }
  void HideQuitButton() override { calls.push_back("HideQuitButton"); }
  void InitTime(float left) override { initTime = left; }
  void UpdateTime(float ratio, float left) override { lastRatio = ratio, lastLeft = left; }
  int Count(std::string_view call) const;
};

// Shield charges and the control-time skill level.
class FakeSkills : public engine::Component, public game::ISkillControl {
 public:
  int shieldCharges = 0;
  int attachDurationLevel = 0;
  int loads = 0;
  void Awake() override { game::SeamSlot<game::ISkillControl>::Register(this); }
  void LoadSkill() override { ++loads; }
  int GetSkillLevel(game::SkillType t) override { return t == game::SkillType::AttachDuration ? attachDurationLevel : 0; }
  bool UseShield() override { return shieldCharges > 0 ? (--shieldCharges, true) : false; }
};

// The stage's current part.
class FakeStage : public engine::Component, public game::IStageControl, public game::ILevelPart {
 public:
  bool hasPart = false;
  bool rest = false;
  void Awake() override { game::SeamSlot<game::IStageControl>::Register(this); }
  game::ILevelPart* CurrentLevelPart() override { return hasPart ? this : nullptr; }
  bool IsRestPart() const override { return rest; }
};

// An enemy that can be taken over: PrepareControl builds its hidden body with `buildBody`
// (the fixture's by default), Control activates it and hands over, CancelControl brings the
// enemy back and kills it.
class FakeEnemy : public game::ActorBase, public game::IEnemy {
 public:
  std::function<engine::SceneObject*(FakeEnemy&)> buildBody;
  bool controlled = false, invincible = false, dead = false, active = true;
  engine::Ref<engine::SceneObject> body;
  std::vector<std::string> calls;
  std::vector<game::HitBoxData> hits;

  SearchStyle TheSearchStyle() const override { return SearchStyle::ScanArea; }
  void TakeDamage(const game::HitBoxData& hit) override { hits.push_back(hit); }
  bool IsActive() const override { return active; }
  bool IsControlled() const override { return controlled; }
  bool IsInvincible() const override { return invincible; }
  bool IsDead() const override { return dead; }
  engine::SceneObject* InstancePlayerGo() const override { return body.Get(); }
  void PrepareControl(game::PlayerBase* player) override;
  void Control() override;
  void CancelControl() override;
  // The body built for it.
  game::PlayerBase* Body() const;
};

// The current level part's enemies: nearest-target answers over its own list.
class FakeEnemyContainer : public engine::Component, public game::IEnemyContainer {
 public:
  std::vector<engine::Ref<FakeEnemy>> enemies;
  std::vector<std::string> removed;  // names, in order
  int refreshes = 0;
  float lastRefreshRange = -1;
  game::RoleType dead = game::RoleType::None;

  void Awake() override { game::SeamSlot<game::IEnemyContainer>::Register(this); }
  bool IsActive() const override { return true; }
  game::RoleType deadRoleType() const override { return dead; }
  void SetDeadRoleType(game::RoleType t) override { dead = t; }
  void RemoveEnemy(game::IEnemy* enemy) override;
  void RefreshTargetEnemy(const engine::Transform&, float range) override { ++refreshes, lastRefreshRange = range; }
  game::IEnemy* GetNearestTarget(const engine::Vec3& position, float range, const game::IEnemy* exclude) override;
};

// The slime hero as the player side sees it.
class FakeHero : public game::PlayerBase, public game::IGloobPlayer {
 public:
  std::vector<bool> returns;  // isDeadEnd of each ReturnControl
  void ReturnControl(bool isDeadEnd) override { returns.push_back(isDeadEnd); }
};

class ActorFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return tw->world(); }
  void SetState(game::GameState s) { game::GameManager::Instance()->ChangeGameState(s); }
  void Step(int frames = 1) { tw->Step(frames); }
  void StepSeconds(double s) { tw->StepSeconds(s); }

  // The hero at `pos`, under the container (own root).
  FakeHero* MakeHero(engine::Vec3 pos);
  // An enemy of that role with a sphere collider on the "Enemy" layer, in the container.
  FakeEnemy* MakeEnemy(const std::string& role, engine::Vec3 pos);
  // A hidden body root "Player_<role>" under the player container, built inactive: body
  // (HydrantPlayer, rigid body without gravity, collider on "Player", a property holder with
  // MoveSpeed 4 and AttackRange 6, a HurtEffect) and a RecordingHud beside it.
  engine::SceneObject* BuildBody(FakeEnemy& enemy);
  // PrepareControl + Control: answers the steered body.
  game::PlayerBase* TakeOver(FakeEnemy* enemy);
  RecordingHud* HudOf(game::PlayerBase* body) const;

  // The stick, through touch commands on the real widget (screen pixels).
  engine::Vec2 StickCenter();
  void Press(engine::Vec2 screen, int id = 0);
  void Move(engine::Vec2 screen, int id = 0);
  void Release(engine::Vec2 screen, int id = 0);
  // Presses at the stick's rest place and drags by `delta` pixels (past the drag threshold).
  void HoldStick(engine::Vec2 delta);

  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw;
  game::PlayerContainer* container = nullptr;
  game::JoystickControl* stick = nullptr;
  FakeEnemyContainer* enemies = nullptr;
  RecordingControlPanel* panel = nullptr;
  FakeSkills* skills = nullptr;
  FakeStage* stage = nullptr;
  engine::Vec2 lastTouch_{0};
};

}  // namespace actor_test
