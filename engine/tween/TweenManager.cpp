/*
 * Runs pooled tweens for one world. Create hands out records, and on each clock's phase Advance
 * adds the time step and calls Goto, which turns elapsed time into a loop and a 0 to 1 position;
 * ApplyAt then writes the value to the target. A sequence's children skip Advance: ApplyAt calls
 * Goto on them from the parent's timeline. Killing only marks a record; the sweep at the end of
 * Advance releases it, so callbacks can kill tweens while records are in use. After any callback,
 * the code checks killed again before going on.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/TweenData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using namespace tweenkind;

namespace {

// Slack in seconds for rounding, so that a sum of frame times just short of an end still counts as
// reaching it.
constexpr double kEps = 1e-6;
constexpr float kPi = 3.14159265358979f;
// Samples per path segment. CaptureStart builds the length table with it and ApplyAt converts
// table indices back with it, so both must use the same value.
constexpr int kPathResolution = 10;

// Mixes the bits of x. The same input gives the same output, which lets a shake recompute its
// offsets on each frame without storing them.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16; x *= 0x7feb352dU;
  x ^= x >> 15; x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// The low 24 bits run from 0 to 16777215; dividing by 8388607.5 gives 0 to 2, and subtracting 1
// gives -1 to 1.
float HashUnit(uint32_t seed, uint32_t k, uint32_t axis) {  // [-1, 1]
  return static_cast<float>(Hash(seed ^ Hash(k * 3 + axis + 1)) & 0xffffff) / 8388607.5f - 1.0f;
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the curve between them.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// The whole part of s picks the segment and the rest is the place within it. With 3 points, s = 2
// is clamped to segment 1 with u = 1, which is the last point. At either end the missing neighbour
// is replaced by the end point itself.
Vec3 PathPoint(const std::vector<Vec3>& pts, float s) {  // s in [0, segments]
  int segs = static_cast<int>(pts.size()) - 1;
  if (segs <= 0) return pts.empty() ? Vec3(0) : pts[0];
  int i = std::clamp(static_cast<int>(std::floor(s)), 0, segs - 1);
  float u = s - static_cast<float>(i);
  const Vec3& p1 = pts[i];
  const Vec3& p2 = pts[i + 1];
  const Vec3& p0 = i > 0 ? pts[i - 1] : p1;
  const Vec3& p3 = i + 2 <= segs ? pts[i + 2] : p2;
  return CatmullRom(p0, p1, p2, p3, u);
}

Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// ---- manager ------------------------------------------------------------------------------

TweenManager::TweenManager(World& world) : world_(world) {
  world_.Subscribe(Phase::Tweens, this);
  world_.Subscribe(Phase::FixedEarly, this);
  pool_.reserve(256);
  active_.reserve(256);
}

TweenManager::~TweenManager() = default;

int TweenManager::activeCount() const {
  int n = 0;
  for (uint32_t i : active_) {
    const TweenData& d = *pool_[i];
    if (!d.killed && d.parent < 0 && !TargetGone(d)) ++n;
  }
  return n;
}

// Turns a handle's index and generation into its record. Release raises the generation, so an old
// handle gets null even after its slot is reused.
TweenData* TweenManager::Get(uint32_t index, uint32_t gen) {
  if (index >= pool_.size()) return nullptr;
  TweenData& d = *pool_[index];
  return (d.inUse && d.gen == gen && !d.killed && !TargetGone(d)) ? &d : nullptr;
}

const TweenData* TweenManager::Get(uint32_t index, uint32_t gen) const {
  return const_cast<TweenManager*>(this)->Get(index, gen);
}

Tween TweenManager::Create(int kind) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.push_back(std::make_unique<TweenData>());
  }
  // Records live behind unique_ptr, so references to them stay valid when pool_ grows. A reused
  // one already has its defaults, because Release resets it.
  TweenData& d = *pool_[index];
  d.inUse = true;
  d.kind = kind;
  d.seed = NextSeed();
  // A sequence's ease bends its whole timeline, so it starts out linear and its children keep
  // their own timing.
  if (kind == kSequence || kind == kDelay) d.ease = Ease::Linear;
  const Time& t = world_.time();
  // The epochs stop a tween from advancing in the frame or step that made it. If the step count is
  // 4 inside a step, the epoch is 5 and Advance in that step also computes 5, so it skips the
  // tween. Made between steps, the epoch is 4 and the next step runs it.
  d.frameEpoch = t.frameCount();
  d.stepEpoch = t.inFixedStep() ? t.fixedStepCount() + 1 : t.fixedStepCount();
  active_.push_back(index);
  return Tween(this, index, d.gen);
}

// Watches both the object the tween is tied to and the one it writes to. A tween with neither
// token is never gone.
bool TweenManager::TargetGone(const TweenData& d) const {
  return (d.life && !d.life->alive) || (d.ownLife && !d.ownLife->alive);
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. Endless tweens
// return infinity, so Complete and Adopt set a finite loop count before they use the total.
double TweenManager::TotalTime(const TweenData& d) const {
  if (d.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(d.delay) + static_cast<double>(d.duration) * std::max(1, d.loops);
}

void TweenManager::OnPhase(Phase phase, float dt) {
  // The frame phase serves two clocks, so each step is read from the world's time and dt is used
  // only for fixed steps.
  if (phase == Phase::Tweens) {
    Advance(TweenClock::Scaled, world_.time().deltaTime());
    Advance(TweenClock::Real, world_.time().unscaledDeltaTime());
  } else if (phase == Phase::FixedEarly) {
    Advance(TweenClock::PhysicsStep, dt);
  }
}

void TweenManager::Advance(TweenClock clock, double dt) {
  const Time& time = world_.time();
  const uint64_t frame = time.frameCount();
  const uint64_t step = time.fixedStepCount() + 1;
  ++updating_;
  // Tweens added by callbacks during this pass lie beyond n and wait for a later one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData& d = *pool_[active_[i]];
    if (d.killed || d.parent >= 0 || d.clock != clock) continue;
    if (TargetGone(d)) {
      d.killed = true;  // dropped without calling back
      continue;
    }
    if (!d.playing || d.complete) continue;
    if (clock == TweenClock::PhysicsStep ? step <= d.stepEpoch : frame <= d.frameEpoch) continue;
    d.elapsed += dt;
    // Goto returns false when the tween finished or was killed. Testing complete again spares a
    // tween that its own OnComplete restarted, since Restart clears the flag.
    if (!Goto(d, d.elapsed, true) && !d.killed && d.complete && d.autoKill) Kill(d, false);
  }
  --updating_;
  // Only the outermost pass removes records. An inner one would shift active_ and reset records
  // that the outer loop still uses.
  if (updating_ > 0) return;
  size_t w = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    uint32_t idx = active_[i];
    TweenData& d = *pool_[idx];
    if (d.parent >= 0) continue;  // owned by a sequence now
    if (d.killed || TargetGone(d)) {
      Release(idx);
      continue;
    }
    active_[w++] = idx;
  }
  active_.resize(w);
}

void TweenManager::Release(uint32_t index) {
  TweenData& d = *pool_[index];
  // Keeps an index from entering free_ twice, which would give one record to two tweens.
  if (!d.inUse) return;
  for (auto& item : d.items)
    if (item.child >= 0) Release(static_cast<uint32_t>(item.child));
  d.Reset();
  d.inUse = false;
  ++d.gen;
  free_.push_back(index);
}

// Resolves start and end values from the target's current state. Goto calls it once, when the
// delay has passed; Restart leaves started set, so a replay uses the same values.
void TweenManager::CaptureStart(TweenData& d) {
  Transform* tf = d.tf;
  switch (d.kind) {
    case kMove:
    case kLocalMove: {
      d.v0 = d.kind == kMove ? tf->position() : tf->localPosition();
      d.v1 = d.v0;
      for (int a = 0; a < 3; ++a)
        if (d.axis & (1 << a)) d.v1[a] = d.relative ? d.v0[a] + d.in[a] : d.in[a];
      break;
    }
    case kRotate:
    case kLocalRotate: {
      d.q0 = d.kind == kRotate ? tf->rotation() : tf->localRotation();
      Quat to = d.useQuat ? d.qIn : math::Euler(d.in);
      // A relative turn is multiplied on the right, so it is applied in the frame of the start
      // rotation.
      d.q1 = d.relative ? d.q0 * to : to;
      break;
    }
    case kRotateAdd: d.lastProgress = 0; break;
    case kScale:
      d.v0 = tf->localScale();
      d.v1 = d.relative ? d.v0 + d.in : d.in;
      break;
    case kJump:
    case kLocalJump:
      d.v0 = d.kind == kJump ? tf->position() : tf->localPosition();
      d.v1 = d.relative ? d.v0 + d.in : d.in;
      break;
    case kPunchPos:
    case kShakePos: d.v0 = tf->localPosition(); break;
    case kPunchScale:
    case kShakeScale: d.v0 = tf->localScale(); break;
    case kPunchRot:
    case kShakeRot: d.q0 = tf->localRotation(); break;
    case kPath:
    case kLocalPath: {
      d.v0 = d.kind == kPath ? tf->position() : tf->localPosition();
      if (d.relative)
        for (auto& p : d.points) p += d.v0;
      // Comes after the relative shift, or the start point itself would be shifted by v0 too.
      d.points.insert(d.points.begin(), d.v0);
      // Arc length by samples, so the path runs at even speed.
      int segs = static_cast<int>(d.points.size()) - 1;
      // cum[k] is the length from the start to sample k. A start and two given points make 2
      // segments, so the table gets 21 entries.
      d.cum.assign(1, 0.0f);
      Vec3 prev = d.v0;
      for (int k = 1; k <= segs * kPathResolution; ++k) {
        Vec3 p = PathPoint(d.points, static_cast<float>(k) / kPathResolution);
        d.cum.push_back(d.cum.back() + glm::length(p - prev));
        prev = p;
      }
      break;
    }
    case kFill:
      d.f0 = d.fillTarget->GetFillAmount();
      d.f1 = d.relative ? d.f0 + d.fIn : d.fIn;
      break;
    case kColor:
    case kColorFn:
      d.c0 = d.kind == kColor ? d.colorTarget->GetTweenColor() : d.getColor();
      d.c1 = d.cIn;
      break;
    case kFade:
      d.f0 = d.colorTarget->GetTweenColor().a;
      d.f1 = d.relative ? d.f0 + d.fIn : d.fIn;
      break;
    case kFloat:
    case kInt:
      if (d.relative) d.f1 = d.f0 + d.f1;
      break;
    default: break;
  }
}

// Writes the value for one moment of a loop. t is the plain position and e the eased one, which
// some eases may take outside 0 to 1.
void TweenManager::ApplyAt(TweenData& d, float t, float e) {
  Transform* tf = d.tf;
  switch (d.kind) {
    case kMove:
    case kLocalMove: {
      Vec3 p = d.v0 + (d.v1 - d.v0) * e;
      // Components this tween doesn't drive are read back from the transform, so a MoveX and a
      // MoveY can run together on one object.
      if (d.axis != 7) {
        Vec3 cur = d.kind == kMove ? tf->position() : tf->localPosition();
        for (int a = 0; a < 3; ++a)
          if (!(d.axis & (1 << a))) p[a] = cur[a];
      }
      if (d.kind == kMove) tf->SetPosition(p);
      else tf->SetLocalPosition(p);
      break;
    }
    case kRotate:
    case kLocalRotate: {
      // The ends use the stored rotations exactly, so an ease that overshoots does not turn past
      // either of them.
      Quat q = e >= 1 ? d.q1 : (e <= 0 ? d.q0 : glm::normalize(glm::slerp(d.q0, d.q1, e)));
      if (d.kind == kRotate) tf->SetRotation(q);
      else tf->SetLocalRotation(q);
      break;
    }
    case kRotateAdd: {
      float len = glm::length(d.in);
      if (len > 0) {
        // Applies only the turn since the last call, so other changes to the rotation survive and
        // turns beyond 180 degrees work. For {0, 360, 0}, going from e = 0.25 to 0.5 adds 90
        // degrees. Going back to e = 0 undoes the turn.
        float delta = (e - d.lastProgress) * len;
        tf->SetLocalRotation(glm::normalize(tf->localRotation() * math::AngleAxis(delta, d.in / len)));
      }
      d.lastProgress = e;
      break;
    }
    case kScale: tf->SetLocalScale(d.v0 + (d.v1 - d.v0) * e); break;
    case kJump:
    case kLocalJump: {
      Vec3 p = d.v0 + (d.v1 - d.v0) * e;
      // The arc follows t while the travel follows e, so the hops are evenly timed under any ease.
      // With 2 jumps, t = 0.25 gives f = 0.5 and the full height. At t = 1, k stays at the last
      // jump and f = 1, which lands at zero height.
      float s = t * static_cast<float>(d.count);
      float k = std::min(std::floor(s), static_cast<float>(d.count - 1));
      float f = s - k;
      p.y += d.height * 4.0f * f * (1.0f - f);
      if (d.kind == kJump) tf->SetPosition(p);
      else tf->SetLocalPosition(p);
      break;
    }
    case kPunchPos:
    case kPunchScale:
    case kPunchRot: {
      float w = 0;
      // At and beyond the ends the offset is exactly zero, so the target returns to its captured
      // value without rounding error.
      if (e > 0 && e < 1) {
        // vibrato counts half waves, forward and back in turn, fading by 1 - e. With 10, e = 0.05
        // gives 0.95 forward; e = 0.15 gives 0.85 back, times elasticity.
        w = std::sin(e * kPi * static_cast<float>(d.vibrato)) * (1.0f - e);
        if (w < 0) w *= d.elasticity;
      }
      Vec3 off = d.in * w;
      if (d.kind == kPunchPos) tf->SetLocalPosition(d.v0 + off);
      else if (d.kind == kPunchScale) tf->SetLocalScale(d.v0 + off);
      else tf->SetLocalRotation(d.q0 * math::Euler(off));
      break;
    }
    case kShakePos:
    case kShakeScale:
    case kShakeRot: {
      // Number of intervals between random keys: vibrato 10 over 0.5 seconds gives 5. At least 2
      // are needed, because the first and last keys are zero and only those between them move the
      // target.
      int n = std::max(2, static_cast<int>(std::lround(d.vibrato * d.duration)));
      float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
      int k = std::min(static_cast<int>(s), n - 1);
      float f = s - static_cast<float>(k);
      auto key = [&](int i) {
        if (i <= 0 || i >= n) return Vec3(0);
        // With 5 intervals, key 2 is scaled by 1 - 2/5 = 0.6.
        float amp = d.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        return Vec3(HashUnit(d.seed, i, 0), HashUnit(d.seed, i, 1), HashUnit(d.seed, i, 2)) * d.in * amp;
      };
      Vec3 off = key(k) + (key(k + 1) - key(k)) * f;
      if (d.kind == kShakePos) tf->SetLocalPosition(d.v0 + off);
      else if (d.kind == kShakeScale) tf->SetLocalScale(d.v0 + off);
      else tf->SetLocalRotation(d.q0 * math::Euler(off));
      break;
    }
    case kPath:
    case kLocalPath: {
      Vec3 p;
      if (e >= 1) p = d.points.back();
      else if (e <= 0 || d.cum.back() <= 0) p = d.points.front();
      else {
        float dist = e * d.cum.back();
        // Finds the two samples around the wanted distance and blends between them. With lengths
        // 0, 1, 3 and distance 2, i = 1 and f = 0.5, so the path is read at 1.5 / 10 = 0.15.
        auto it = std::upper_bound(d.cum.begin(), d.cum.end(), dist);
        size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - d.cum.begin())) - 1;
        i = std::min(i, d.cum.size() - 2);
        float span = d.cum[i + 1] - d.cum[i];
        float f = span > 0 ? (dist - d.cum[i]) / span : 0;
        p = PathPoint(d.points, (static_cast<float>(i) + f) / kPathResolution);
      }
      if (d.kind == kPath) tf->SetPosition(p);
      else tf->SetLocalPosition(p);
      break;
    }
    case kFill: d.fillTarget->SetFillAmount(d.f0 + (d.f1 - d.f0) * e); break;
    case kColor: d.colorTarget->SetTweenColor(LerpColor(d.c0, d.c1, e)); break;
    case kColorFn: d.setColor(LerpColor(d.c0, d.c1, e)); break;
    case kFade: {
      // Reads the colour anew each time, so changes made elsewhere to red, green and blue are
      // kept.
      Color c = d.colorTarget->GetTweenColor();
      c.a = d.f0 + (d.f1 - d.f0) * e;
      d.colorTarget->SetTweenColor(c);
      break;
    }
    case kFloat:
      if (d.onFloat) d.onFloat(d.f0 + (d.f1 - d.f0) * e);
      break;
    case kInt: {
      int v = static_cast<int>(std::lround(d.f0 + (d.f1 - d.f0) * e));
      // hasLastInt makes the first value reach onInt even when it equals the default 0 in lastInt.
      if (!d.hasLastInt || v != d.lastInt) {
        d.hasLastInt = true;
        d.lastInt = v;
        if (d.onInt) d.onInt(v);
      }
      break;
    }
    case kSequence: {
      // L is the place on the timeline in seconds, after the sequence's ease.
      const double L = static_cast<double>(e) * d.duration;
      // Runs once when the sequence enters another loop. A yoyo loop leaves its children alone,
      // since the timeline itself runs back through them; callbacks are armed again for both loop
      // types.
      if (d.curLoop != d.seqLoop) {
        // A restart loop puts every child back to its start, latest first.
        if (d.loopType == LoopType::Restart)
          for (size_t k = d.items.size(); k-- > 0;) {
            if (d.items[k].child < 0) continue;
            TweenData& c = *pool_[d.items[k].child];
            if (!c.started || c.killed || TargetGone(c)) continue;
            c.complete = false;
            c.completedLoops = 0;
            c.curLoop = 0;
            c.elapsed = 0;
            c.hasLastInt = false;
            // Going from the last child to the first lets the earliest one write last, so when
            // several drive the same property its start value is the one that stays.
            ApplyAt(c, 0, 0);
          }
        for (auto& item : d.items) item.fired = false;
        d.seqLoop = d.curLoop;
      }
      const size_t n = d.items.size();
      for (size_t j = 0; j < n; ++j) {
        // A backward pass visits items in reverse, so the earlier of two children on one property
        // writes last, just as the later one does going forward.
        SeqItem& item = d.items[d.reversed ? n - 1 - j : j];
        if (item.child < 0) {
          bool due = d.reversed ? item.at + kEps >= L : item.at <= L + kEps;
          if (!item.fired && due) {
            item.fired = true;
            if (item.call) item.call();
            if (d.killed) return;
          }
          continue;
        }
        TweenData& c = *pool_[item.child];
        if (c.killed || TargetGone(c)) continue;
        double local = L - item.at;
        if (local < 0) {
          // A child that has not been reached must not start yet, or it would capture its values
          // too early. One already started is held at its beginning.
          if (!c.started) continue;
          local = 0;
        }
        double total = TotalTime(c);
        if (local > total) local = total;
        // A finished child is left alone, or it would go on writing its end value over other
        // changes to the same property.
        if (c.complete && local + kEps >= total) continue;
        // The timeline has moved back inside this child, so it has to play again.
        if (local + kEps < total) c.complete = false;
        c.elapsed = local;
        Goto(c, local, true);
        if (d.killed) return;
      }
      break;
    }
    default: break;
  }
}

// Places the tween at `time`, delay included, and returns true while there is more to play. With
// fire set, callbacks run in the order onStart, onUpdate, onStepComplete, call, onComplete.
bool TweenManager::Goto(TweenData& d, double time, bool fire) {
  if (time < d.delay) {
    // Before the first start the target is not touched. After a restart, the delay holds it at the
    // start value.
    if (d.started) ApplyAt(d, 0, EvaluateEase(d.ease, 0));
    return true;
  }
  if (!d.started) {
    d.started = true;
    CaptureStart(d);
    if (fire && d.onStart) {
      d.onStart();
      if (d.killed) return false;
    }
  }
  const double total = TotalTime(d);
  const double local = time - d.delay;
  bool finished = false;
  int loop = 0;
  double t = 1;
  // A zero duration finishes at once, even with endless loops, and avoids the division below.
  if (d.duration <= 0) {
    finished = true;
    loop = std::max(0, d.loops - 1);
  } else if (d.loops >= 0 && time + kEps >= total) {
    finished = true;
    loop = std::max(1, d.loops) - 1;
  } else {
    loop = static_cast<int>(std::floor(local / d.duration));
    // With duration 0.5 and local 0.7, loop is 1 and t is 0.4; a yoyo turns that into 0.6. A yoyo
    // of 2 loops finishes on loop 1 with t = 0, back at its start.
    t = (local - loop * static_cast<double>(d.duration)) / d.duration;
  }
  d.reversed = d.loopType == LoopType::Yoyo && (loop % 2 == 1);
  if (d.reversed) t = 1 - t;
  d.curLoop = loop;
  float tf = static_cast<float>(t);
  ApplyAt(d, tf, EvaluateEase(d.ease, tf));
  if (d.killed) return false;
  if (fire && d.onUpdate) {
    d.onUpdate();
    if (d.killed) return false;
  }
  int done = finished ? loop + 1 : loop;
  // Reports a loop end only when the count grows, so further frames in the same loop do not repeat
  // it.
  if (done > d.completedLoops) {
    d.completedLoops = done;
    if (fire && d.onStepComplete) {
      d.onStepComplete();
      if (d.killed) return false;
    }
  }
  if (!finished) return true;
  // Set before the callbacks, so that a Restart made from one of them can clear it.
  d.complete = true;
  if (fire) {
    // Copies, so that a callback may kill or reuse this tween safely.
    if (d.call) {
      auto call = d.call;
      call();
      if (d.killed) return false;
    }
    if (d.onComplete) {
      auto cb = d.onComplete;
      cb();
    }
  }
  return false;
}

// Marks the tween dead and runs onKill. The record stays in the pool until the sweep in Advance.
// If the target is gone, no callback runs.
void TweenManager::Kill(TweenData& d, bool complete) {
  if (d.killed || !d.inUse) return;
  if (TargetGone(d)) {
    d.killed = true;
    return;
  }
  if (complete && !d.complete) Complete(d);
  // Complete may already have killed an auto-kill tween; going on would run onKill twice.
  if (d.killed) return;
  // Set before onKill, so a kill made from inside that callback returns at once.
  d.killed = true;
  if (d.onKill) {
    auto cb = d.onKill;
    cb();
  }
}

void TweenManager::Complete(TweenData& d) {
  if (d.killed || d.complete || TargetGone(d)) return;
  if (d.loops < 0) {
    // Endless: finish the loop it is in.
    int loop = d.duration > 0 ? static_cast<int>(std::floor(std::max(0.0, d.elapsed - d.delay) / d.duration)) : 0;
    // With delay 1, duration 2 and elapsed 6, loop is 2, so loops becomes 3 and the total 7.
    d.loops = loop + 1;
  }
  d.elapsed = TotalTime(d);
  Goto(d, d.elapsed, true);
  // A child is not killed on completing, since its sequence may need to play it again.
  if (!d.killed && d.autoKill && d.parent < 0) Kill(d, false);
}

void TweenManager::Restart(TweenData& d, bool includeDelay) {
  d.complete = false;
  d.playing = true;
  d.completedLoops = 0;
  d.curLoop = d.seqLoop = 0;
  d.hasLastInt = false;
  // Leaving out the delay means starting with it already used up.
  d.elapsed = includeDelay ? 0 : d.delay;
  if (d.kind == kSequence)
    for (size_t k = d.items.size(); k-- > 0;) {
      d.items[k].fired = false;
      if (d.items[k].child < 0) continue;
      TweenData& c = *pool_[d.items[k].child];
      if (!c.started || TargetGone(c)) continue;
      c.complete = false;
      c.completedLoops = 0;
      c.curLoop = 0;
      c.elapsed = 0;
      c.hasLastInt = false;
      // Uses the values captured at the first start, which is why children that never started are
      // skipped above.
      ApplyAt(c, 0, 0);
    }
  else if (d.started)
    ApplyAt(d, 0, EvaluateEase(d.ease, 0));
}

void TweenManager::Adopt(TweenData& seq, uint32_t childIndex, float at) {
  TweenData& child = *pool_[childIndex];
  if (child.loops < 0) {
    Log::Warn("tween: an endless loop inside a sequence runs once");
    child.loops = 1;
  }
  // The code here only tests whether parent is negative; any other value takes the child out of
  // Advance and of the searches by id and target.
  child.parent = 1;
  child.playing = true;
  SeqItem item;
  item.at = at;
  item.child = static_cast<int>(childIndex);
  seq.items.push_back(std::move(item));
  seq.lastAt = at;
  // The timeline grows to hold the child and never shrinks: a child of 0.5 seconds placed at 0.8
  // makes a 1 second sequence last 1.3.
  seq.duration = std::max(seq.duration, static_cast<float>(at + TotalTime(child)));
}

int TweenManager::KillById(std::string_view id, bool complete) {
  int n = 0;
  // Goes by index because callbacks may add tweens and so move the storage of active_. The size is
  // read on each turn, so tweens added meanwhile are visited too.
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenData& d = *pool_[active_[i]];
    if (d.killed || d.parent >= 0 || d.id != id) continue;
    Kill(d, complete);
    ++n;
  }
  return n;
}

int TweenManager::CompleteById(std::string_view id) {
  int n = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenData& d = *pool_[active_[i]];
    if (d.killed || d.parent >= 0 || d.id != id) continue;
    Complete(d);
    // Counts matches, so a tween that had already completed is included.
    ++n;
  }
  return n;
}

int TweenManager::KillTarget(const Object* key, bool complete) {
  // Tweens without a target have a null key, so a null search would match them all.
  if (!key) return 0;
  int n = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenData& d = *pool_[active_[i]];
    if (d.killed || d.parent >= 0 || d.key != key) continue;
    Kill(d, complete);
    ++n;
  }
  return n;
}

int TweenManager::CompleteTarget(const Object* key) {
  if (!key) return 0;
  int n = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenData& d = *pool_[active_[i]];
    if (d.killed || d.parent >= 0 || d.key != key) continue;
    Complete(d);
    ++n;
  }
  return n;
}

bool TweenManager::IsTweening(const Object* key) const {
  if (!key) return false;
  for (uint32_t i : active_) {
    const TweenData& d = *pool_[i];
    // Paused tweens count, and so do those still waiting out their delay; children of sequences do
    // not.
    if (!d.killed && d.parent < 0 && d.key == key && !d.complete && !TargetGone(d)) return true;
  }
  return false;
}

void TweenManager::KillAll() {
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenData& d = *pool_[active_[i]];
    // Children are passed over; they are released together with their sequence.
    if (d.parent < 0) Kill(d, false);
  }
}

}  // namespace engine
