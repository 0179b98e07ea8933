/*
 * Decides each frame where the output camera stands. Virtual cameras, target groups and impulse
 * sources register with or report to the world's CameraRig, whose Update moves the groups, lets
 * the virtual cameras follow their targets, picks the live one, blends towards it and adds shake.
 * The order matters, since each stage reads what the one before it wrote. The rig remembers its
 * last pose without shake, and new blends start from there.
 */
#include "engine/camera/CameraRig.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Strength of an impulse t seconds into a duration of d; it is 0 outside that span and for an
// unknown shape. Bump rises to 1 at half time and falls back, Rumble swings six times beneath that
// same arc, Explosion starts at 1 and swings three times while fading, and Recoil falls in a
// straight line from 1.
float Envelope(int shape, float t, float d) {
  if (d <= 0 || t < 0 || t >= d) return 0;
  float u = t / d;
  switch (static_cast<ImpulseShape>(shape)) {
    case ImpulseShape::Bump: return std::sin(kPi * u);
    case ImpulseShape::Rumble: return std::sin(kPi * u) * std::sin(2 * kPi * 6 * u);
    case ImpulseShape::Explosion: return (1 - u) * std::cos(2 * kPi * 3 * u);
    case ImpulseShape::Recoil: return 1 - u;
  }
  return 0;
}

float Ease(CameraBlendStyle s, float u) {
  u = math::Clamp01(u);
  // Slow at both ends: a quarter of the way through, this gives 0.0625 * 2.5, about 0.16, and at
  // half way exactly 0.5.
  if (s == CameraBlendStyle::EaseInOut) return u * u * (3 - 2 * u);
  return u;
}
}  // namespace

// The rig is driven by the PostLate phase, which runs it after the frame's LateUpdate has moved
// the objects it follows.
CameraRig::CameraRig(World& world) : world_(world) { world.Subscribe(Phase::PostLate, this); }

void CameraRig::OnPhase(Phase phase, float dt) {
  if (phase == Phase::PostLate) Update(dt);
}

// Registering twice has no effect, so a camera is updated once per frame and a single Unregister
// removes it.
void CameraRig::Register(VirtualCamera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void CameraRig::Unregister(VirtualCamera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }
void CameraRig::Register(CameraTargetGroup* g) {
  if (std::find(groups_.begin(), groups_.end(), g) == groups_.end()) groups_.push_back(g);
}
void CameraRig::Unregister(CameraTargetGroup* g) { groups_.erase(std::remove(groups_.begin(), groups_.end(), g), groups_.end()); }

// The highest priority wins, and a tie goes to the camera enabled last, which holds the larger
// stamp. Returns null when no registered camera is active.
VirtualCamera* CameraRig::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    if (!c->isActiveAndEnabled() || c->destroyed()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
      best = c;
  }
  return best;
}

VirtualCamera* CameraRig::liveCamera() const {
  return live_.Get();
}

float CameraRig::blendProgress() const {
  return blendDuration_ > 0 ? math::Clamp01(blendElapsed_ / blendDuration_) : 1.0f;
}

void CameraRig::SetOutputCamera(Camera* camera) { output_ = camera; }
// Without a camera set, or once the set one is gone, the main camera is looked up afresh on each
// call.
Camera* CameraRig::outputCamera() const { return output_ ? output_.Get() : Camera::Main(world_); }

void CameraRig::AddImpulse(const ImpulseRecord& record) {
  ++impulseCount_;
  impulses_.push_back(record);
  // Only the readable history is trimmed, oldest first. running_ has its own copy of the record,
  // so a shake in progress plays to its end, and impulseCount_ still counts the dropped ones.
  if (impulses_.size() > maxImpulseRecords) impulses_.erase(impulses_.begin(), impulses_.begin() + static_cast<std::ptrdiff_t>(impulses_.size() - maxImpulseRecords));
  running_.push_back(record);
}

