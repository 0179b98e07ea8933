/*
 * Fills and shows the popup for one slime level, then puts it away once its button is pressed.
 * ShowByLevel sets the name and the preview and builds an entry per skill in that level's row,
 * with skill levels counted up to the saved top merge level. OnGetBtnClick starts the "Hide" state
 * and the flight side by side. The "OnHideEnd" message, or a direct call when no animation can
 * run, then leads to OnHideEnd, which resets the popup's position for the next showing.
 */
#include "game/ui/screens/skin/NewSkinPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"
#include "game/ui/screens/skin/SkillCount.h"

namespace game {

static const bool kNewSkinPanelReg = engine::RegisterComponent<NewSkinPanel>("NewSkinPanel");

void NewSkinPanel::Fields(engine::FieldList<NewSkinPanel>& f) {
  f.Field("slimeName", &NewSkinPanel::slimeName)
      .Field("uIModelControl", &NewSkinPanel::uIModelControl)
      .Field("skillRootGo", &NewSkinPanel::skillRootGo)
      .Field("getBtn", &NewSkinPanel::getBtn)
      .Field("skinBtnRectTrans", &NewSkinPanel::skinBtnRectTrans)
      .Field("bgRect", &NewSkinPanel::bgRect)
      .Field("skinNewGo", &NewSkinPanel::skinNewGo)
      .Field("debugLevel", &NewSkinPanel::debugLevel);
}

void NewSkinPanel::Awake() {
  screens::OnClick(getBtn, [this] { OnGetBtnClick(); });
  _animator = GetComponent<engine::Animator>();
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  RegisterMessage("TestShow", [this](const engine::MessageArg&) { TestShow(); });
}

// A level without a row still opens the popup, with an empty name and no skill entries.
void NewSkinPanel::ShowByLevel(int slimeLevel) {
  const SlimeLevelTemplate* row = SlimeLevelTemplate::Tem(std::to_string(slimeLevel));
  screens::SetText(slimeName, row && row->slimeName ? row->slimeName->text : std::string());
  if (UIModelControl* preview = uIModelControl.Get()) preview->ShowMergeSlime(slimeLevel);
  object().SetActive(true);
  if (engine::Animator* a = _animator.Get(); a && a->HasState("Show")) a->Play("Show");
  engine::SceneObject* root = skillRootGo.Get();
  // Entries of the previous showing go first, or they would pile up under the same root.
  QuindleUtils::DestoryAllChildren(root);
  // Counts run to the saved top level, not to slimeLevel, so the save must already hold the new
  // level for its skills to be included.
  const screens::SkillLevels skills = screens::CountSkills(GameData::Instance().GetMergeTopLevel());
  if (!root) return;
  for (const std::string& name : screens::SkillNamesOf(slimeLevel)) {
    SkillType type{};
    if (!screens::ParseSkill(name, type)) continue;
    engine::SceneObject* entry = QuindleUtils::InstantiatePrefab(kSkillItem, &root->transform());
    if (!entry) return;
    const int count = screens::LevelOf(skills, type);
    if (auto* icon = QuindleUtils::FindComponent<engine::Image>(entry, "icon")) icon->SetSprite(screens::SkillIconPath(type));
    if (auto* text = QuindleUtils::FindComponent<engine::Text>(entry, "skillName")) text->SetText(screens::Tr("skillName:" + name));
    if (auto* text = QuindleUtils::FindComponent<engine::Text>(entry, "level"))
      text->SetText(screens::Format0(screens::Tr("NewSkinPanel:SkillLevel"), std::to_string(count)));
    // If rows 1 and 3 name the same skill and the top level is 3, count is 2 and the mark stays
    // off; a skill first named in row 3 has count 1 and shows it.
    if (engine::SceneObject* mark = QuindleUtils::FindGameObjectByNameInAllChildren(&entry->transform(), "new")) mark->SetActive(count == 1);
  }
}

void NewSkinPanel::OnGetBtnClick() {
  engine::Animator* a = _animator.Get();
  const bool animated = a && a->isActiveAndEnabled() && a->HasState("Hide");
  if (animated) a->Play("Hide");
  engine::RectTransform* bg = bgRect.Get();
  engine::RectTransform* target = skinBtnRectTrans.Get();
  if (bg && target) engine::Tween::Move(&bg->transform(), target->transform().position(), kFlySeconds).SetTarget(&bg->transform());
  screens::SetOn(skinNewGo, true);
  // With no "Hide" state to play, no end message would come, so the popup closes at once and the
  // flight just started is cut off.
  if (!animated) OnHideEnd();
}

void NewSkinPanel::OnHideEnd() {
  if (engine::RectTransform* bg = bgRect.Get()) {
    // The flight must be stopped before the position is reset, or a tween still running would move
    // the background away again.
    engine::Tween::KillTarget(&bg->transform());
    bg->SetAnchoredPosition({0, 0});
  }
  if (engine::Button* b = getBtn.Get()) b->object().SetActive(true);
  object().SetActive(false);
  if (UIModelControl* preview = uIModelControl.Get()) preview->Hide();
}

}  // namespace game
