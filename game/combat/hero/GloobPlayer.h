#pragma once
// The slime hero: the one body the player always has. It walks like every body; its own move
// is the swallow. While the stick is held it aims at the enemy ahead within its swallow range
// (line, marker, time at a fifth); lifting the finger with a pick jumps onto that enemy, and
// 1.1 s later the enemy's hidden body takes over and the hero vanishes. When control ends the
// hero hops back out and lands with a shake attack, or dies on landing when the body died.
//
//   hero->mCurrentSwallowTarget = enemy; hero->Swallow();   // an outside swallow (cards, offers)
//   hero->Reborn(&enemyTemplate);                            // the fail panel's revival
//
// The swallow's timed steps are real-time delayed calls bound to the hero: the time scale does
// not stretch them, and they go with it if it is destroyed.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/hero/IGloobPlayer.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class SwallowTip;

class GloobPlayer : public PlayerBase, public IGloobPlayer {
 public:
  static constexpr float kPickAngle = 10;          // degrees: the first pass
  static constexpr float kWidePickAngle = 40;      // degrees: the second pass
  static constexpr float kQueryMaxAngle = 30;      // passed on; the container applies none
  static constexpr float kAimTimeScale = 0.2f;
  static constexpr float kReleaseTipSeconds = 2;   // real time between two release tips
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kJumpHeight = 3;
  static constexpr float kJumpSeconds = 0.3f;
  static constexpr float kImpulseAt = 0.45f;       // real seconds after the release
  static constexpr float kShakeAttackAt = 0.5f;
  static constexpr float kFinishAt = 1.1f;
  static constexpr float kHopHeight = 5;
  static constexpr float kHopSeconds = 0.2f;       // up, and again down
  static constexpr float kRebornPlayingDelay = 0.2f;
  static constexpr float kDefaultAttachRange = 5;
  static constexpr std::string_view kReleaseTipKey = "Tip:Release";
  static constexpr std::string_view kLiftFingerKey = "lift finger";
  static constexpr std::string_view kLearningDeadTip = "Go!Control The Enemy";
  static constexpr std::string_view kLevelUpEffect = "Effect/Prefabs/LEVEL_UP_ONCE";
  static constexpr std::string_view AniSwallow = "Swallow";
  static constexpr std::string_view AniChangeType = "ChangeType";
  static constexpr std::string_view AniChange = "Change";
  static constexpr std::string_view AniDie = "Die";

  // --- fields, in the order of the design ------------------------------------------------
  bool isDead = false;
  engine::Ref<engine::AudioSource> swallowAudioSource;  // the swallow, and coming back out
  engine::Ref<engine::AudioSource> moveAudioSource;     // while walking
  engine::Ref<IEnemy> mCurrentSwallowTarget;            // this frame's pick; outside code may set it
  std::vector<SwallowTarget> _currentSwallowTargets;    // this frame's candidates
  bool isTimeSlow = false;                              // the aiming slow motion is on
  engine::Ref<SwallowTip> _swallowTip;
  engine::Ref<engine::SceneObject> mFirstCamera;        // the stage's opening camera
  float AttachRange = 0;                                // swallow range
  float DamageBonus = 0;  // player-side weapon damage is multiplied by 1 + DamageBonus
  // The tutorial sets an aiming time; picks are immediate, so the aim progress stays 0 and
  // the tutorial's aiming step ends when the hero is inside a body.
  float AttachTime = 0;
  float AttachRatio() const { return 0; }

  // --- lifecycle ---------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- body steps ----------------------------------------------------------------------
  void InitProperty() override;
  void UpdateProperty() override;
  void StartMoving() override;
  void EndMoving() override;
  void UpdateMove() override;
  void Dead() override;
  void Reborn(engine::SceneObject* enemy) override;

  // --- the swallow ---------------------------------------------------------------------
  void SwallowCheckNew();
  void Swallow();
  void SwallowFinish();
  void ReturnControl(bool isDeadReturn) override;
  float GetDamageBonus() const override { return DamageBonus; }
  void LevelUp(RoleClass roleClass);
  void UpdateProp();

  static void Fields(engine::FieldList<GloobPlayer>& f);

 private:
  // The candidate's enemy still exists (its object may have been destroyed this frame).
  static bool Exists(const IEnemy* enemy);
  // A target the swallow can start on: it exists, lives and is nobody's body yet.
  static bool CanSwallow(const IEnemy* enemy);
  void StopTimeSlow();
  void SetAnimatorBool(std::string_view name, bool v);
  void HideFootTargets();
  void PlaySwallowSound();
  void RebornAndSwallow(engine::SceneObject* enemy);
  void ReadProperties();
};

}  // namespace game
