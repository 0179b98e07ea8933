#pragma once
// The farm's question whether to swap the egg hatching in a nest for the egg dropped on it:
// both eggs side by side with their levels; yes or no goes back to the farm.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>

namespace game {

class UIModelControl;

class EggChangePanel : public engine::Component {
 public:
  engine::Ref<engine::Button> yesBtn;
  engine::Ref<engine::Button> noBtn;
  engine::Ref<UIModelControl> uiEggModelControl;
  std::function<void(bool)> _callback;
  engine::Ref<engine::Text> oldLvText;
  engine::Ref<engine::Text> newLvText;

  // The farm passes the egg levels of the nest's egg and of the dropped one.
  void ShowChangePanel(int oldEggLevel, int newEggLevel, std::function<void(bool)> callback);
  void OnYesClick() { Answer(true); }
  void OnNoClick() { Answer(false); }

  void Awake() override;
  static void Fields(engine::FieldList<EggChangePanel>& f);

 private:
  void Answer(bool yes);
};

}  // namespace game
