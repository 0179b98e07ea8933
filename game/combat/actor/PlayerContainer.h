#pragma once
// The per-scene hub of the player side. Its object is the parent of the hero and of every
// hidden body built for the hero; it knows which body is steered, counts hits and manual
// quits, holds two developer switches, and runs the follower chain: rescued slimes walking
// behind the player along a trail of breadcrumbs (newest first), one every `separeteTime`
// points. It carries the rescued slimes between scenes ("HOSTAGE_LEVEL_INFO") and hands
// them to the farm's pocket when the player brings them home.
//
//   PlayerContainer* pc = PlayerContainer::Instance();
//   if (pc && pc->ControlledPlayerBase) ...
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

class HostageBase;
class PlayerBase;

class PlayerContainer : public engine::Component {
 public:
#ifdef NDEBUG
  static constexpr bool kDeveloperBuild = false;
#else
  static constexpr bool kDeveloperBuild = true;
#endif
  static constexpr std::string_view kHostageLevelKey = "HOSTAGE_LEVEL_INFO";

  // The container of the scene (none is ever created).
  static PlayerContainer* Instance();

  engine::Ref<PlayerBase> ControlledPlayerBase;  // the steered body (hero or taken over)
  engine::Ref<PlayerBase> MasterPlayer;          // the hero (implements IGloobPlayer)
  engine::Ref<PlayerBase> SlavePlayer;           // the taken-over body while one is steered
  engine::Ref<engine::VirtualCamera> virtualCamera;  // follows the steered body in the Crazy mode
  bool IsPlayerDebug = false;    // developer: control time does not drain, bodies lose no health
  bool IsAttackDisable = false;  // developer: every hit on an enemy deals 1
  bool HaveKey = false;          // the stage's key is carried (spent on a cage or chest)
  int manualQuitCount = 0;
  int playerHitCount = 0;
  std::vector<engine::Vec3> m_followPos;         // the trail, newest point first
  std::vector<int> m_savedHostageSlime;          // levels to carry on to the next scene
  std::vector<engine::Ref<HostageBase>> m_followItems;  // followers in joining order
  int separeteTime = 10;       // trail points between two followers
  int maxFollowerCount = 30;   // followers the initial trail is made for
  engine::Vec3 prevPos{0};
  // Developer keys 9 (role class level up) and 8 (full heal); on in developer builds.
  bool developerKeys = kDeveloperBuild;

  engine::Transform* ControlledPlayerTrans() const;
  void SetControlledPlayerTrans(engine::Transform* t);
  bool IsControlled() const;

  void ResetFollowerPos();
  void LoadFollower();
  void AddFollower(HostageBase* hostage);
  void RemoveFollower(HostageBase* hostage);
  int GetFollowerNumber() const;
  void AddSavedHostageSlime(int level);
  void SaveFollower();
  void ClearFollower();
  // Rescued slimes among the followers walk `path` (node positions) to the farm and go into
  // its pocket.
  void SendFollowerToMerge(const std::vector<engine::Vec3>& path);
  // The same along a random path of the list, each after 1 to 3 s.
  void SendFollowerToMerge(const std::vector<std::vector<engine::Vec3>>& pathList);
  // The trail point the drone follows.
  engine::Vec3 GetSkillFollowPos() const;
  // One step of the trail and the followers (each frame and each physics step).
  void UpdateFollower();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<PlayerContainer>& f);

 private:
  engine::Ref<engine::Transform> _controlledPlayerTrans;
  int loadedCount_ = 0;  // levels LoadFollower brought in, ahead of this scene's rescues
  PlayerBase* Leader() const;
  void DeveloperKeys();
  void SendHome(HostageBase* follower, const std::vector<engine::Vec3>& path, float delay, bool autoMove);
};

}  // namespace game
