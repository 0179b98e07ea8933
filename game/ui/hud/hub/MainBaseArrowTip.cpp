/*
 * Points a guide arrow from the followed transform at one chosen goal and puts a marker on that
 * goal. Start, the progress events and the delayed unlock call all go through ShowTip, which asks
 * ChooseTarget for a goal, stores it in targetTrans and sets isShow. While isShow holds,
 * LateUpdate has Place redo position, turn and scale. ShowTip does nothing while a tip is up, so
 * aiming anew takes HideTip first.
 */
#include "game/ui/hud/hub/MainBaseArrowTip.h"

#include "engine/tween/Tween.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/hud/hub/ArrowTipTarget.h"

#include <algorithm>

namespace game {

static const bool kMainBaseArrowTipReg = engine::RegisterComponent<MainBaseArrowTip>("MainBaseArrowTip");

void MainBaseArrowTip::Fields(engine::FieldList<MainBaseArrowTip>& f) {
  f.Field("followTrans", &MainBaseArrowTip::followTrans)
      .Field("minDistance", &MainBaseArrowTip::minDistance)
      .Field("maxDistance", &MainBaseArrowTip::maxDistance)
      .Field("rootGo", &MainBaseArrowTip::rootGo)
      .Field("rootArrowGo", &MainBaseArrowTip::rootArrowGo)
      .Field("rotateLayer", &MainBaseArrowTip::rotateLayer)
      .Field("scaleLayer", &MainBaseArrowTip::scaleLayer)
      .Field("MainStageBuilding", &MainBaseArrowTip::MainStageBuilding)
      .Field("MainBaseBuildings", &MainBaseArrowTip::MainBaseBuildings);
}

void MainBaseArrowTip::OnEnable() {
  EventManager::StartListening(EventNames::EVENT_FINISH_GAMEPROCESS, Callback<std::string>(this, &MainBaseArrowTip::OnGameProcessFinish));
  EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &MainBaseArrowTip::OnResUpdate));
  EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &MainBaseArrowTip::OnGameTypeUnlockEvent));
}

void MainBaseArrowTip::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_FINISH_GAMEPROCESS, Callback<std::string>(this, &MainBaseArrowTip::OnGameProcessFinish));
  EventManager::StopListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &MainBaseArrowTip::OnResUpdate));
  EventManager::StopListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &MainBaseArrowTip::OnGameTypeUnlockEvent));
}

// Both objects are switched off first, so they stay hidden when ShowTip finds no goal.
void MainBaseArrowTip::Start() {
  if (engine::SceneObject* r = rootGo.Get()) r->SetActive(false);
  if (engine::SceneObject* m = rootArrowGo.Get()) m->SetActive(false);
  ShowTip();
}

void MainBaseArrowTip::OnGameProcessFinish(std::string key) {
  if (key == "Process_FinishLevelUpSlime" || key == "Process_FinishLevelUpAlly" || key == "Process_FirstUpdateProp") {
    HideTip();
    ShowTip();
  }
}

void MainBaseArrowTip::OnGameTypeUnlockEvent(GameType) {
  HideTip();
  // Real time: the unlock may come while the game is paused.
  engine::Tween::DelayedCall(kReaimSeconds, [this] { ShowTip(); }, engine::TweenClock::Real).SetTarget(this);
}

// The gate is the goal when LearnMerge is finished and SecondStage is not. Otherwise the buildings
// are searched in list order, and the gate set by the FirstStage check stays as the fallback. With
// FirstStage finished, LearnMerge unfinished and no building asking, the result is nullptr and no
// tip shows.
engine::Transform* MainBaseArrowTip::ChooseTarget() const {
  const GameData& data = GameData::Instance();
  engine::Transform* gate = MainStageBuilding ? &MainStageBuilding->transform() : nullptr;
  engine::Transform* target = nullptr;
  if (!data.IsGameProcessFinish("Process_FinishFirstStage")) target = gate;
  if (!data.IsGameProcessFinish("Process_FinishLearnMerge") || data.IsGameProcessFinish("Process_FinishSecondStage")) {
    for (const auto& b : MainBaseBuildings) {
      engine::SceneObject* o = b.Get();
      // An empty slot or an object without the interface is skipped like a building that wants no
      // arrow.
      const IArrowTipTarget* building = o ? o->GetComponent<IArrowTipTarget>() : nullptr;
      if (!building || !building->NeedShowTip()) continue;
      engine::Transform* point = building->tipArrowPoint();
      target = point ? point : &o->transform();
      break;
    }
  } else {
    target = gate;
  }
  return target;
}

// isShow is set after a goal is found, so a call that finds none leaves the tip closed and a later
// call can try again.
void MainBaseArrowTip::ShowTip() {
  if (isShow) return;
  engine::Transform* target = ChooseTarget();
  if (!target) return;
  targetTrans = target;
  isShow = true;
  if (engine::SceneObject* r = rootGo.Get()) r->SetActive(true);
  if (engine::SceneObject* m = rootArrowGo.Get()) {
    m->transform().SetPosition(target->position());
    m->SetActive(true);
  }
  // Placed at once, so the arrow does not wait for the next LateUpdate to get its position and
  // scale.
  Place();
}

void MainBaseArrowTip::HideTip() {
  if (!isShow) return;
  targetTrans.Reset();
  isShow = false;
  if (engine::SceneObject* r = rootGo.Get()) r->SetActive(false);
  if (engine::SceneObject* m = rootArrowGo.Get()) m->SetActive(false);
}

void MainBaseArrowTip::LateUpdate() {
  if (isShow) Place();
}

void MainBaseArrowTip::Place() {
  engine::Transform* target = targetTrans.Get();
  if (!target) {
    // The goal went away (a building torn down): nothing to point at.
    HideTip();
    return;
  }
  // The arrow moves before the distance is taken below; otherwise the scale would use the previous
  // position.
  if (engine::Transform* f = followTrans.Get()) transform().SetPosition(f->position());
  const engine::Vec3 goal = target->position();
  if (engine::SceneObject* m = rootArrowGo.Get()) m->transform().SetPosition(goal);
  // The arrow aims at the goal's point on height 0, while the marker keeps the goal's real height.
  const engine::Vec3 ground(goal.x, 0, goal.z);
  if (engine::Transform* r = rotateLayer.Get()) r->LookAt(ground);
  if (engine::Transform* s = scaleLayer.Get()) {
    // With the default range 2 to 10, a distance of 6 gives t = 0.5 and scale 1; 10 or more gives
    // scale 2, and 2 or less gives 0. An empty or reversed range skips the remap and uses full
    // size.
    const float d = std::clamp(glm::distance(transform().position(), ground), minDistance, maxDistance);
    const float t = maxDistance > minDistance ? QuindleUtils::Remap(d, minDistance, maxDistance, 0, 1) : 1;
    s->SetLocalScale(engine::Vec3(2 * t));
  }
}

}  // namespace game
