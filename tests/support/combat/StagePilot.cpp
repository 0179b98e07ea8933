/*
 * Plays a stage by making one decision per Step() and turning it into stick or button input.
 * Step() first idles while input is blocked or a wait is running, then considers leaving the body,
 * then asks ChooseGoal() for a target and steers there. PlayUntil() repeats this until a condition
 * holds. `holding_` tracks whether the finger is down and `waitUntil_` keeps the pilot passive
 * while a swallow or quit plays out.
 */
#include "tests/support/combat/StagePilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/base/HostageSlime.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/RestTrigger.h"
#include "game/stages/finish/CageTrigger.h"
#include "game/stages/finish/ChestTrigger.h"
#include "game/stages/finish/DoorTrigger.h"
#include "game/stages/loot/LootKey.h"
#include "game/stages/loot/LootRes.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "tests/support/combat/StickDriver.h"
#include "tests/support/UiDriver.h"

#include <limits>

namespace testing_support {

namespace {

constexpr float kStickPixels = 80;
constexpr const char* kQuitButton = "Common/UIRoot/CanvasUI/StageHud/ControlPanel/QuitButton";

// Distance on the ground plane; height is ignored.
float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

StagePilot::StagePilot(TestWorld& world) : world_(world) {}
// Defined here, where StickDriver is a complete type, as the unique_ptr member needs for deletion.
StagePilot::~StagePilot() = default;

void StagePilot::SetGoal(const std::string& g) {
  // Logs changes of goal, not frames: door, door, loot, door gives "door; loot; door; ".
  if (g == goal) return;
  goal = g;
  log += g + "; ";
}

// The checks run in priority order and the first match wins: exit door, loose loot, way home,
// chest or cage when the key is held, enemies, key, captive slime, and last the road ahead.
// `fight` is set just for an enemy target.
engine::Vec3 StagePilot::ChooseGoal(bool& fight) {
  fight = false;
  engine::World& w = world_.world();
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  for (game::DoorTrigger* door : w.FindObjectsOfType<game::DoorTrigger>()) {
    SetGoal("door");
    return door->transform().position();
  }
  // The tutorial's way home: a ring to stand in, once the reward lying about is picked up.
  for (game::LootRes* res : w.FindObjectsOfType<game::LootRes>())
    if (!res->IsRemoved() && !res->isCollecting && !res->isThrowing) {
      SetGoal("loot");
      return res->transform().position();
    }
  for (game::RestHomeTip* home : w.FindObjectsOfType<game::RestHomeTip>()) {
    SetGoal("home");
    return home->transform().position();
  }
  if (pc && pc->HaveKey) {
    for (game::ChestTrigger* chest : w.FindObjectsOfType<game::ChestTrigger>())
      if (!chest->isTriggered) {
        SetGoal("chest");
        return chest->transform().position();
      }
    for (game::CageTrigger* cage : w.FindObjectsOfType<game::CageTrigger>())
      if (!cage->isTriggered) {
        SetGoal("cage");
        return cage->transform().position();
      }
  }
  game::EnemyContainer* c = game::EnemyContainer::Instance();
  engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr;
  // A cleared or inactive container is skipped, so its enemies do not hold up the key and the
  // road.
  if (c && c->IsActive() && !c->IsClear() && body) {
    const bool onFoot = !pc->SlavePlayer;
    float best = std::numeric_limits<float>::max();
    game::EnemyBase* target = nullptr;
    for (const auto& ref : c->aliveEnemyList) {
      game::EnemyBase* e = ref.Get();
      if (!e || e->IsDead() || e->IsControlled()) continue;
      // On foot only an ordinary enemy can be swallowed; in a body, the boss first.
      const bool boss = e->IsBoss() || e->IsBossKind();
      float d = Flat(e->transform().position(), body->position());
      if (onFoot && boss) continue;
      // The bonus outweighs ordinary distances: a boss 30 away scores -970 and beats an escort at
      // 2.
      if (!onFoot && boss) d -= 1000;
      if (d < best) best = d, target = e;
    }
    if (target) {
      fight = true;
      SetGoal(onFoot ? "swallow" : "fight");
      return target->transform().position();
    }
  }
  // A key lying in the open waits until the part's fight is over.
  for (game::LootKey* key : w.FindObjectsOfType<game::LootKey>())
    if (!key->isLoot) {
      SetGoal("key");
      return key->transform().position();
    }
  // A captive slime close ahead or beside the road is freed on the way, as a player would.
  if (body && pc)
    for (game::HostageSlime* slime : w.FindObjectsOfType<game::HostageSlime>()) {
      const engine::Vec3 p = slime->transform().position();
      // The window reaches from 3 behind to 12 ahead: with the body at z = 20, slimes from 17 to
      // 32 count.
      if (slime->IsFollow || p.z < body->position().z - 3 || p.z > body->position().z + 12) continue;
      SetGoal("slime");
      return p;
    }
  SetGoal("forward");
  const engine::Vec3 at = body ? body->position() : engine::Vec3(0);
  // Aims at x = 0, so a body at x = 3, z = 20 heads for (0, 28) and drifts back to the middle of
  // the road.
  return {0, 0, at.z + 8};
}

void StagePilot::SteerTo(const engine::Vec3& from, const engine::Vec3& to) {
  engine::Vec2 d(to.x - from.x, to.z - from.z);
  const float len = glm::length(d);
  // Already at the target: there is no direction, and dividing by the length would break down.
  if (len < 1e-3f) return LetGo();
  // Any distance gives the same drag length: an offset of (3, 4) has length 5 and becomes (48, 64)
  // pixels.
  d = d / len * kStickPixels;
  // The first call costs two frames, one for the press and one for the move; later calls cost one.
  if (!holding_) {
    stick_->Press(stick_->Center());
    holding_ = true;
  }
  stick_->Move(stick_->Center() + d);
}

void StagePilot::LetGo() {
  // Steps a frame even with no finger down, so a caller can count on time moving on. The driver's
  // LetGo() below steps its own.
  if (!holding_) {
    world_.Step();
    return;
  }
  stick_->LetGo();
  holding_ = false;
}

void StagePilot::Step() {
  engine::World& w = world_.world();
  game::JoystickControl* js = game::JoystickControl::Instance();
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  const game::GameState state = game::GameManager::mGameState();
  // With no usable stick, a finished stage or a wait under way, the finger is lifted and the frame
  // simply passes.
  if (!js || !pc || !js->enableDrag || state == game::GameState::Success || state == game::GameState::Fail ||
      w.time().time() < waitUntil_) {
    if (holding_) LetGo();
    else world_.Step();
    return;
  }
  // A driver keeps a reference to its stick, so a new JoystickControl needs a new driver, and the
  // old press no longer counts.
  if (!stick_ || stickFor_ != js) {
    stick_ = std::make_unique<StickDriver>(world_, *js);
    stickFor_ = js;
    holding_ = false;
  }
  engine::Transform* body = pc->ControlledPlayerTrans();
  if (!body) return world_.Step();

  // In a body while the part still counts kills: leave it, each swallow is a kill. Before a
  // boss keep the last body to fight it in.
  game::EnemyContainer* c = game::EnemyContainer::Instance();
  // With a live boss, the body is given up just while two or more ordinary enemies remain outside
  // it. With one left, the pilot keeps the body.
  const bool bossPart = c && c->mBossEnemy && !c->mBossEnemy->IsDead();
  int escorts = 0;
  if (c)
    for (const auto& ref : c->aliveEnemyList)
      if (game::EnemyBase* e = ref.Get(); e && !e->IsDead() && !e->IsControlled() && !e->IsBoss() && !e->IsBossKind()) ++escorts;
  // Only while the quit button shows: a lesson may keep the body to fight in.
  const bool canQuit = w.Find(kQuitButton) != nullptr;
  if (pc->SlavePlayer && c && c->IsActive() && canQuit && (!bossPart || escorts >= 2)) {
    if (holding_) LetGo();
    UiDriver(world_).Click(kQuitButton, 1);
    // Gives the exit a second of game time before the next decision.
    waitUntil_ = w.time().time() + 1.0;
    return;
  }

  bool fight = false;
  const engine::Vec3 to = ChooseGoal(fight);
  auto* hero = dynamic_cast<game::GloobPlayer*>(pc->MasterPlayer.Get());
  if (fight && !pc->SlavePlayer && holding_ && hero && hero->mCurrentSwallowTarget) {
    // The hero has picked its prey: let go and it jumps.
    LetGo();
    // Covers the jump and swallow, so that the pilot does not press the stick again midway.
    waitUntil_ = w.time().time() + 1.4;
    return;
  }
  // A body closes in (melee bodies reach little) and lets its weapon work.
  if (fight && pc->SlavePlayer && Flat(to, body->position()) < 1.5f) return LetGo();
  // Reached when no quit, jump or close-range stop took this step.
  SteerTo(body->position(), to);
}

std::string StagePilot::Describe() const {
  std::string out = log;
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  if (engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr) {
    const engine::Vec3 p = body->position();
    out += "body at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")" + (pc->SlavePlayer ? " in a body" : " on foot");
    out += pc->HaveKey ? ", with the key" : "";
    if (game::PlayerBase* hero = pc->MasterPlayer.Get()) out += ", hero hp " + std::to_string(hero->CurrentHp());
    if (game::PlayerBase* slave = pc->SlavePlayer.Get()) out += ", body hp " + std::to_string(slave->CurrentHp());
  }
  if (game::EnemyContainer* c = game::EnemyContainer::Instance()) {
    // Kills are shown against the quota, and the alive count is the raw list size, including
    // entries that ChooseGoal() would skip.
    out += "; container of " + c->object().name() + (c->IsActive() ? " active" : "") + (c->IsClear() ? " clear" : "") + ", kills " +
           std::to_string(c->KillEnemyCount()) + "/" + std::to_string(c->needKillEnemyCount) + ", alive " +
           std::to_string(c->aliveEnemyList.size());
    if (game::EnemyBase* boss = c->mBossEnemy.Get()) {
      const engine::Vec3 b = boss->transform().position();
      out += ", boss hp " + std::to_string(boss->CurrentHp()) + "/" + std::to_string(boss->MaxHp()) + " at (" + std::to_string(b.x) + ", " +
             std::to_string(b.z) + ")";
    }
  }
  out += "; state " + std::to_string(static_cast<int>(game::GameManager::mGameState()));
  return out;
}

bool StagePilot::PlayUntil(const std::function<bool()>& done, double maxSeconds) {
  // The deadline is in game time, so frames that do not advance the clock do not use it up.
  const double end = world_.world().time().time() + maxSeconds;
  while (world_.world().time().time() < end) {
    if (done()) return true;
    Step();
  }
  // Checked once more, as the last step may have met the condition while passing the deadline.
  return done();
}

}  // namespace testing_support
