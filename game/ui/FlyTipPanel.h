#pragma once
// A floating message on the top canvas. The tip's own animation ends it: its last event
// reaches the animation relay, which calls DestroySelf.
//
//   FlyTipPanel::ShowFlyTip(StringTemplate text of "Tip:WatchAd");
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/framework/core/AnimationEventCallback.h"

#include <string>

namespace game {

class FlyTipPanel : public engine::Component {
 public:
  static constexpr const char* kPrefab = "UI/Prefabs/FlyTextUI";
  static constexpr const char* kPrefabSmall = "UI/Prefabs/InformTextUI";

  engine::Ref<engine::Text> flyText;
  engine::Ref<AnimationEventCallback> animationCallback;

  static FlyTipPanel* ShowFlyTip(const std::string& text);
  static FlyTipPanel* ShowFlyTipSmall(const std::string& text);

  void SetText(const std::string& text);
  void DestroySelf();

  void Awake() override;
  static void Fields(engine::FieldList<FlyTipPanel>& f);

 private:
  static FlyTipPanel* Show(const char* prefab, const std::string& text);
};

}  // namespace game
