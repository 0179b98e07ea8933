#pragma once
// The camera rig: each frame after LateUpdate (Phase::PostLate) it updates the target groups
// and virtual cameras, chooses the live one, blends from the previous one when it changes and
// adds the shake of running impulses, then poses the main camera. Its state is plain data
// that tests read: the live camera, the blend, the impulses fired.
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class CameraTargetGroup;
class VirtualCamera;

enum class CameraBlendStyle : uint8_t { Cut, EaseInOut, Linear };

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;  // seconds
};

struct ImpulseRecord {
  std::string source;  // the source object's name
  Vec3 velocity{0};
  float duration = 0;
  double startTime = 0;  // scaled seconds
  int shape = 0;
};

class CameraRig : public WorldService {
 public:
  explicit CameraRig(World& world);

  CameraBlend defaultBlend;
  // Impulses dropped from `impulses()` once the list is longer than this.
  size_t maxImpulseRecords = 256;

  // The live camera as of the last update (none when it has been destroyed since).
  VirtualCamera* liveCamera() const;
  bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
  // 0..1 through the current blend (1 when none runs).
  float blendProgress() const;
  // The camera the rig drives: the main camera unless set.
  void SetOutputCamera(Camera* camera);
  Camera* outputCamera() const;
  // Called with (new live, previous live) when the live camera changes.
  std::vector<std::function<void(VirtualCamera*, VirtualCamera*)>> liveChanged;

  // Impulses fired since the world began (oldest dropped past maxImpulseRecords).
  const std::vector<ImpulseRecord>& impulses() const { return impulses_; }
  uint64_t impulseCount() const { return impulseCount_; }
  void AddImpulse(const ImpulseRecord& record);
  // The shake offset applied to the camera in the last frame.
  Vec3 currentShake() const { return shake_; }

  // Updates now (the frame does it in Phase::PostLate).
  void Update(float dt);

  // Used by the components.
  void Register(VirtualCamera* c);
  void Unregister(VirtualCamera* c);
  void Register(CameraTargetGroup* g);
  void Unregister(CameraTargetGroup* g);
  uint64_t NextActivationStamp() { return ++stamp_; }

  void OnPhase(Phase phase, float dt) override;

 private:
  VirtualCamera* ChooseLive() const;

  World& world_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraTargetGroup*> groups_;
  Ref<VirtualCamera> live_;
  const VirtualCamera* liveIdentity_ = nullptr;  // compared, never dereferenced
  Ref<Camera> output_;
  bool hadLive_ = false;
  Vec3 blendFromPos_{0};
  Quat blendFromRot_{1, 0, 0, 0};
  float blendFromFov_ = 60, blendFromOrtho_ = 5;
  Vec3 lastPos_{0};
  Quat lastRot_{1, 0, 0, 0};
  float lastFov_ = 60, lastOrtho_ = 5;
  float blendElapsed_ = 0, blendDuration_ = 0;
  CameraBlendStyle blendStyle_ = CameraBlendStyle::Cut;
  std::vector<ImpulseRecord> impulses_;
  std::vector<ImpulseRecord> running_;
  uint64_t impulseCount_ = 0;
  uint64_t stamp_ = 0;
  Vec3 shake_{0};
};

}  // namespace engine
