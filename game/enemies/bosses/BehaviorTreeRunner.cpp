/*
 * Plays a JSON list of steps as one coroutine, started by enabling the component and stopped by
 * disabling it. Run loads the tree, performs the steps one after another, yielding to the engine
 * during waits and pulls, then disables the runner and calls the listeners. A run that is cut off
 * by disabling does not report an end.
 */
#include "game/enemies/bosses/BehaviorTreeRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/actor/PlayerContainer.h"

#include <nlohmann/json.hpp>

namespace game {

static const bool kBehaviorTreeRunnerReg = engine::RegisterComponent<BehaviorTreeRunner>("BehaviorTreeRunner");

void BehaviorTreeRunner::OnEnable() {
  // A runner waits, switched on or not, until it is given a tree.
  if (ExternalBehavior.empty()) return;
  running_ = StartSequence(Run());
}

void BehaviorTreeRunner::OnDisable() { StopSequence(running_); }

engine::Co BehaviorTreeRunner::Run() {
  // Held for the whole run: the cache may drop trees nothing else holds.
  std::shared_ptr<const nlohmann::json> tree = world().resources().LoadJson(ExternalBehavior);
  // An unusable tree is logged and falls through to the common ending below, so a listener waiting
  // for OnBehaviorEnd is still called.
  if (!tree || !tree->is_array()) {
    engine::Log::Error("{}: no behaviour tree at '{}'", object().name(), ExternalBehavior);
  } else {
    for (const nlohmann::json& step : *tree) {
      const std::string kind = step.value("step", "");
      if (kind == "Wait") {
        co_await engine::Wait::Seconds(step.value("seconds", 0.0));
      } else if (kind == "Effect") {
        engine::SceneObject* child = object().FindChild(step.value("target", ""));
        engine::ParticleSystem* effect = child ? child->GetComponent<engine::ParticleSystem>() : nullptr;
        // A target that is missing or has no particle system skips this step only; the next one
        // follows in the same frame.
        if (!effect) continue;
        if (step.value("play", true)) effect->Play();
        else effect->Stop();
      } else if (kind == "Pull") {
        const float seconds = step.value("seconds", 0.0f), radius = step.value("radius", 0.0f), speed = step.value("speed", 0.0f);
        // The first pull happens at once and t grows after each frame's wait; 0 seconds pulls not
        // at all.
        for (float t = 0; t < seconds; t += world().time().deltaTime()) {
          PlayerContainer* pc = PlayerContainer::Instance();
          if (engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr) {
            const engine::Vec3 me = transform().position(), at = body->position();
            // Taking the body's own height makes both the radius test and the pull horizontal. At
            // speed 5 and a frame of 0.02 s the body moves at most 0.1 m, and it does not
            // overshoot the runner.
            const engine::Vec3 flat(me.x, at.y, me.z);
            if (engine::math::Magnitude(flat - at) <= radius)
              body->SetPosition(engine::math::MoveTowards(at, flat, speed * world().time().deltaTime()));
          }
          co_await engine::Wait::Frame();
        }
      } else {
        engine::Log::Error("{}: unknown behaviour step '{}' in {}", object().name(), kind, ExternalBehavior);
      }
    }
  }
  // Disabled before the callback, so a listener can assign another tree and enable the runner
  // again; in the other order this line would switch that new run off.
  SetEnabled(false);
  OnBehaviorEnd.Invoke(this);
}

}  // namespace game
