#pragma once
// The lock sign on a battle part's end wall: shows the part's kills against its quota, and on
// the part's clear plays "Unlock", marks the exit open and puts the exit arrow's target 10
// beyond it; at the end of the animation it switches itself off.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class EnemyBase;
class EnemyContainer;
class LevelPart;

class WallLocker : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> mEnemyNumberText;
  engine::Ref<engine::SceneObject> redTipBannerGo;
  bool b_UpdateText = true;
  engine::Ref<EnemyContainer> enemyContainer;
  int totalEnemy = 0;
  int killEnemy = 0;
  engine::Ref<LevelPart> levelPart;

  void Show();
  void Hide();
  void HideEnemyCount();
  void ShowEnemyCount();
  void OnHideEnd();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<WallLocker>& f);

 private:
  void OnKillEnemy(EnemyBase* enemy);
  void WriteCount();
  bool listening_ = false;
};

}  // namespace game
