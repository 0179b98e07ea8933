/*
 * Plays the rocket's arrival as a chain of timed steps. Start takes the stick, the hero and the
 * home panel away and begins the drop; the "Land" and "AnimationFinish" messages then call Land
 * and AnimationFinish, and a delayed call ends the chain in Arrive, which gives back what Start
 * took. Instances and refs are fetched again at each step, so one that is gone is skipped and the
 * rest still runs.
 */
#include "game/stages/RocketFall.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/sound/Haptics.h"

namespace game {

static const bool kRocketFallReg = engine::RegisterComponent<RocketFall>("RocketFall");

void RocketFall::Fields(engine::FieldList<RocketFall>& f) {
  f.Field("cameraGo", &RocketFall::cameraGo).Field("impulseSource", &RocketFall::impulseSource).Field("bodyGo", &RocketFall::bodyGo);
}

void RocketFall::Awake() {
  RegisterMessage("Land", [this](const engine::MessageArg&) { Land(); });
  RegisterMessage("AnimationFinish", [this](const engine::MessageArg&) { AnimationFinish(); });
}

void RocketFall::Start() {
  if (JoystickControl* js = JoystickControl::Instance()) js->DisableDrag();
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr) hero->HideScale(false);
  // The rocket drops in from above and touches down as the animation lands.
  if (engine::SceneObject* body = bodyGo.Get()) {
    engine::Transform& t = body->transform();
    t.SetLocalPosition(engine::Vec3(0, 14, 0));
    // InQuad covers the square of the time share: at 0.45 s the body has dropped a quarter of its
    // 14 units, to y 10.5, and most of the fall comes late.
    engine::Tween::LocalMove(&t, engine::Vec3(0), 0.9f).SetEase(engine::Ease::InQuad);
  }
  // Kept in homeGo because Arrive has to switch the same panel on again; when the path finds
  // nothing, both steps are skipped.
  if (engine::SceneObject* home = world().Find(kHomePanelPath)) {
    homeGo = home;
    home->SetActive(false);
  }
}

void RocketFall::Land() {
  if (engine::ImpulseSource* shake = impulseSource.Get()) shake->GenerateImpulse();
  Haptics::Haptic(HapticTypes::HeavyImpact);
}

void RocketFall::AnimationFinish() {
  // A repeated message must not queue a second Arrive, which would load the companion slimes
  // again.
  if (finished_) return;
  finished_ = true;
  if (engine::SceneObject* cam = cameraGo.Get()) cam->SetActive(false);
  // The lambda holds a ref, not a bare this, so a rocket destroyed during the half second is
  // noticed and Arrive is not called on it.
  engine::Tween::DelayedCall(0.5f, [self = engine::Ref<RocketFall>(this)] {
    if (RocketFall* r = self.Get()) r->Arrive();
  }).SetTarget(this);
}

void RocketFall::Arrive() {
  if (engine::SceneObject* home = homeGo.Get()) home->SetActive(true);
  if (JoystickControl* js = JoystickControl::Instance()) js->EnableDrag();
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
  if (hero) hero->ShowScale(true);
  if (SonSlimeContainer* sons = SonSlimeContainer::Instance()) {
    sons->LoadSonSlimes();
    sons->LoadDefaultSlimeWeapons();
    // Without a hero there is no position to gather at: the slimes are still loaded, but their
    // group is not moved.
    if (PlayerFollowGroup* group = sons->FollowGroup.Get(); group && hero) {
      group->SetPos(hero->transform().position());
      group->UpdatePositionAlways();
    }
  }
  if (engine::SceneObject* body = bodyGo.Get()) body->SetActive(false);
}

}  // namespace game
