/*
 * Builds the relay's message handlers from one table of names and member functions. Awake
 * registers a handler for each row and OperationNames lists the same rows, so a name added to the
 * table reaches both.
 */
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

#include "engine/core/FieldRegistry.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<MeleeAttackAnimationEvent>("MeleeAttackAnimationEvent");

using Op = void (MeleeAttackAnimationEvent::*)();
struct Entry {
  std::string_view name;
  Op op;
};
// A new operation needs a row here, or Awake registers no handler for its clip event. The handlers
// keep pointers to these rows, which static storage keeps valid for the whole run.
constexpr Entry kOps[] = {
    {"AttackStartEvent", &MeleeAttackAnimationEvent::AttackStartEvent},
    {"AttackEndEvent", &MeleeAttackAnimationEvent::AttackEndEvent},
    {"AttackFinishEvent", &MeleeAttackAnimationEvent::AttackFinishEvent},
    {"AttackSecondEvent", &MeleeAttackAnimationEvent::AttackSecondEvent},
    {"JumpAttackEvent", &MeleeAttackAnimationEvent::JumpAttackEvent},
    {"ThrowShowEvent", &MeleeAttackAnimationEvent::ThrowShowEvent},
    {"ThrowEvent", &MeleeAttackAnimationEvent::ThrowEvent},
    {"ShootLeft", &MeleeAttackAnimationEvent::ShootLeft},
    {"ShootRight", &MeleeAttackAnimationEvent::ShootRight},
};
}  // namespace

void MeleeAttackAnimationEvent::Awake() {
  // Two pointers fit in the handler's own room: an animation event calls it without a copy to the heap.
  for (const Entry& e : kOps)
    RegisterMessage(std::string(e.name), [this, entry = &e](const engine::MessageArg&) { (this->*entry->op)(); });
}

const std::vector<std::string_view>& MeleeAttackAnimationEvent::OperationNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const Entry& e : kOps) v.push_back(e.name);
    return v;
  }();
  return names;
}

}  // namespace game
