#pragma once
// The screen panel of a taken-over body: a quit button with the body's role icon, a fill
// that empties with the control time, and the seconds left (rounded; the bar over the body
// rounds up). Pressing quit gives the body up at once. No quit button shows in the Race and
// Crazy modes, where a body cannot be given up. One per combat scene, found on demand.
#include "engine/core/FieldRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"
#include "game/ui/hud/control/IControlPanel.h"

#include <string>

namespace game {

class ControlPanel : public engine::Component, public IControlPanel {
 public:
  static constexpr const char* kRoleIconPath = "UI/Texture/UITexture/card/icon_in/";
  static constexpr engine::Vec2 kSlideFrom{400, 500};
  static constexpr float kSlideSeconds = 1;
  static constexpr float kMoveUpY = 100;
  static constexpr float kMoveSeconds = 0.5f;

  engine::Ref<engine::Button> mQuitButton;
  engine::Ref<engine::Image> mTimeFillImage;
  engine::Ref<engine::Text> mTimeText;
  engine::Ref<engine::Image> mRoleIconImage;
  engine::Ref<engine::RectTransform> _rectTransform;

  // The panel of the loaded scenes (cached, found again once gone); never created.
  static ControlPanel* Instance();
  static std::string RoleIconPath(RoleType type);

  void ShowQuitButton() override;
  void HideQuitButton() override;
  void InitTime(float leftTime) override;
  void UpdateTime(float ratio, float leftTime) override;
  void ShowQuitButtonAni();
  void OnQuitButtonClick();
  void MoveUp();
  void MoveDown();
  void QuitBtnStartAni();
  void QuitBtnEndAni();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<ControlPanel>& f);

 private:
  void SetShown(bool on);
  void MoveTo(float y, float seconds);
  void WriteTime(float leftTime);
  engine::Tween punch_;
  engine::Vec3 punchScale_{1};
};

}  // namespace game
