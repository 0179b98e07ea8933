#pragma once
// The hub's marker on an upgrade hall that says whether any upgrade there is affordable: the
// hero's slime on the hero's hall, any ally class on the ally hall. Hidden until the
// tutorial stage of its hall is finished.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class CheckCanUpdate : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  bool IsHeroHall = false;
  bool canBuy = false;

  void OnResChange();
  // What the marker shows for the hero's hall (true) or the ally hall (false).
  static bool ComputeCanBuy(bool heroHall);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<CheckCanUpdate>& f);
};

}  // namespace game
