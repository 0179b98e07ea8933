#pragma once
// A stage gate in the hub, bound to one gate stage. Locked, it counts the pieces put into it;
// while the hero stands in its lock zone his diamonds fly into it batch by batch, each landing
// paying for as many pieces, until the stage unlocks. Unlocked, its entrance takes the hero to
// the stage. A stage finished once turns into a bonus gate that waits out a refresh countdown
// (device clock) after every finish. Four markers show a run in progress.
//
// The hub binds the zones to the gate's messages:
//   lock zone "Triggered" -> "ThrowDiamond", "TriggerOff" -> "StopThrowDiamond"
//   entrance  "Triggered" -> "GotoStage";  the hub's presentation -> "UnlockLockShow"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BaseTrigger;
class PartProgress;
struct StageConfig;

class StageTrigger : public engine::Component {
 public:
  static constexpr std::string_view AniHashThrowDiamond = "ThrowDiamond";
  static constexpr std::string_view kShowTrigger = "Show";
  static constexpr const char* kDiamondDrop = "Entities/Prefabs/CollectRes/diamond_drop";
  static constexpr const char* kBonusIconPrefix = "UI/Texture/UITexture/card/icon_in/";
  static constexpr int kMarkers = 4;
  static constexpr float kBannerDropHeight = 6;     // the banner falls this far onto its place
  static constexpr float kBannerDropSeconds = 0.5f;  // the length of its "Show"

  int stageNo = 1;
  engine::Ref<engine::Text> StageName;
  engine::Ref<engine::Text> LockNumber;
  engine::Ref<engine::Text> timeCountDownText;
  engine::Ref<engine::SceneObject> LockGo;
  engine::Ref<engine::SceneObject> UnlockGo;
  engine::Ref<engine::SceneObject> showGo;
  engine::Ref<engine::SceneObject> mGetDiamondPointGo;
  engine::Ref<engine::SceneObject> progressRootGo;
  std::vector<engine::Ref<PartProgress>> partProgressList;
  engine::Ref<engine::Animator> lockBannerAnimator;
  engine::Ref<engine::SceneObject> fightIconGo;
  engine::Ref<engine::Image> bonusIcon;
  engine::Ref<engine::SceneObject> enableEffectGo;
  engine::Ref<engine::SceneObject> mainModelGo;
  engine::Ref<BaseTrigger> baseTrigger;
  engine::Ref<BaseTrigger> unlockTrigger;

  // Run time.
  bool isFinishOnce = false;
  engine::SequenceHandle _throwCo;
  bool NeedRefresh = false;
  int64_t lastFinishStageTime = 0;  // device ticks; 0 until a finish is read
  double leftTime = 0;              // seconds

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ThrowDiamond();
  void StopThrowDiamond();
  void GotoStage();
  void UnlockLockShow();
  void GameProcessFinish(std::string processName);

  void CheckCanUnlock();
  void UpdateStageName();
  void UpdateLockNumber();
  void UpdateProgress();
  void InitModel();
  void InitStageTime();
  void UpdateStageTime();

  // Diamonds thrown and not yet landed.
  int InFlight() const { return inFlight_; }
  // The stage's configuration in the registry; nullptr when the registry has none.
  StageConfig* Config() const;

  static void Fields(engine::FieldList<StageTrigger>& f);

 private:
  engine::Co ThrowCo(int count, engine::Vec3 landing);
  void ThrowOneDiamondAni(int batch, const engine::Vec3& landing);
  void DiamondLanded(int batch);
  double ElapsedSinceFinish() const;
  bool listening_ = false;
  bool configured_ = false;
  int inFlight_ = 0;
  engine::Vec3 bannerRest_{0};
};

}  // namespace game