void CameraRig::Update(float dt) {
  // Groups go first so that a virtual camera following one sees its position for this frame.
  for (CameraTargetGroup* g : groups_) g->DoUpdate();
  // Each active camera keeps tracking, not just the live one, so a camera that takes over is
  // already in place.
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (cameras_[i]->isActiveAndEnabled()) cameras_[i]->UpdateState(dt);

  // Read before live_ is replaced below, because the listeners receive both cameras.
  VirtualCamera* previous = live_.Get();
  VirtualCamera* now = ChooseLive();
  // Compared by identity: a live camera destroyed this frame already reads as none.
  if (now != liveIdentity_) {
    liveIdentity_ = now;
    // A blend needs a pose to come from: the first live camera, or one that appears after a frame
    // with none, cuts straight in.
    if (hadLive_ && now && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0) {
      // Starts from the pose last shown, not from the old camera, so a switch in the middle of
      // another blend continues without a jump.
      blendFromPos_ = lastPos_;
      blendFromRot_ = lastRot_;
      blendFromFov_ = lastFov_;
      blendFromOrtho_ = lastOrtho_;
      // Time is not advanced in the frame of the switch, so that frame still shows the old pose
      // and movement begins with the next.
      blendElapsed_ = 0;
      blendDuration_ = defaultBlend.time;
      blendStyle_ = defaultBlend.style;
    } else {
      blendDuration_ = 0;
    }
    // Set before the listeners run, so that liveCamera() already gives them the new camera.
    live_ = now;
    for (size_t i = 0; i < liveChanged.size(); ++i) liveChanged[i](now, previous);
  } else if (blendDuration_ > 0) {
    blendElapsed_ += dt;  // blends pause with the game, like the cameras they blend
  }

  // Running impulses: the sum of their envelopes, on scaled time.
  const double t = world_.time().time();
  shake_ = Vec3(0);
  // Finished impulses leave here even when no camera is live, so shakes run out during a gap
  // instead of waiting for the next camera.
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [&](const ImpulseRecord& r) { return t - r.startTime >= r.duration; }),
                 running_.end());
  for (auto& r : running_) shake_ += r.velocity * Envelope(r.shape, static_cast<float>(t - r.startTime), r.duration);

  // The output camera is left where it stands, and clearing hadLive_ makes the next live camera
  // cut in.
  if (!now) {
    hadLive_ = false;
    return;
  }
  Vec3 pos = now->transform().position();
  Quat rot = now->transform().rotation();
  float fov = now->fieldOfView, ortho = now->orthographicSize;
  if (blendDuration_ > 0 && blendElapsed_ < blendDuration_) {
    // The target pose is read anew each frame, so the blend homes in on a live camera that is
    // itself moving. With a time of 2 seconds and 0.5 elapsed, the eased share is about 0.16.
    float u = Ease(blendStyle_, blendElapsed_ / blendDuration_);
    pos = math::Lerp(blendFromPos_, pos, u);
    rot = math::Slerp(blendFromRot_, rot, u);
    fov = math::Lerp(blendFromFov_, fov, u);
    ortho = math::Lerp(blendFromOrtho_, ortho, u);
  } else {
    // Clears a blend that has run out, so its timer stops and the live camera's pose is used
    // directly.
    blendDuration_ = 0;
  }
  // Stored before shake is added; otherwise a blend begun during an impulse would keep the jolt in
  // its starting pose.
  lastPos_ = pos;
  lastRot_ = rot;
  lastFov_ = fov;
  lastOrtho_ = ortho;
  hadLive_ = true;
  if (Camera* cam = outputCamera()) {
    // The shake is turned by the camera's rotation, so an impulse along x moves the view sideways
    // whichever way the camera faces.
    cam->transform().SetPositionAndRotation(pos + rot * shake_, rot);
    cam->fieldOfView = fov;
    cam->orthographicSize = ortho;
  }
}

// --- VirtualCamera ---------------------------------------------------------------------------

bool EnumText<VirtualCameraBody>::Parse(std::string_view s, VirtualCameraBody& v) {
  // An unknown name returns false and leaves v as it was; the other Parse functions here behave
  // alike.
  if (s == "None") v = VirtualCameraBody::None;
  else if (s == "Transposer") v = VirtualCameraBody::Transposer;
  else if (s == "Framing") v = VirtualCameraBody::Framing;
  else return false;
  return true;
}
std::string EnumText<VirtualCameraBody>::Name(VirtualCameraBody v) {
  return v == VirtualCameraBody::None ? "None" : v == VirtualCameraBody::Transposer ? "Transposer" : "Framing";
}
bool EnumText<VirtualCameraAim>::Parse(std::string_view s, VirtualCameraAim& v) {
  if (s == "None") v = VirtualCameraAim::None;
  else if (s == "LookAt") v = VirtualCameraAim::LookAt;
  else return false;
  return true;
}
std::string EnumText<VirtualCameraAim>::Name(VirtualCameraAim v) { return v == VirtualCameraAim::None ? "None" : "LookAt"; }

