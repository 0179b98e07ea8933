#pragma once
// The marker on the ground under an enemy. Its look says what the player can do with it:
// the swallow look while the hero is out (for a role the player may use), "in reach" or
// "out of reach" of the steered body's attack, the boss look for bosses (always shown).
// It pops in while it matters and out 1 s after it stops mattering; static enemies lose it
// while a body is steered. No markers in the Crazy mode; in the Race mode they stand idle.
#include "engine/core/FieldRegistry.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/Renderer.h"
#include "engine/tween/Tween.h"

namespace game {

class EnemyBase;
class EnemyContainer;

class IndicatorArrowTip : public engine::Component {
 public:
  static constexpr float kPopSeconds = 0.5f;
  static constexpr float kHeightScale = 1.5f;

  engine::MaterialValues attachMat;        // the hero may swallow it
  engine::MaterialValues enemyMat;         // the steered body reaches it
  engine::MaterialValues enemyNotInRange;  // the steered body does not reach it yet
  engine::MaterialValues bossMat;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Transform> modelTrans;
  engine::Ref<EnemyBase> _enemyBase;
  engine::Ref<EnemyContainer> _enemyContainer;
  float showTime = 1;  // seconds of scaled time; -1: never times out
  bool isShow = false;
  float currentShowTime = 0;
  bool isBoss = false;
  bool IsControlled = false;  // a body was steered at the last check

  enum class Look { None, Attach, Enemy, NotInRange, Boss };
  Look look() const { return look_; }

  void Show();
  void Hide();

  void Awake() override;
  void Update() override;
  static void Fields(engine::FieldList<IndicatorArrowTip>& f);

 private:
  void CheckShow();
  void StateCheck();
  void SetLook(Look l);
  engine::Tween pop_;
  Look look_ = Look::None;
  bool race_ = false;
};

}  // namespace game
