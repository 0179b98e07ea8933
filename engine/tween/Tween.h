#pragma once
// Tweens: values that run from where they are to where they should be over time, on one of
// three clocks, with eases, loops, delays and callbacks.
//
//   using engine::Tween;
//   Tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete([] {...});
//   Tween::DelayedCall(1.0f, [] {...}).SetTarget(this);     // real time unless told otherwise
//   auto s = Tween::NewSequence();
//   s.Append(Tween::Scale(t, Vec3(1.2f), 0.1f)).Append(Tween::Scale(t, Vec3(1), 0.1f))
//    .AppendCallback([] {...}).SetLoops(-1, engine::LoopType::Yoyo);
//   Tween::KillById("countdown");  Tween::KillTarget(transform);
//
// The statics reach the current world's TweenManager (World::Current()). A Tween value is a
// handle: it reads as dead (IsActive() false) once the tween was killed or, with auto-kill
// (the default), once it completed; calls on a dead handle do nothing. A tween whose target
// (an object, component, transform or widget interface) is destroyed stops without calling
// back. Values are captured when the tween starts (after its delay), not when it is made.
// Handles belong to one world and must not outlive it. The default ease is OutQuad
// (Linear for sequences, delayed calls, paths and shakes).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
class TweenManager;
class World;

enum class TweenClock {
  Scaled,       // scaled frame time: stands still at time scale 0
  Real,         // unscaled frame time: ignores the time scale
  PhysicsStep,  // advances once per fixed step, by the fixed step
};

enum class LoopType { Restart, Yoyo };

// Something with a colour a tween can drive (images, texts, material colours).
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(const Color& c) = 0;
};

// Something with a fill amount in [0, 1] (filled images).
class IFillTarget {
 public:
  virtual ~IFillTarget() = default;
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;
};

class Tween {
 public:
  Tween() = default;

  // --- transforms ------------------------------------------------------------------
  static Tween Move(Transform* t, const Vec3& to, float duration);
  static Tween MoveX(Transform* t, float to, float duration);
  static Tween MoveY(Transform* t, float to, float duration);
  static Tween MoveZ(Transform* t, float to, float duration);
  static Tween LocalMove(Transform* t, const Vec3& to, float duration);
  static Tween LocalMoveX(Transform* t, float to, float duration);
  static Tween LocalMoveY(Transform* t, float to, float duration);
  static Tween LocalMoveZ(Transform* t, float to, float duration);
  // To a rotation given as Euler degrees, the shortest way.
  static Tween Rotate(Transform* t, const Vec3& toEuler, float duration);
  static Tween LocalRotate(Transform* t, const Vec3& toEuler, float duration);
  static Tween RotateQuat(Transform* t, const Quat& to, float duration);
  // Turns by `byEuler` on top of the current local rotation (whole turns count: 0,360,0
  // spins once), about the axis of the vector by its length in degrees; other tweens on
  // the same rotation still blend.
  static Tween RotateAdd(Transform* t, const Vec3& byEuler, float duration);
  static Tween Scale(Transform* t, const Vec3& to, float duration);
  static Tween Scale(Transform* t, float to, float duration) { return Scale(t, Vec3(to), duration); }
  // Jumps `count` times to `to`, each arc `height` high.
  static Tween Jump(Transform* t, const Vec3& to, float height, int count, float duration);
  static Tween LocalJump(Transform* t, const Vec3& to, float height, int count, float duration);
  // Swings by `strength` and back, `vibrato` swings, the back swings scaled by
  // `elasticity` (0 = never past the start, 1 = as far back as forward).
  static Tween PunchPosition(Transform* t, const Vec3& strength, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Transform* t, const Vec3& strength, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform* t, const Vec3& strengthEuler, float duration, int vibrato = 10, float elasticity = 1);
  // Random offsets up to `strength`, `vibrato` changes per second, fading out to the start.
  static Tween ShakePosition(Transform* t, const Vec3& strength, float duration, int vibrato = 10, bool fadeOut = true);
  static Tween ShakeRotation(Transform* t, const Vec3& strengthEuler, float duration, int vibrato = 10, bool fadeOut = true);
  static Tween ShakeScale(Transform* t, const Vec3& strength, float duration, int vibrato = 10, bool fadeOut = true);
  // Catmull-Rom path from the current position through `points`, at even speed.
  static Tween Path(Transform* t, std::vector<Vec3> points, float duration);
  static Tween LocalPath(Transform* t, std::vector<Vec3> points, float duration);

