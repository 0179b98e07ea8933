/*
 * Shows the skin buttons and the skill slots, both drawn from the save. Awake numbers the buttons
 * by their place in the lists, so list order decides which skin a button stands for. While
 * enabled, the panel listens for skin changes and refreshes the buttons, which moves the mark; the
 * skills are redrawn only on enabling or opening. Close goes through the "Hide" state and its
 * "OnHideEvent" message when an animator can play it, and otherwise hides the panel directly.
 */
#include "game/ui/screens/skin/SkinPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/skin/SkillCount.h"
#include "game/ui/screens/skin/SkinItem.h"

namespace game {

static const bool kSkinPanelReg = engine::RegisterComponent<SkinPanel>("SkinPanel");

void SkinPanel::Fields(engine::FieldList<SkinPanel>& f) {
  f.Field("backButton", &SkinPanel::backButton)
      .Field("skinItems", &SkinPanel::skinItems)
      .Field("specialSkinItems", &SkinPanel::specialSkinItems)
      .Field("skillItems", &SkinPanel::skillItems);
}

void SkinPanel::Awake() {
  screens::OnClick(backButton, [this] { Close(); });
  _animator = GetComponent<engine::Animator>();
  RegisterMessage("OnHideEvent", [this](const engine::MessageArg&) { OnHideEvent(); });
  RegisterMessage("Open", [this](const engine::MessageArg&) { Open(); });
  RegisterMessage("RefreshOnOpen", [this](const engine::MessageArg&) { RefreshOnOpen(); });
  // Index 0 becomes skin 1. An empty reference is skipped but still uses up its number, so later
  // buttons keep theirs.
  for (size_t i = 0; i < skinItems.size(); ++i)
    if (SkinItem* item = skinItems[i].Get()) item->InitByLevel(static_cast<int>(i) + 1);
  // Index 0 becomes skin 101 and index 3 becomes skin 104.
  for (size_t i = 0; i < specialSkinItems.size(); ++i)
    if (SkinItem* item = specialSkinItems[i].Get()) item->InitByLevel(SkinItem::kFirstSpecialSkin + static_cast<int>(i));
}

void SkinPanel::OnEnable() {
  RefreshSkill();
  RefreshOnSelected();
  EventManager::StartListening(EventNames::EVENT_SLIME_SKIN_CHANGE, Callback<>(this, &SkinPanel::RefreshOnSelected));
}

void SkinPanel::OnDisable() {
  // Names the same object and method as the StartListening call in OnEnable, so that it is this
  // subscription that ends.
  EventManager::StopListening(EventNames::EVENT_SLIME_SKIN_CHANGE, Callback<>(this, &SkinPanel::RefreshOnSelected));
}

void SkinPanel::Open() {
  object().SetActive(true);
  // Refreshing here also covers a panel that was already active, for which SetActive changes
  // nothing.
  RefreshSkill();
  RefreshOnSelected();
}

void SkinPanel::RefreshOnOpen() {
  RefreshSkill();
  RefreshOnSelected();
}

void SkinPanel::Close() {
  engine::Animator* a = _animator.Get();
  if (a && a->isActiveAndEnabled() && a->HasState("Hide")) a->Play("Hide");
  else OnHideEvent();
}

void SkinPanel::OnHideEvent() { object().SetActive(false); }

void SkinPanel::RefreshOnSelected() {
  for (const auto& item : skinItems)
    if (SkinItem* s = item.Get()) s->RefreshState();
  for (const auto& item : specialSkinItems)
    if (SkinItem* s = item.Get()) s->RefreshState();
}

// Slot k shows the k-th skill in order of first occurrence, so a skill keeps its slot as the top
// merge level rises.
void SkinPanel::RefreshSkill() {
  const screens::SkillLevels skills = screens::CountSkills(GameData::Instance().GetMergeTopLevel());
  if (skills.size() > skillItems.size())
    engine::Log::Error("SkinPanel: {} skills but {} skill slots; the rest are not shown", skills.size(), skillItems.size());
  for (size_t k = 0; k < skillItems.size(); ++k) {
    engine::SceneObject* slot = skillItems[k].Get();
    if (!slot) continue;
    auto* level = QuindleUtils::FindComponent<engine::Text>(slot, "level");
    // With 3 skills and 5 slots, slots 3 and 4 get only the placeholder level text; their icon,
    // name and mask are left as they are.
    if (k >= skills.size()) {
      if (level) level->SetText(screens::Tr("@SkinPanel:level"));
      continue;
    }
    const auto [type, count] = skills[k];
    if (auto* icon = QuindleUtils::FindComponent<engine::Image>(slot, "icon")) icon->SetSprite(screens::SkillIconPath(type));
    if (auto* name = QuindleUtils::FindComponent<engine::Text>(slot, "skillName")) name->SetText(screens::Tr("skillName:" + EnumName(type)));
    if (level) level->SetText("Lv." + std::to_string(count));
    if (engine::SceneObject* mask = QuindleUtils::FindGameObjectByNameInAllChildren(&slot->transform(), "lockMask")) mask->SetActive(false);
  }
}

}  // namespace game
