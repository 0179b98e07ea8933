/*
 * Shows the doors of finished stages and plays one door's flight as a single tween sequence.
 * InitBrokenDoor sets the resting state from the save data and holds back the door named by
 * LastFirstFinishStage; StoneFly clears that mark, takes control from the player and animates the
 * door back to where it stood. flying_ admits one flight at a time and is released just before the
 * caller's callback runs.
 */
#include "game/base/BrokenDoorControl.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/base/MainBaseControl.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/StageControl.h"

#include <algorithm>

namespace game {

static const bool kBrokenDoorControlReg = engine::RegisterComponent<BrokenDoorControl>("BrokenDoorControl");

void BrokenDoorControl::Awake() {
  RegisterMessage("TestFly", [this](const engine::MessageArg&) { TestFly(); });
}

void BrokenDoorControl::Start() { InitBrokenDoor(); }

// Stages count from 1 and the list from 0, so stage 3 is entry 2. Returns nullptr outside the list
// or when the reference is empty.
engine::SceneObject* BrokenDoorControl::DoorOf(int stageNo) const {
  if (stageNo < 1 || stageNo > static_cast<int>(brokenDoors.size())) return nullptr;
  return brokenDoors[stageNo - 1].Get();
}

void BrokenDoorControl::InitBrokenDoor() {
  finishStages = GameData::Instance().GetFinishStage();
  LastFirstFinishStage = StageControl::LastFirstFinishStage;
  // Everything is hidden first, so doors of unfinished stages stay off. With stages 1 and 2
  // finished and 2 as the new one, door 1 alone is shown.
  for (const auto& d : brokenDoors)
    if (engine::SceneObject* door = d.Get()) door->SetActive(false);
  // The door of a stage just finished for the first time waits for its repair flight.
  for (int stage : finishStages)
    if (stage != LastFirstFinishStage)
      if (engine::SceneObject* door = DoorOf(stage)) door->SetActive(true);
}

void BrokenDoorControl::StoneFly(std::function<void()> callback, int stageNo) {
  // Cleared before the early return too, so a later InitBrokenDoor shows this door normally even
  // when no flight was played. -1 matches no stage.
  StageControl::LastFirstFinishStage = -1;
  LastFirstFinishStage = -1;
  engine::SceneObject* door = DoorOf(stageNo);
  // The callback still runs, at once, so a caller waiting on it is not left hanging. Returning
  // before DisablePlayerControl matters, as no sequence would follow to give control back.
  if (!door || flying_) {
    if (!door) engine::Log::Warn("BrokenDoorControl: no door for stage {}", stageNo);
    if (callback) callback();
    return;
  }
  flying_ = true;
  MainBaseControl* control = mainBaseControl.Get();
  if (control) control->DisablePlayerControl();

  engine::Transform* gate = nullptr;
  // DoorOf has already ruled out stage numbers below 1, so the upper bound is enough here.
  if (control && stageNo <= static_cast<int>(control->stageTriggers.size()))
    gate = control->stageTriggers[stageNo - 1].Get();
  if (gate) {
    if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kFirework, gate)) {
      // Held as a Ref because the effect may be gone by the time the delayed call runs.
      engine::Ref<engine::SceneObject> fxRef(fx);
      engine::Tween::DelayedCall(kFireworkSeconds, [fxRef] {
        if (engine::SceneObject* f = fxRef.Get())
          for (engine::ParticleSystem* ps : f->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
      }).SetTarget(fx);
    }
  }

  engine::Transform& t = door->transform();
  if (engine::SceneObject* camGo = virtualCamera.Get()) {
    if (auto* cam = camGo->GetComponent<engine::VirtualCamera>()) {
      cam->follow = &t;
      cam->lookAt = &t;
    }
    camGo->SetActive(true);
  }
  engine::Ref<engine::SceneObject> trail(QuindleUtils::InstantiatePrefab(kTrail, &t));

  // The resting place and angles must be read before the door is moved; the sequence ends on them.
  const engine::Vec3 home = t.position();
  const engine::Vec3 angles = t.eulerAngles();
  // Without a gate the flight starts above the door's own place.
  const engine::Vec3 above = (gate ? gate->position() : home) + engine::Vec3(0, kFlyHeight, 0);
  t.SetPosition(above);
  door->SetActive(false);

  engine::Ref<engine::SceneObject> self(&object());
  engine::Ref<engine::SceneObject> doorRef(door);
  engine::Tween seq = engine::Tween::NewSequence();
  // The door grows to scale 2 and spins during the first second while hidden, so it appears at 1 s
  // already large. From 1 to 2 s it moves to height 20, returns to scale 1 and turns back to its
  // resting angles; from 2 to 3 s it jumps home.
  seq.InsertCallback(1, [doorRef] {
    if (engine::SceneObject* d = doorRef.Get()) d->SetActive(true);
  });
  seq.Insert(1, engine::Tween::MoveY(&t, 20, 1).SetEase(engine::Ease::InSine));
  seq.Insert(0, engine::Tween::Scale(&t, 2.f, 0.8f));
  seq.Insert(0, engine::Tween::RotateAdd(&t, engine::Vec3(1800), 1));
  seq.Insert(1, engine::Tween::Scale(&t, 1.f, 1));
  seq.Insert(1, engine::Tween::Rotate(&t, angles, 1));
  seq.Insert(2, engine::Tween::Jump(&t, home, 10, 1, 1).SetEase(engine::Ease::OutQuad));
  // The door has landed: the camera and trail go and the player can move again, half a second
  // before the callback.
  seq.InsertCallback(3, [this, trail] {
    if (engine::SceneObject* camGo = virtualCamera.Get()) camGo->SetActive(false);
    if (MainBaseControl* c = mainBaseControl.Get()) c->EnablePlayerControl();
    if (engine::SceneObject* tr = trail.Get()) world().Destroy(tr);
  });
  seq.InsertCallback(3.5f, [this, callback = std::move(callback)] {
    // Released before the callback, so that a callback starting another flight is not turned away.
    flying_ = false;
    if (callback) callback();
  });
  seq.SetTarget(&object());
}

}  // namespace game
