#pragma once
// A rescued character: a slime to carry home, the caged builder, or a weapon-carrying
// companion (SonSlime). Once it follows, the player container's trail moves it one step at
// a time (MoveTo); sent home, it walks a path and vanishes.
//
//   HostageBase* h = HostageBase::LoadFollowHostage(HostageType::normal, pos);
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/data/types/HostageType.h"

#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class HostageBase : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr std::string_view kSonSlime = "Prefabs/AllItem/Hostage/SonSlime";
  static constexpr std::string_view kHostageSlime = "Prefabs/AllItem/Hostage/HostageSlime";
  static constexpr std::string_view kHostageBuildingWorker = "Prefabs/AllItem/Hostage/HostageBuildingWorker";
  static constexpr float kPatrolSpeed = 5;  // units per second along a path home
  // One id for every hostage's pending canvas hide: showing any face cancels them all.
  static constexpr std::string_view kHideCanvasId = "HideCanvas";

  HostageType hostageType = HostageType::normal;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animator> bubbleAnimator;  // the face bubble, may be none
  bool NormalFollow = true;  // the follower chain moves it only while set
  bool IsFollow = false;
  engine::Vec3 currentPos{0};  // where the follow step keeps the body
  bool mIsMoving = false;      // walking a path
  engine::Ref<engine::SceneObject> helpFaceRootGo, happyFaceRootGo;
  std::vector<engine::Ref<engine::SceneObject>> helpFaceList, happyFaceList;  // one shown at a time
  bool IsShowHelpFace = false;

  // A following hostage of that kind at `pos` (joined to the player's chain); nullptr when
  // its template is missing. Only the three kinds exist.
  static HostageBase* LoadFollowHostage(HostageType hostageType, const engine::Vec3& pos);

  void Follow();
  // One follow step towards `targetPos` (called by the player container's trail).
  void MoveTo(const engine::Vec3& targetPos);
  // After `delayTime` scaled seconds, walks from here through the path's node positions at
  // 5 units per second and is removed at the end.
  void MoveWithPatrol(const std::vector<engine::Vec3>& path, float delayTime);

  // Collider off while caged, on again once the cage opens.
  void Lock();
  void Unlock();
  // A rescued slime records its level with the player container and vanishes; other kinds
  // are not carried and stay.
  virtual void SaveToPocket() {}

  // The help face asks the player for rescue (the enemy container shows one waiting
  // hostage's at a time); the happy face closes by itself after 3 s. Delays run in real time.
  virtual void ShowHelpFace();
  virtual void ShowHappyFace();
  virtual void HideFace();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    f.Field("hostageType", &HostageBase::hostageType)
        .Field("animator", &HostageBase::animator)
        .Field("bubbleAnimator", &HostageBase::bubbleAnimator)
        .Field("helpFaceRootGo", &HostageBase::helpFaceRootGo)
        .Field("happyFaceRootGo", &HostageBase::happyFaceRootGo)
        .Field("helpFaceList", &HostageBase::helpFaceList)
        .Field("happyFaceList", &HostageBase::happyFaceList);
  }

 protected:
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::SceneObject> canvasGo;

 private:
  // Restarts the bubble's pop and shows one random face of `faces`, hiding the others.
  void ShowOneFace(engine::SceneObject* root, const std::vector<engine::Ref<engine::SceneObject>>& faces);
  void FindCanvas();
};

}  // namespace game

