/*
 * Asks the player about swapping one egg for another and reports the answer through a callback.
 * ShowChangePanel stores the callback and shows both eggs with their levels; Answer passes on the
 * yes or no, then turns the panel and its preview off. The panel changes no egg itself, so acting
 * on the answer is up to the caller.
 */
#include "game/ui/screens/skin/EggChangePanel.h"

#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"

namespace game {

static const bool kEggChangePanelReg = engine::RegisterComponent<EggChangePanel>("EggChangePanel");

void EggChangePanel::Fields(engine::FieldList<EggChangePanel>& f) {
  f.Field("yesBtn", &EggChangePanel::yesBtn)
      .Field("noBtn", &EggChangePanel::noBtn)
      .Field("uiEggModelControl", &EggChangePanel::uiEggModelControl)
      .Field("oldLvText", &EggChangePanel::oldLvText)
      .Field("newLvText", &EggChangePanel::newLvText);
}

void EggChangePanel::Awake() {
  screens::OnClick(yesBtn, [this] { OnYesClick(); });
  screens::OnClick(noBtn, [this] { OnNoClick(); });
}

void EggChangePanel::ShowChangePanel(int oldEggLevel, int newEggLevel, std::function<void(bool)> callback) {
  object().SetActive(true);
  // Only one callback is held: a new call replaces an unanswered one, which then never hears back.
  _callback = std::move(callback);
  if (UIModelControl* preview = uiEggModelControl.Get()) preview->ShowChangeEgg(oldEggLevel, newEggLevel);
  screens::SetText(oldLvText, "Lv." + std::to_string(oldEggLevel));
  screens::SetText(newLvText, "Lv." + std::to_string(newEggLevel));
}

void EggChangePanel::Answer(bool yes) {
  // Copied first: the answer may show the panel again with a new callback.
  std::function<void(bool)> cb = _callback;
  // An empty callback is allowed and the panel just closes; calling an empty std::function would
  // throw.
  if (cb) cb(yes);
  object().SetActive(false);
  if (UIModelControl* preview = uiEggModelControl.Get()) preview->Hide();
}

}  // namespace game
