#pragma once
// The companions' formation: it sits at the controlled body and carries one point per slot
// for the companions that follow their place, and one moving point per slot for those whose
// weapon turns with the player. Companions join it for the scene's life.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class SonSlime;

class PlayerFollowGroup : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> followPoints;
  std::vector<engine::Ref<engine::Transform>> followRotatePoints;
  std::vector<engine::Ref<SonSlime>> followSlimes;  // in registration order
  bool IsPosDirty = false;
  engine::Vec3 oldPos{0};

  void SetPos(const engine::Vec3& pos);
  void AddWeaponSlime(SonSlime* slime);
  void RemoveWeaponSlime(SonSlime*) {}
  // Companions without FollowRotation take fixed point i; a missing point keeps the last one.
  void UpdatePosition();
  // Companions with FollowRotation take moving point i.
  void UpdatePositionAlways();
  // Every companion shrinks away in 0.5 s.
  void HideWeaponSlime();
  // Developer aid: a random kind at level 2 in every slot.
  void LoadDefaultSlimeWeapons();

  void Update() override;

  static void Fields(engine::FieldList<PlayerFollowGroup>& f);
};

}  // namespace game
