/*
 * Raises and lowers a barrier and turns a crossing into a change of the part's state. A crossed
 * start wall goes through LogicWallControl to LevelPart::ActiveLevelPart, a crossed end wall
 * straight to DisablePart. LevelPart in turn calls Hide on its walls, so the two classes call each
 * other in both directions.
 */
#include "game/stages/parts/LogicWall.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/stages/parts/WallLocker.h"

namespace game {

static const bool kLogicWallReg = engine::RegisterComponent<LogicWall>("LogicWall");

void LogicWall::Fields(engine::FieldList<LogicWall>& f) {
  f.Field("wallGo", &LogicWall::wallGo).Field("HideEvent", &LogicWall::HideEvent);
}

void LogicWall::Awake() {
  logicWallControl = GetComponentInParent<LogicWallControl>(true);
  levelPart = GetComponentInParent<LevelPart>(true);
  // The barrier stands one unit deep just behind the wall's line, so a body that has crossed
  // the trigger is never pushed back through it.
  if (engine::SceneObject* go = wallGo.Get())
    if (engine::SceneObject* wall = QuindleUtils::FindGameObject(go, "Wall"))
      if (auto* box = wall->GetComponent<engine::BoxCollider>()) {
        // Only the z axis changes. A box centred at z 0, whatever its old depth, ends up spanning
        // -1.5 to -0.5 in its own space.
        engine::Vec3 c = box->center();
        c.z -= 1;
        box->SetCenter(c);
        engine::Vec3 s = box->size();
        s.z = 1;
        box->SetSize(s);
      }
}

// A wall without a control counts as an end wall in Show.
bool LogicWall::IsStartWall() const {
  const LogicWallControl* control = logicWallControl.Get();
  return control && control->StartWall.Get() == this;
}

void LogicWall::Hide() {
  if (engine::SceneObject* go = wallGo.Get()) go->SetActive(false);
  // The bound calls run on every Hide, even when the barrier is already down, so they must bear
  // repeating.
  if (!HideEvent.empty()) engine::InvokeCalls(HideEvent);
}

// isByTrigger means the wall was crossed, not just placed. isPass is read only for an end wall
// that is placed, and tells that the body already stands beyond it.
void LogicWall::Show(bool isByTrigger, bool isPass) {
  engine::SceneObject* go = wallGo.Get();
  if (go) go->SetActive(true);
  if (IsStartWall()) {
    if (isByTrigger)
      if (LogicWallControl* control = logicWallControl.Get()) control->ActiveLevelPart();
    return;
  }
  // A lock sign that finished its unlock animation has switched itself off and is not found.
  WallLocker* locker = nullptr;
  if (go)
    for (WallLocker* l : go->GetComponentsInChildren<WallLocker>(false))
      if (l->object().activeSelf()) {
        locker = l;
        break;
      }
  if (isByTrigger) {
    if (locker) {
      locker->HideEnemyCount();
      EventManager::TriggerEvent(EventNames::EVENT_DOOR_PASS);
      if (LevelPart* part = levelPart.Get()) part->IsFinshDoorOpen = false;
    }
    // Does nothing if the part has already been cleared; otherwise this closes it and lowers the
    // end wall again.
    if (LevelPart* part = levelPart.Get()) part->DisablePart();
  } else if (locker) {
    if (isPass) locker->HideEnemyCount();
    else locker->ShowEnemyCount();
  }
}

}  // namespace game
