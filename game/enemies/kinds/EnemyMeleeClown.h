#pragma once
// A melee fighter that fights exactly as the melee soldier does (its own role and body).
#include "game/enemies/kinds/EnemyMeleeSoldier.h"

namespace game {

class EnemyMeleeClown : public EnemyMeleeSoldier {};

}  // namespace game
