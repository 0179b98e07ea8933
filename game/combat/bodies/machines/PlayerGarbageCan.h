#pragma once
// The garbage can's body: the vending machine's, under its own name.
#include "game/combat/bodies/machines/VendMachinePlayer.h"

namespace game {

class PlayerGarbageCan : public VendMachinePlayer {};

}  // namespace game
