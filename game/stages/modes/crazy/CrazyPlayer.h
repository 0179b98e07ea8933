#pragma once
// The Crazy scene's player-side helper: hands the player new bodies of a given role (ally
// cards, developer key R) and, in developer builds, reads the keys that arm a companion (T)
// and throw a weapon box (Y). An ally taken while the hero is still swallowing the last one
// waits until that body is steered, then takes its place, so no enemy is left half-taken.
//
//   CrazyPlayer::Instance()->TakeAlly(RoleType::Soldier);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/types/GameConstant.h"

#include <deque>
#include <string_view>

namespace game {

class EnemyBase;

class CrazyPlayer : public engine::Component {
 public:
  static constexpr std::string_view kAllyPrefix = "Prefabs/AllItem/Enemy/Enemy_";
  static constexpr int kAllyLevel = 20;

  bool developerKeys = PlayerContainer::kDeveloperBuild;

  // The scene's helper, or none.
  static CrazyPlayer* Instance();
  // Creates a body of `role` at the steered body, under the active enemy container, and
  // gives it to the player; false (logged, nothing made) without a template, a steered body
  // or an active container.
  bool TakeAlly(RoleType role);
  // Allies made but not yet handed over.
  size_t PendingAllies() const { return pending_.size(); }

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<CrazyPlayer>& f);

 private:
  void DeveloperKeys();
  // Hands the oldest pending ally over once the player steers a body that can pass it on.
  void HandOver();
  std::deque<engine::Ref<EnemyBase>> pending_;
};

}  // namespace game
