/*
 * Runs one role icon through its lock, its delayed unlock and its click. Setup happens once,
 * either from Awake when the prefab names a role type or through a call to InitRoleTypeItem. A
 * level reached before setup or while the icon was disabled removes the lock silently through
 * UnlockIfReached. One reached while it is enabled plays "Unlock" after a short delay, and the
 * "UnlockEnd" message then takes the lock away.
 */
#include "game/ui/screens/slime/SlimeRoleTypeItem.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "engine/tween/Tween.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/RoleShowOnly.h"
#include "game/ui/screens/slime/SlimeUI.h"

namespace game {

static const bool kSlimeRoleTypeItemReg = engine::RegisterComponent<SlimeRoleTypeItem>("SlimeRoleTypeItem");

void SlimeRoleTypeItem::Fields(engine::FieldList<SlimeRoleTypeItem>& f) {
  f.Field("ItemImage", &SlimeRoleTypeItem::ItemImage)
      .Field("mLockGo", &SlimeRoleTypeItem::mLockGo)
      .Field("RoleType", &SlimeRoleTypeItem::RoleType)
      .Field("PropButton", &SlimeRoleTypeItem::PropButton)
      .Field("_unlockLevel", &SlimeRoleTypeItem::_unlockLevel)
      .Field("RoleShowOnly", &SlimeRoleTypeItem::RoleShowOnly);
}

void SlimeRoleTypeItem::Awake() {
  // The end of the "Unlock" animation takes the lock away.
  RegisterMessage("UnlockEnd", [this](const engine::MessageArg&) { screens::SetOn(mLockGo, false); });
  if (RoleType != game::RoleType::None) InitRoleTypeItem(RoleType, _unlockLevel);
}

void SlimeRoleTypeItem::InitRoleTypeItem(game::RoleType roleType, int unlockLevel) {
  // A second call is ignored, even with other arguments, so the first role type and level stay.
  if (isInit) return;
  isInit = true;
  RoleType = roleType;
  _unlockLevel = unlockLevel;
  _animator = GetComponent<engine::Animator>();
  screens::OnClick(PropButton, [this] { OnPropClick(); });
  UnlockIfReached();
  screens::SetSprite(ItemImage, screens::RoleIconPath(roleType));
}

void SlimeRoleTypeItem::UnlockIfReached() {
  if (GameData::Instance().GetRoleLevel(RoleClass::Master) < _unlockLevel) return;
  // The animator is switched off as well, so that it no longer drives an icon whose lock is simply
  // removed.
  if (engine::Animator* a = _animator.Get()) a->SetEnabled(false);
  screens::SetOn(mLockGo, false);
}

void SlimeRoleTypeItem::OnEnable() {
  EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeRoleTypeItem::OnLevelUp));
  // Before setup the animator and possibly the unlock level are not in place yet; InitRoleTypeItem
  // makes this check itself.
  if (isInit) UnlockIfReached();
}

void SlimeRoleTypeItem::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeRoleTypeItem::OnLevelUp));
}

void SlimeRoleTypeItem::OnLevelUp(RoleClass roleClass) {
  if (roleClass != RoleClass::Master) return;
  if (GameData::Instance().GetRoleLevel(RoleClass::Master) < _unlockLevel || !screens::IsOn(mLockGo)) return;
  // The delayed call holds a Ref and looks it up again when it fires, since the icon may be
  // destroyed within the delay.
  engine::Ref<SlimeRoleTypeItem> self(this);
  engine::Tween::DelayedCall(kUnlockDelaySeconds, [self] {
    SlimeRoleTypeItem* item = self.Get();
    if (!item) return;
    if (engine::Animator* a = item->_animator.Get()) {
      a->Play("Unlock");
      a->SetBool("Unlock", true);
    }
  }).SetTarget(this);
}

void SlimeRoleTypeItem::OnPropClick() {
  // The lock stays on through the delay and the animation, so clicks do nothing until "UnlockEnd".
  if (screens::IsOn(mLockGo)) return;
  // The preview is borrowed from the enclosing screen on the first click that needs it and kept
  // for later ones.
  if (!RoleShowOnly.Get())
    if (SlimeUI* screen = GetComponentInParent<SlimeUI>(true)) RoleShowOnly = screen->RoleShowOnly;
  if (game::RoleShowOnly* show = RoleShowOnly.Get()) show->Show(RoleType);
}

}  // namespace game