  // --- widgets and values ----------------------------------------------------------
  static Tween Fill(IFillTarget* target, float to, float duration);
  static Tween ColorTo(IColorTarget* target, const Color& to, float duration);
  static Tween Fade(IColorTarget* target, float toAlpha, float duration);
  static Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  // Rounded to the nearest integer; onValue runs only when the shown value changes.
  static Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
  // Runs `call` after `seconds`. Real time by default; pass TweenClock::Scaled to count
  // scaled time.
  static Tween DelayedCall(float seconds, std::function<void()> call, TweenClock clock = TweenClock::Real);

  static Tween NewSequence();

  // --- by id or target, in the current world ------------------------------------------
  // Kill: stops without calling OnComplete (OnKill runs). complete=true completes first.
  // Targets match by their object: a Transform stands for its scene object.
  static int KillById(std::string_view id, bool complete = false);
  static int CompleteById(std::string_view id);
  template <class T>
  static int KillTarget(T* target, bool complete = false) { return KillTargetKey(KeyOf(target), complete); }
  template <class T>
  static int CompleteTarget(T* target) { return CompleteTargetKey(KeyOf(target)); }
  // Any live tween on the target that has not completed, paused ones included.
  template <class T>
  static bool IsTweening(T* target) { return IsTweeningKey(KeyOf(target)); }
  static void KillAll();

  // --- settings (chainable; before the tween starts unless noted) --------------------
  Tween& SetEase(Ease ease);
  // loops = -1 runs forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Off: a completed tween stays (not playing) until killed; Restart() plays it again.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetClock(TweenClock clock);
  Tween& SetUpdate(bool ignoreTimeScale) { return SetClock(ignoreTimeScale ? TweenClock::Real : TweenClock::Scaled); }
  Tween& SetId(std::string id);
  // Ties the tween to an object (or a Transform, component or widget interface): when it
  // is destroyed the tween stops silently; KillTarget finds it.
  template <class T>
  Tween& SetTarget(T* target) { return SetTargetKey(KeyOf(target)); }

  Tween& OnComplete(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnKill(std::function<void()> f);
  Tween& OnStart(std::function<void()> f);
  // At the end of each loop (also the last).
  Tween& OnStepComplete(std::function<void()> f);

  // --- sequences (on a handle made by NewSequence) ------------------------------------
  // The appended tween becomes part of the sequence: it runs on the sequence's clock and
  // can no longer be played, paused or killed on its own. Infinite loops inside are run once.
  Tween& Append(Tween t);
  // At the same start time as the last appended or inserted tween.
  Tween& Join(Tween t);
  Tween& Insert(float atSeconds, Tween t);
  Tween& AppendInterval(float seconds);
  Tween& PrependInterval(float seconds);
  Tween& AppendCallback(std::function<void()> f);
  Tween& InsertCallback(float atSeconds, std::function<void()> f);

  // --- control ----------------------------------------------------------------------
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // From the beginning (delay included), with the start values captured the first time.
  void Restart(bool includeDelay = true);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Length of one loop (a sequence: its whole timeline), without the delay.
  float Duration() const;
  // Seconds played since the start, the delay included.
  float Elapsed() const;
  // The object the tween is tied to, or nullptr.
  const Object* target() const;

  // What a target is known by: the Object itself, a Transform's scene object, or the
  // object behind a widget interface.
  template <class T>
  static const Object* KeyOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return p;
    else return KeyOfOther(p);
  }

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenManager;
  Tween(TweenManager* m, uint32_t index, uint32_t gen) : manager_(m), index_(index), gen_(gen) {}
  Tween& SetTargetKey(const Object* key);
  static const Object* KeyOfOther(const Transform* t);
  static const Object* KeyOfOther(const IColorTarget* t);
  static const Object* KeyOfOther(const IFillTarget* t);
  static int KillTargetKey(const Object* key, bool complete);
  static int CompleteTargetKey(const Object* key);
  static bool IsTweeningKey(const Object* key);

  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace engine
