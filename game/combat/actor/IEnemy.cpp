/*
 * Reaches the actor by a cast across to the sibling base, so an object without an ActorBase yields
 * null.
 */
#include "game/combat/actor/IEnemy.h"

#include "game/combat/actor/ActorBase.h"

namespace game {

ActorBase* IEnemy::AsActor() { return dynamic_cast<ActorBase*>(this); }
const ActorBase* IEnemy::AsActor() const { return dynamic_cast<const ActorBase*>(this); }
engine::Transform* IEnemy::Trans() const {
  const ActorBase* a = AsActor();
  return a ? &a->transform() : nullptr;
}

}  // namespace game
