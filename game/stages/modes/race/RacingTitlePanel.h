#pragma once
// The Race heads-up display: score, speed, and a distance bar with the car's icon riding on
// it; the speed and distance bars slide in once a car is steered, and a hint plays when the
// car is slowed. It hides itself when the run ends. Texts are written only when they change.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RacingTitlePanel : public PanelBase {
 public:
  engine::Ref<engine::Text> tx_score;
  engine::Ref<engine::Text> tx_speed;
  engine::Ref<engine::Image> fill_time;
  engine::Ref<engine::RectTransform> rect_Icon;
  engine::Ref<engine::Transform> tran_Speed;  // placed off screen until ShowTopUI
  engine::Ref<engine::Transform> tran_Fill;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Animator> an;

  // Slides both bars in (overshooting), the distance bar 0.1 s after the speed bar.
  void ShowTopUI();
  void UpdateScore(int score);
  // "<speed × 5>km/h".
  void UpdateSpeed(int speed);
  // value 0..1: the bar's fill and the icon's place along it.
  void UpdateDistance(float value);
  // The slow-down hint.
  void Tips();

  void OnGameStateChange(GameState state) override;
  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<RacingTitlePanel>& f);

 private:
  int shownScore_ = -1;
  int shownSpeed_ = -1;
  float shownDistance_ = -1;
};

}  // namespace game
