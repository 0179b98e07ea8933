#pragma once
// A running girl of the city defence: she runs over the navigation mesh to her goal, cheers
// there, drops one card for the player (counted as the defence's unclaimed loot) and
// vanishes in a burst with her parent object.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/framework/core/MulticastCallback.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class MainSceneGril : public engine::Component {
 public:
  static constexpr std::string_view kWinEffect = "Effect/Prefabs/mergeboom";
  static constexpr float kStopDistance = 0.4f;
  static constexpr float kMinStopDistance = 2;
  static constexpr float kCardAfter = 0.6f;   // real seconds after the cheer
  static constexpr float kGoneAfter = 1;      // real seconds after the cheer
  static constexpr float kRepath = 1;         // seconds

  engine::Ref<engine::NavMeshAgent> NavMesh;
  engine::Ref<engine::Transform> tran_ToPoint;
  engine::Ref<engine::Animator> mAnimator;
  float moveSpeed = 1;
  bool b_CanMove = false;
  MulticastCallback<MainSceneGril*> ED_OnGirlWin;
  float f_detection = 0;

  void SetTarget(engine::Transform* goal);
  void SetNavMeshMove(float stopDistance);
  void SetNavMeshStop();
  void DoWin();

  void Awake() override;
  void Update() override;
  static void Fields(engine::FieldList<MainSceneGril>& f);

 private:
  engine::Co Cheer();
  bool destinationSet_ = false;
};

}  // namespace game
