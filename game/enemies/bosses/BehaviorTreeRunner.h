#pragma once
// Runs an external behaviour tree asset while enabled and reports when the tree has run to
// its end. A tree is a JSON list of steps done in order ("BehaviorTrees/<Name>"):
//
//   [{"step": "Effect", "target": "SuckWind", "play": true},      // a particle child on/off
//    {"step": "Pull", "seconds": 2.5, "radius": 14, "speed": 5},  // draws the controlled body in
//    {"step": "Wait", "seconds": 0.3}]
//
//   runner->OnBehaviorEnd += {this, &Boss::SuckEnded};
//   runner->ExternalBehavior = "BehaviorTrees/SuckAction";
//   runner->SetEnabled(true);   // starts the tree; at its end the runner disables itself
//
// Waits and pulls run on scaled time. A missing or broken tree ends at once (logged); with no
// tree given the runner does nothing.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Sequence.h"
#include "game/framework/core/MulticastCallback.h"

#include <string>

namespace game {

class BehaviorTreeRunner : public engine::Component {
 public:
  std::string ExternalBehavior;  // resource path of the tree
  MulticastCallback<BehaviorTreeRunner*> OnBehaviorEnd;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(engine::FieldList<BehaviorTreeRunner>& f) { f.Field("ExternalBehavior", &BehaviorTreeRunner::ExternalBehavior); }

 private:
  engine::Co Run();
  engine::SequenceHandle running_;
};

}  // namespace game
