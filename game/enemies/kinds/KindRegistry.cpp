// The kinds that add nothing but their role and body register here.
#include "engine/core/FieldRegistry.h"
#include "game/enemies/kinds/CarEnemy.h"
#include "game/enemies/kinds/ChomperEnemy.h"
#include "game/enemies/kinds/EnemyMeleeClown.h"
#include "game/enemies/kinds/EnemyMeleeVertical.h"
#include "game/enemies/kinds/GarbageCanEnemy.h"
#include "game/enemies/kinds/HydrantEnemy.h"
#include "game/enemies/kinds/IceCarEnemy.h"
#include "game/enemies/kinds/RaceEnemy.h"
#include "game/enemies/kinds/TruckEnemy.h"
#include "game/enemies/kinds/VendMachineEnemy.h"

namespace game {

// Each constant exists for its initialiser, which registers the type under the given name during
// static initialisation. These names are internal to the file, so if it is linked from a static
// library the object must be forced in, or the linker may drop it and its registrations.
static const bool kGarbageCanEnemyReg = engine::RegisterComponent<GarbageCanEnemy>("GarbageCanEnemy");
static const bool kHydrantEnemyReg = engine::RegisterComponent<HydrantEnemy>("HydrantEnemy");
static const bool kTruckEnemyReg = engine::RegisterComponent<TruckEnemy>("TruckEnemy");
static const bool kVendMachineEnemyReg = engine::RegisterComponent<VendMachineEnemy>("VendMachineEnemy");
static const bool kCarEnemyReg = engine::RegisterComponent<CarEnemy>("CarEnemy");
// Deriving from CarEnemy does not register this type; registration goes by the template argument,
// so each kind needs its own line.
static const bool kIceCarEnemyReg = engine::RegisterComponent<IceCarEnemy>("IceCarEnemy");
static const bool kChomperEnemyReg = engine::RegisterComponent<ChomperEnemy>("ChomperEnemy");
static const bool kRaceEnemyReg = engine::RegisterComponent<RaceEnemy>("RaceEnemy");
// The Fields template inherited from EnemyMeleeSoldier accepts a list for any T, so this kind
// needs none of its own.
static const bool kEnemyMeleeClownReg = engine::RegisterComponent<EnemyMeleeClown>("EnemyMeleeClown");
static const bool kEnemyMeleeVerticalReg = engine::RegisterComponent<EnemyMeleeVertical>("EnemyMeleeVertical");

}  // namespace game
