/*
 * Gives companions their places around the player by writing followPos into each slime. A slime's
 * index in followSlimes is also its point index, and FollowRotation decides which of the two point
 * lists it reads. SetPos moves the group and marks it dirty, and Update then copies the point
 * positions out.
 */
#include "game/combat/companions/PlayerFollowGroup.h"

#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/combat/skills/SkillControl.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"

#include "engine/tween/Tween.h"

namespace game {

static const bool kPlayerFollowGroupReg = engine::RegisterComponent<PlayerFollowGroup>("PlayerFollowGroup");

void PlayerFollowGroup::Fields(engine::FieldList<PlayerFollowGroup>& f) {
  f.Field("followPoints", &PlayerFollowGroup::followPoints).Field("followRotatePoints", &PlayerFollowGroup::followRotatePoints);
}

void PlayerFollowGroup::SetPos(const engine::Vec3& pos) {
  if (pos == oldPos) return;
  transform().SetPosition(pos);
  oldPos = pos;
  IsPosDirty = true;
}

void PlayerFollowGroup::AddWeaponSlime(SonSlime* slime) { followSlimes.emplace_back(slime); }

void PlayerFollowGroup::UpdatePosition() {
  for (size_t i = 0; i < followSlimes.size(); ++i) {
    SonSlime* s = followSlimes[i].Get();
    // A slime that is gone keeps its entry, so the ones after it do not slide onto another point.
    if (!s || s->FollowRotation || i >= followPoints.size()) continue;
    if (engine::Transform* p = followPoints[i].Get()) s->followPos = p->position();
  }
}

void PlayerFollowGroup::UpdatePositionAlways() {
  for (size_t i = 0; i < followSlimes.size(); ++i) {
    SonSlime* s = followSlimes[i].Get();
    // The reverse test of UpdatePosition, so one slime never gets both kinds of point in a frame.
    if (!s || !s->FollowRotation || i >= followRotatePoints.size()) continue;
    if (engine::Transform* p = followRotatePoints[i].Get()) s->followPos = p->position();
  }
}

void PlayerFollowGroup::Update() {
  if (IsPosDirty) UpdatePosition();
  UpdatePositionAlways();
}

void PlayerFollowGroup::HideWeaponSlime() {
  // Only the scale goes to 0; the slimes stay in the list.
  for (auto& ref : followSlimes)
    if (SonSlime* s = ref.Get()) engine::Tween::Scale(&s->transform(), 0, 0.5f);
}

void PlayerFollowGroup::LoadDefaultSlimeWeapons() {
  SonSlimeContainer* container = SonSlimeContainer::Instance();
  SkillControl* skills = SkillControl::Instance();
  if (!container || !skills) return;
  const int slots = skills->GetSlotNumber();
  // The smaller count wins: 3 open slots with 2 slimes arms slots 0 and 1.
  for (int i = 0; i < slots && i < static_cast<int>(followSlimes.size()); ++i) {
    SonSlime* s = followSlimes[static_cast<size_t>(i)].Get();
    if (!s) continue;
    const LootObject kind = SmallWeaponSO::Instance().GetRandomLoot();
    s->GetDefaultSmallWeapon(kind, 2);
    // The bar is told separately, as equipping the slime does not update it.
    if (GoolerSlotControl* bar = container->GoolerSlotControl.Get()) bar->AddWeapon(i, kind, 2);
  }
}

}  // namespace game
