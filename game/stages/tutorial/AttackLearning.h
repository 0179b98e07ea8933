#pragma once
// Fight from inside a body: control does not run out and cannot be given up while the
// lesson's enemy container is cleared; the fill counts its kills.
#include "engine/core/Sequence.h"
#include "game/stages/tutorial/LearningBase.h"

namespace game {

class EnemyBase;
class EnemyContainer;
class KillPanel;

class AttackLearning : public LearningBase {
 public:
  static constexpr float kUnlimitedControl = 9999999;  // seconds

  engine::Ref<engine::Image> mFillProgress;
  engine::Ref<EnemyContainer> enemyContainer;
  std::vector<engine::Ref<engine::SceneObject>> mTargetTips;
  engine::Ref<KillPanel> killPanel;

  void OnKillEnemy(EnemyBase* enemy);
  void OnDestroy() override;

  static void Fields(engine::FieldList<AttackLearning>& f);

 protected:
  void StartLearning() override;
  void EndLearning() override;

 private:
  engine::Co WaitForBody();
  void StopListeningKills();
  bool listeningKills_ = false;
};

}  // namespace game
