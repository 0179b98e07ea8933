#pragma once
// The kill counter of the current battle part: kills so far over kills needed, and the
// cleared label once the quota is met. It shows when a battle part becomes active and hides
// (its "Hide" animation) on rest and boss parts; the tutorial drives it itself.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class EnemyBase;
class EnemyContainer;
class ILevelPart;

class KillPanel : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Text> mEnemyNumberText;
  engine::Ref<engine::SceneObject> mClearTextGo;
  engine::Ref<engine::SceneObject> mFightGo;
  engine::Ref<EnemyContainer> _enemyContainer;
  engine::Ref<ILevelPart> _levelPart;
  int totalEnemy = 0;
  int killEnemy = 0;
  bool isShow = false;

  void ActiveLevelPart();
  void Show();
  void LearningShow(EnemyContainer* container);
  void Hide();
  void OnKillEnemy(EnemyBase* enemy);

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<KillPanel>& f);

 private:
  void Bind(ILevelPart* part, EnemyContainer* container);
};

}  // namespace game
