/*
 * Draws one skin button and handles its click. InitByLevel fixes the number that serves as icon,
 * label and skin number at once, and RefreshState derives the lock and the mark from the save.
 */
#include "game/ui/screens/skin/SkinItem.h"

#include "engine/ui/Button.h"
#include "game/data/save/GameData.h"
#include "game/ui/screens/ScreenUtils.h"

namespace game {

static const bool kSkinItemReg = engine::RegisterComponent<SkinItem>("SkinItem");

void SkinItem::Fields(engine::FieldList<SkinItem>& f) {
  f.Field("skinIcon", &SkinItem::skinIcon)
      .Field("skinLevelNumber", &SkinItem::skinLevelNumber)
      .Field("lockGo", &SkinItem::lockGo)
      .Field("selectedGo", &SkinItem::selectedGo);
}

std::string SkinItem::IconPath(int skinNo) { return "UI/Texture/UITexture/hecheng/icon/icon_pifu" + std::to_string(skinNo); }

void SkinItem::InitByLevel(int level) {
  slimeLevel = level;
  screens::SetSprite(skinIcon, IconPath(level));
  screens::SetText(skinLevelNumber, std::to_string(level));
  screens::OnClick(engine::Ref<engine::Button>(GetComponent<engine::Button>()), [this] { OnSelectClick(); });
  RefreshState();
}

// With a top merge level of 4, skin 5 is locked and skin 4 is open.
bool SkinItem::IsLocked() const { return !IsSpecial() && GameData::Instance().GetMergeTopLevel() < slimeLevel; }

void SkinItem::RefreshState() {
  if (IsLocked()) {
    screens::SetOn(lockGo, true);
    // A locked skin is never marked, even if the save names it as the chosen one.
    screens::SetOn(selectedGo, false);
    return;
  }
  screens::SetOn(lockGo, false);
  screens::SetOn(selectedGo, GameData::Instance().GetSlimeSkinNo() == slimeLevel);
}

// Only writes the choice to the save; the marks are redrawn when RefreshState next runs, which
// SkinPanel does for its buttons on the skin change event.
void SkinItem::OnSelectClick() {
  GameData& data = GameData::Instance();
  if (IsLocked() || data.GetSlimeSkinNo() == slimeLevel) return;
  data.SetSlimeSkinNo(slimeLevel);
}

}  // namespace game