void VirtualCamera::Fields(FieldList<VirtualCamera>& f) {
  f.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("body", &VirtualCamera::body)
      .Field("aim", &VirtualCamera::aim)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("cameraDistance", &VirtualCamera::cameraDistance)
      .Field("trackedOffset", &VirtualCamera::trackedOffset)
      .Field("damping", &VirtualCamera::damping)
      .Field("aimDamping", &VirtualCamera::aimDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("orthographicSize", &VirtualCamera::orthographicSize);
}
static const bool kVirtualCameraReg = RegisterComponent<VirtualCamera>("VirtualCamera");

void VirtualCamera::OnEnable() {
  auto& rig = world().Service<CameraRig>();
  // Each enabling takes a new, larger stamp, so switching a camera off and on again puts it ahead
  // of others with the same priority.
  activationStamp_ = rig.NextActivationStamp();
  // Makes the next update jump to the target instead of gliding in from wherever the camera was
  // left.
  snap_ = true;
  rig.Register(this);
}
void VirtualCamera::OnDisable() {
  if (auto* rig = world().FindService<CameraRig>()) rig->Unregister(this);
}
bool VirtualCamera::IsLive() const {
  auto* rig = world().FindService<CameraRig>();
  return rig && rig->liveCamera() == this;
}

namespace {
// With a damping of 1 second and steps of half a second, each step covers about 90% of what
// remains: 90% after the first and 99% after the second. Zero or negative damping jumps to the
// target and avoids the division.
float Follow(float current, float target, float damping, float dt) {
  if (damping <= 0) return target;
  // Covers 99% of the distance in `damping` seconds, whatever the frame length.
  return current + (target - current) * (1 - std::exp(-4.605f * dt / damping));
}
}  // namespace

// Moves first and aims second, because the look direction is measured from the new position.
// Without a follow target or a look target, the matching half of the pose stays as other code left
// it.
void VirtualCamera::UpdateState(float dt) {
  Transform& t = transform();
  // A damped step over no time would not move at all, so a dt of 0 or less places the camera
  // directly.
  bool snap = snap_ || dt <= 0;
  snap_ = false;
  if (Transform* f = follow.Get(); f && body != VirtualCameraBody::None) {
    // Transposer adds its offset along world axes, so it does not swing round as the target turns.
    // Framing backs away from the target along the camera's present forward, which is the rotation
    // held before this update aims.
    Vec3 want = body == VirtualCameraBody::Transposer ? f->position() + followOffset
                                                      : f->position() - t.forward() * cameraDistance;
    Vec3 p = t.position();
    if (snap) p = want;
    else p = {Follow(p.x, want.x, damping.x, dt), Follow(p.y, want.y, damping.y, dt), Follow(p.z, want.z, damping.z, dt)};
    t.SetPosition(p);
  }
  if (Transform* l = lookAt.Get(); l && aim == VirtualCameraAim::LookAt) {
    Vec3 dir = l->position() + trackedOffset - t.position();
    // With the target practically at the camera's position there is no direction to look in, so
    // the rotation is kept.
    if (math::SqrMagnitude(dir) > 1e-10f) {
      Quat want = math::LookRotation(dir);
      // The same decay as Follow, used as the slerp share, so aimDamping is also the time to cover
      // 99% of the turn.
      if (snap || aimDamping <= 0) t.SetRotation(want);
      else t.SetRotation(math::Slerp(t.rotation(), want, 1 - std::exp(-4.605f * dt / aimDamping)));
    }
  }
}

// --- CameraTargetGroup -----------------------------------------------------------------------

void CameraTargetGroupMember::Fields(FieldList<CameraTargetGroupMember>& f) {
  f.Field("target", &CameraTargetGroupMember::target).Field("weight", &CameraTargetGroupMember::weight).Field("radius", &CameraTargetGroupMember::radius);
}
void CameraTargetGroup::Fields(FieldList<CameraTargetGroup>& f) { f.Field("members", &CameraTargetGroup::members); }
static const bool kTargetGroupReg = RegisterComponent<CameraTargetGroup>("CameraTargetGroup");

void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
  if (!target) return;
  // Adding a target that is already a member only changes its weight and radius, so it is not
  // counted twice in the average.
  if (int i = FindMember(target); i >= 0) {
    members[static_cast<size_t>(i)].weight = weight;
    members[static_cast<size_t>(i)].radius = radius;
    return;
  }
  members.push_back({Ref<Transform>(target), weight, radius});
}
void CameraTargetGroup::RemoveMember(Transform* target) {
  int i = FindMember(target);
  if (i >= 0) members.erase(members.begin() + i);
}
int CameraTargetGroup::FindMember(Transform* target) const {
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].target.Get() == target) return static_cast<int>(i);
  return -1;
}
// Uses the same test as DoUpdate: a member counts only while its target exists and its weight is
// above 0.
bool CameraTargetGroup::IsEmpty() const {
  for (auto& m : members)
    if (m.target && m.weight > 0) return false;
  return true;
}
// Centres the group on the weighted mean of its members: x 0 with weight 1 and x 10 with weight 3
// give 7.5. The radius then reaches the farthest member's edge, here 7.5 plus that member's own
// radius if both are equal in size. It takes a second pass because distances need the finished
// centre.
void CameraTargetGroup::DoUpdate() {
  Vec3 sum(0);
  float w = 0;
  for (auto& m : members)
    if (Transform* t = m.target.Get(); t && m.weight > 0) {
      sum += t->position() * m.weight;
      w += m.weight;
    }
  // Leaving before radius_ is reset also keeps the last radius.
  if (w <= 0) return;  // an empty group stays where it was
  Vec3 c = sum / w;
  transform().SetPosition(c);
  radius_ = 0;
  for (auto& m : members)
    if (Transform* t = m.target.Get(); t && m.weight > 0) radius_ = std::max(radius_, math::Distance(c, t->position()) + m.radius);
}
void CameraTargetGroup::OnEnable() { world().Service<CameraRig>().Register(this); }
void CameraTargetGroup::OnDisable() {
  if (auto* rig = world().FindService<CameraRig>()) rig->Unregister(this);
}

