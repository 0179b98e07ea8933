#include "game/combat/actor/HurtEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/config/GameConfig.h"

#include <algorithm>

namespace game {

static const bool kHurtEffectReg = engine::RegisterComponent<HurtEffect>("HurtEffect");

void HurtEffect::Fields(engine::FieldList<HurtEffect>& f) {
  f.Field("skinMesh", &HurtEffect::skinMesh).Field("extraMeshList", &HurtEffect::extraMeshList);
}

void HurtEffect::Awake() {
  emissionProperty = engine::MaterialValues{};
  if (engine::Renderer* skin = skinMesh.Get()) skin->material.emissionColor = emissionProperty.emissionColor;
  const GameConfig& config = GameConfig::Instance();
  leavingColor = config.leavingWarningTipColor;
  // Player bodies (the hero and every body it takes over) flash in the player's colours.
  const bool isPlayer = skinMesh && skinMesh->object().GetComponentInParent<PlayerBase>(true);
  hurtDurationTime = isPlayer ? config.playerHurtTime : config.enemyHurtTime;
  hurtColor = isPlayer ? config.playerHurtColor : config.enemyHurtColor;
  haveExtraMesh = !extraMeshList.empty();
}

void HurtEffect::OnEnable() { StopShow(); }

void HurtEffect::OnDisable() {
  // A disabled component runs no sequences; the handle just goes quiet.
  warningSeq_.Stop();
}

void HurtEffect::Apply(const engine::Color& c) {
  emissionProperty.emissionColor = c;
  if (engine::Renderer* skin = skinMesh.Get()) skin->material.emissionColor = c;
  if (!haveExtraMesh) return;
  for (auto& r : extraMeshList)
    if (engine::Renderer* m = r.Get()) m->material.emissionColor = c;
}

void HurtEffect::Hurt() {
  const bool live = object().activeInHierarchy() && isActiveAndEnabled();
  if (live && hurtDurationTime > 0 && hurtSeq_.IsRunning()) {
    // Hits come many times a second: a flash under way starts over, as a new one would,
    // instead of being stopped and made again.
    restartPass_ = world().scheduler().endOfFramePass();
    tempTime = 0;
    FlashStep();
    return;
  }
  StopShow();
  if (live) hurtSeq_ = StartSequence(CoHurt());
}

void HurtEffect::FlashStep() {
  Apply(hurtColor.Evaluate(tempTime / hurtDurationTime));
  tempTime += world().time().deltaTime();
}

engine::Co HurtEffect::CoHurt() {
  tempTime = 0;
  while (tempTime < hurtDurationTime) {
    FlashStep();
    // A restart inside this end-of-frame pass waits for the next one, like a new flash.
    do co_await engine::Wait::EndOfFrame();
    while (restartPass_ == world().scheduler().endOfFramePass());
  }
  Apply(hurtColor.Evaluate(1));
}

void HurtEffect::StopShow() {
  hurtSeq_.Stop();
  Apply(hurtColor.Evaluate(0));
}

void HurtEffect::LeaveWarning() {
  warningSeq_.Stop();
  if (isActiveAndEnabled()) warningSeq_ = StartSequence(CoWarning());
}

engine::Co HurtEffect::CoWarning() {
  tempTime = 0;
  float p = kFirstPulse;
  for (;;) {
    while (tempTime < p) {
      Apply(leavingColor.Evaluate(tempTime / p));
      tempTime += world().time().deltaTime();
      co_await engine::Wait::EndOfFrame();
    }
    tempTime -= p;
    p = std::max(p - kPulseStep, kShortestPulse);
    // Only a frame longer than two pulses leaves the loop.
    if (tempTime >= p) break;
  }
  co_await engine::Wait::Frame();
  Apply(leavingColor.Evaluate(1));
}

void HurtEffect::StopLevelWarning() {
  warningSeq_.Stop();
  Apply(hurtColor.Evaluate(0));
}

}  // namespace game
