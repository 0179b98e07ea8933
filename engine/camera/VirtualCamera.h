#pragma once
// A virtual camera: a wish for where the real camera should be. The rig puts the main camera
// where the live virtual camera is: the enabled one of highest priority, and among equals the
// one enabled last. Activate or deactivate its object (or the component) to hand over.
#include "engine/core/FieldRegistry.h"

namespace engine {

// How the camera's position follows its `follow` target.
enum class VirtualCameraBody : uint8_t {
  None,        // stays where its transform is
  Transposer,  // target position + followOffset (world axes)
  Framing,     // cameraDistance behind the target along the camera's own forward
};
// How it turns.
enum class VirtualCameraAim : uint8_t {
  None,    // keeps its transform's rotation
  LookAt,  // faces the lookAt target (+ trackedOffset)
};
template <> struct EnumText<VirtualCameraBody> { static bool Parse(std::string_view, VirtualCameraBody&); static std::string Name(VirtualCameraBody); };
template <> struct EnumText<VirtualCameraAim> { static bool Parse(std::string_view, VirtualCameraAim&); static std::string Name(VirtualCameraAim); };

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  VirtualCameraBody body = VirtualCameraBody::Transposer;
  VirtualCameraAim aim = VirtualCameraAim::LookAt;
  Vec3 followOffset{0, 8, -10};
  float cameraDistance = 10;  // Framing
  Vec3 trackedOffset{0};
  // Seconds to cover most of the way to the wanted position / rotation; 0 follows at once.
  Vec3 damping{1, 1, 1};
  float aimDamping = 0;
  float fieldOfView = 60;
  float orthographicSize = 5;

  void OnEnable() override;
  void OnDisable() override;

  // The order of the last activation; larger is newer.
  uint64_t activationStamp() const { return activationStamp_; }
  bool IsLive() const;
  // Moves at once to the wanted pose, dropping damping for this frame.
  void SnapToTarget() { snap_ = true; }

  // Moves the virtual camera's own transform towards where it wants to be (the rig calls it).
  void UpdateState(float dt);

  static void Fields(FieldList<VirtualCamera>& f);

 private:
  uint64_t activationStamp_ = 0;
  bool snap_ = true;
};

}  // namespace engine