// --- ImpulseSource ---------------------------------------------------------------------------

bool EnumText<ImpulseShape>::Parse(std::string_view s, ImpulseShape& v) {
  if (s == "Bump") v = ImpulseShape::Bump;
  else if (s == "Rumble") v = ImpulseShape::Rumble;
  else if (s == "Explosion") v = ImpulseShape::Explosion;
  else if (s == "Recoil") v = ImpulseShape::Recoil;
  else return false;
  return true;
}
std::string EnumText<ImpulseShape>::Name(ImpulseShape v) {
  switch (v) {
    case ImpulseShape::Bump: return "Bump";
    case ImpulseShape::Rumble: return "Rumble";
    case ImpulseShape::Explosion: return "Explosion";
    case ImpulseShape::Recoil: return "Recoil";
  }
  return "Bump";
}
void ImpulseSource::Fields(FieldList<ImpulseSource>& f) {
  f.Field("shape", &ImpulseSource::shape)
      .Field("duration", &ImpulseSource::duration)
      .Field("defaultVelocity", &ImpulseSource::defaultVelocity)
      .Field("amplitudeGain", &ImpulseSource::amplitudeGain);
}
static const bool kImpulseReg = RegisterComponent<ImpulseSource>("ImpulseSource");

void ImpulseSource::GenerateImpulse() { GenerateImpulseWithVelocity(defaultVelocity); }
void ImpulseSource::GenerateImpulse(float force) { GenerateImpulseWithVelocity(defaultVelocity * force); }
// The other two overloads end here, so amplitudeGain scales them all. The record copies its values
// and holds no pointer to the source, so a shake goes on unchanged if the source is edited or
// destroyed.
void ImpulseSource::GenerateImpulseWithVelocity(const Vec3& velocity) {
  ImpulseRecord r;
  r.source = object().name();
  r.velocity = velocity * amplitudeGain;
  r.duration = duration;
  // Must be the same clock that CameraRig::Update reads, since the impulse's age is the difference
  // between the two.
  r.startTime = world().time().time();
  r.shape = static_cast<int>(shape);
  world().Service<CameraRig>().AddImpulse(r);
}

}  // namespace engine
