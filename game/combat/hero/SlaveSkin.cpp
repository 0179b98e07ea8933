/*
 * Translates a skin number into an index into one of two configured material lists and puts that
 * material on a single renderer. The first activation feeds in the saved number. The bounds check
 * sits in the static ApplyMaterial, which the hero's own skin component also calls, so both handle
 * a bad number alike.
 */
#include "game/combat/hero/SlaveSkin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/MaterialAsset.h"
#include "game/combat/hero/SlimeSkin.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"

namespace game {

static const bool kSlaveSkinReg = engine::RegisterComponent<SlaveSkin>("SlaveSkin");

void SlaveSkin::Fields(engine::FieldList<SlaveSkin>& f) { f.Field("renderer", &SlaveSkin::renderer); }

void SlaveSkin::ApplyMaterial(engine::Renderer* target, const std::vector<std::string>& list, int index,
                              std::string_view listName) {
  if (!target) return;
  // Skin number 0 arrives here as -1, so the sign is tested before the cast to an unsigned index.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Error("{} has no entry {} ({} entries): the skin keeps its material", listName, index, list.size());
    return;
  }
  engine::MaterialAsset::Apply(*target, list[static_cast<size_t>(index)]);
}

void SlaveSkin::ChangeSkin(int skinNo) {
  const GameConfig& config = GameConfig::Instance();
  // Number 101 gives 101 - 100 - 1 = entry 0 of the special list, while 100 still gives entry 99
  // of the ordinary one.
  if (skinNo > SlimeSkin::kOrdinarySkins)
    ApplyMaterial(renderer.Get(), config.vipSlaveSkinMats, skinNo - SlimeSkin::kOrdinarySkins - 1, "vipSlaveSkinMats");
  else
    ApplyMaterial(renderer.Get(), config.slaveSkinMats, skinNo - 1, "slaveSkinMats");
}

void SlaveSkin::TestSkin() { ChangeSkin(world().random().Range(1, 12)); }

void SlaveSkin::OnEnable() {
  if (applied_) return;
  applied_ = true;
  ChangeSkin(GameData::Instance().GetSlimeSkinNo());
}

}  // namespace game
