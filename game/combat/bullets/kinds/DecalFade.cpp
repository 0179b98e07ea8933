/*
 * Registers the decal marker by name during static initialisation, nothing more.
 */
#include "game/combat/bullets/kinds/DecalFade.h"

#include "engine/core/FieldRegistry.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<DecalFade>("DecalFade");
}

}  // namespace game
