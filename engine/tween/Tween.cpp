/*
 * Makes tweens and lets callers configure, chain and control them through small handles. A maker
 * asks the TweenManager for an entry of some kind, fills in its TweenData and returns a handle of
 * manager, index and generation. Later calls on the handle look the entry up again and do nothing
 * when there is none, so a failed maker can return an empty handle that chains as usual. Setters
 * only store values; killing, completing and restarting go to the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using namespace tweenkind;

namespace {

// Null means there is no current world; callers turn that into an empty handle or a count of 0.
TweenManager* Manager() {
  World* w = World::Current();
  if (!w) {
    Log::ErrorOnce("tween-no-world", "tween: no current world; the tween is not made");
    return nullptr;
  }
  return &w->Service<TweenManager>();
}

// Key and life are set together so that the life is that of the object the tween is filed under; a
// null key clears both.
void Bind(TweenData& d, const Object* key) {
  d.key = key;
  d.life = key ? key->life() : nullptr;
}

// A tween on a transform: kind, duration, and the transform as target.
Tween MakeOn(Transform* t, int kind, float duration, TweenData** out) {
  *out = nullptr;
  if (!t) {
    Log::ErrorOnce("tween-null-transform", "tween: no transform given; the tween is not made");
    return {};
  }
  // The target's own world, which is the current one unless a test runs two.
  TweenManager* m = &t->object().world().Service<TweenManager>();
  Tween h = m->Create(kind);
  TweenData& d = m->Data(h);
  d.tf = t;
  d.duration = duration;
  Bind(d, &t->object());
  // Keeps the life of the animated object apart from the key's. SetTargetKey can later file the
  // tween under another object, and ownLife still refers to the one being animated.
  d.ownLife = d.life;
  *out = &d;
  return h;
}

// For tweens without a transform. They are made in the current world and no object is bound here,
// so Fill, ColorTo and Fade bind their targets themselves.
Tween MakeFree(int kind, float duration, TweenData** out) {
  *out = nullptr;
  TweenManager* m = Manager();
  if (!m) return {};
  Tween h = m->Create(kind);
  TweenData& d = m->Data(h);
  d.duration = duration;
  *out = &d;
  return h;
}

// axis is a bit mask of 1 for x, 2 for y and 4 for z, so 7 means all three. MoveY to 5 stores (0,
// 5, 0) with mask 2, and only the mask tells that the zeros are not goals.
Tween MoveAxes(Transform* t, int kind, const Vec3& to, int axis, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kind, duration, &d);
  if (d) {
    d->in = to;
    d->axis = axis;
  }
  return h;
}

}  // namespace

const Object* Tween::KeyOfOther(const Transform* t) { return t ? &t->object() : nullptr; }
// Looks for the Object part of the same instance. A target that has none gives null, and its tween
// then gets neither key nor life.
const Object* Tween::KeyOfOther(const IColorTarget* t) { return dynamic_cast<const Object*>(t); }
const Object* Tween::KeyOfOther(const IFillTarget* t) { return dynamic_cast<const Object*>(t); }


// ---- makers -----------------------------------------------------------------------------

Tween Tween::Move(Transform* t, const Vec3& to, float duration) { return MoveAxes(t, kMove, to, 7, duration); }
Tween Tween::MoveX(Transform* t, float to, float duration) { return MoveAxes(t, kMove, Vec3(to, 0, 0), 1, duration); }
Tween Tween::MoveY(Transform* t, float to, float duration) { return MoveAxes(t, kMove, Vec3(0, to, 0), 2, duration); }
Tween Tween::MoveZ(Transform* t, float to, float duration) { return MoveAxes(t, kMove, Vec3(0, 0, to), 4, duration); }
Tween Tween::LocalMove(Transform* t, const Vec3& to, float duration) { return MoveAxes(t, kLocalMove, to, 7, duration); }
Tween Tween::LocalMoveX(Transform* t, float to, float duration) { return MoveAxes(t, kLocalMove, Vec3(to, 0, 0), 1, duration); }
Tween Tween::LocalMoveY(Transform* t, float to, float duration) { return MoveAxes(t, kLocalMove, Vec3(0, to, 0), 2, duration); }
Tween Tween::LocalMoveZ(Transform* t, float to, float duration) { return MoveAxes(t, kLocalMove, Vec3(0, 0, to), 4, duration); }

Tween Tween::Rotate(Transform* t, const Vec3& toEuler, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kRotate, duration, &d);
  if (d) d->in = toEuler;
  return h;
}
Tween Tween::LocalRotate(Transform* t, const Vec3& toEuler, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kLocalRotate, duration, &d);
  if (d) d->in = toEuler;
  return h;
}
Tween Tween::RotateQuat(Transform* t, const Quat& to, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kRotate, duration, &d);
  if (d) {
    d->qIn = to;
    // Marks qIn as the goal, since Rotate uses the same kind with Euler angles instead.
    d->useQuat = true;
  }
  return h;
}
Tween Tween::RotateAdd(Transform* t, const Vec3& byEuler, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kRotateAdd, duration, &d);
  if (d) d->in = byEuler;
  return h;
}
Tween Tween::Scale(Transform* t, const Vec3& to, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kScale, duration, &d);
  if (d) d->in = to;
  return h;
}

static Tween JumpKind(Transform* t, int kind, const Vec3& to, float height, int count, float duration) {
  TweenData* d;
  Tween h = MakeOn(t, kind, duration, &d);
  if (d) {
    d->in = to;
    d->height = height;
    d->count = count < 1 ? 1 : count;
  }
  return h;
}
Tween Tween::Jump(Transform* t, const Vec3& to, float height, int count, float duration) {
  return JumpKind(t, kJump, to, height, count, duration);
}
Tween Tween::LocalJump(Transform* t, const Vec3& to, float height, int count, float duration) {
  return JumpKind(t, kLocalJump, to, height, count, duration);
}

static Tween PunchKind(Transform* t, int kind, const Vec3& strength, float duration, int vibrato, float elasticity) {
  TweenData* d;
  Tween h = MakeOn(t, kind, duration, &d);
  if (d) {
    d->in = strength;
    // Settings out of range are pulled in rather than refused: vibrato 0 becomes 1, elasticity 1.4
    // becomes 1 and -0.2 becomes 0.
    d->vibrato = vibrato < 1 ? 1 : vibrato;
    d->elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
  }
  return h;
}
Tween Tween::PunchPosition(Transform* t, const Vec3& s, float duration, int vibrato, float elasticity) {
  return PunchKind(t, kPunchPos, s, duration, vibrato, elasticity);
}
Tween Tween::PunchScale(Transform* t, const Vec3& s, float duration, int vibrato, float elasticity) {
  return PunchKind(t, kPunchScale, s, duration, vibrato, elasticity);
}
Tween Tween::PunchRotation(Transform* t, const Vec3& s, float duration, int vibrato, float elasticity) {
  return PunchKind(t, kPunchRot, s, duration, vibrato, elasticity);
}

static Tween ShakeKind(Transform* t, int kind, const Vec3& strength, float duration, int vibrato, bool fadeOut) {
  TweenData* d;
  Tween h = MakeOn(t, kind, duration, &d);
  if (d) {
    d->in = strength;
    d->vibrato = vibrato < 1 ? 1 : vibrato;
    d->fadeOut = fadeOut;
    // Set here whatever the general default is; a SetEase on the returned handle still replaces
    // it.
    d->ease = Ease::Linear;
  }
  return h;
}
Tween Tween::ShakePosition(Transform* t, const Vec3& s, float duration, int vibrato, bool fadeOut) {
  return ShakeKind(t, kShakePos, s, duration, vibrato, fadeOut);
}
Tween Tween::ShakeRotation(Transform* t, const Vec3& s, float duration, int vibrato, bool fadeOut) {
  return ShakeKind(t, kShakeRot, s, duration, vibrato, fadeOut);
}
Tween Tween::ShakeScale(Transform* t, const Vec3& s, float duration, int vibrato, bool fadeOut) {
  return ShakeKind(t, kShakeScale, s, duration, vibrato, fadeOut);
}

static Tween PathKind(Transform* t, int kind, std::vector<Vec3> points, float duration) {
  // Checked before MakeOn, so that no entry is created for a path with nowhere to go.
  if (points.empty()) {
    Log::ErrorOnce("tween-empty-path", "tween: a path needs at least one point; the tween is not made");
    return {};
  }
  TweenData* d;
  Tween h = MakeOn(t, kind, duration, &d);
  if (d) {
    d->points = std::move(points);
    d->ease = Ease::Linear;
  }
  return h;
}
Tween Tween::Path(Transform* t, std::vector<Vec3> points, float duration) {
  return PathKind(t, kPath, std::move(points), duration);
}
Tween Tween::LocalPath(Transform* t, std::vector<Vec3> points, float duration) {
  return PathKind(t, kLocalPath, std::move(points), duration);
}

Tween Tween::Fill(IFillTarget* target, float to, float duration) {
  // Unlike a null transform, a null target is passed over without a log entry.
  if (!target) return {};
  TweenData* d;
  Tween h = MakeFree(kFill, duration, &d);
  if (d) {
    d->fillTarget = target;
    d->fIn = to;
    // Gives the tween the key that the calls by target search for.
    Bind(*d, KeyOfOther(target));
    d->ownLife = d->life;
  }
  return h;
}
Tween Tween::ColorTo(IColorTarget* target, const Color& to, float duration) {
  if (!target) return {};
  TweenData* d;
  Tween h = MakeFree(kColor, duration, &d);
  if (d) {
    d->colorTarget = target;
    d->cIn = to;
    Bind(*d, KeyOfOther(target));
    d->ownLife = d->life;
  }
  return h;
}
Tween Tween::Fade(IColorTarget* target, float toAlpha, float duration) {
  if (!target) return {};
  TweenData* d;
  Tween h = MakeFree(kFade, duration, &d);
  if (d) {
    d->colorTarget = target;
    d->fIn = toAlpha;
    Bind(*d, KeyOfOther(target));
    d->ownLife = d->life;
  }
  return h;
}
Tween Tween::ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration) {
  if (!get || !set) return {};
  TweenData* d;
  Tween h = MakeFree(kColorFn, duration, &d);
  if (d) {
    d->getColor = std::move(get);
    d->setColor = std::move(set);
    d->cIn = to;
  }
  return h;
}
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenData* d;
  Tween h = MakeFree(kFloat, duration, &d);
  if (d) {
    d->f0 = from;
    d->f1 = to;
    d->onFloat = std::move(onValue);
  }
  return h;
}
Tween Tween::Int(int from, int to, float duration, std::function<void(int)> onValue) {
  TweenData* d;
  Tween h = MakeFree(kInt, duration, &d);
  if (d) {
    // The ends share the float fields used by Float, which hold whole numbers exactly up to
    // 16777216.
    d->f0 = static_cast<float>(from);
    d->f1 = static_cast<float>(to);
    d->onInt = std::move(onValue);
  }
  return h;
}
Tween Tween::DelayedCall(float seconds, std::function<void()> call, TweenClock clock) {
  TweenData* d;
  // The wait is the tween's duration, not its delay, so Duration reports it.
  Tween h = MakeFree(kDelay, seconds, &d);
  if (d) {
    d->call = std::move(call);
    d->clock = clock;
  }
  return h;
}
Tween Tween::NewSequence() {
  TweenData* d;
  return MakeFree(kSequence, 0, &d);
}

// ---- by id or target ----------------------------------------------------------------------

int Tween::KillById(std::string_view id, bool complete) {
  // The calls by id or target reach only the current world's manager. A tween on a transform lives
  // in that transform's world, so with two worlds the right one must be current.
  auto* m = Manager();
  return m ? m->KillById(id, complete) : 0;
}
int Tween::CompleteById(std::string_view id) {
  auto* m = Manager();
  return m ? m->CompleteById(id) : 0;
}
int Tween::KillTargetKey(const Object* key, bool complete) {
  auto* m = Manager();
  return m ? m->KillTarget(key, complete) : 0;
}
int Tween::CompleteTargetKey(const Object* key) {
  auto* m = Manager();
  return m ? m->CompleteTarget(key) : 0;
}
bool Tween::IsTweeningKey(const Object* key) {
  auto* m = Manager();
  return m && m->IsTweening(key);
}
void Tween::KillAll() {
  if (auto* m = Manager()) m->KillAll();
}

// ---- settings -----------------------------------------------------------------------------

#define TWEEN_DATA_OR_RETURN(ret) \
  TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr; \
  if (!d) return ret

// As in the other setters, a call on a dead or empty handle changes nothing and still returns the
// handle, so a chain needs no checks.
Tween& Tween::SetEase(Ease ease) {
  TWEEN_DATA_OR_RETURN(*this);
  d->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  TWEEN_DATA_OR_RETURN(*this);
  // Negative counts share the one marker -1, and 0 counts as a single run: -5 gives -1, 0 gives 1,
  // 3 stays 3.
  d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  d->loopType = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  d->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  TWEEN_DATA_OR_RETURN(*this);
  d->relative = relative;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  TWEEN_DATA_OR_RETURN(*this);
  d->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetClock(TweenClock clock) {
  TWEEN_DATA_OR_RETURN(*this);
  d->clock = clock;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  TWEEN_DATA_OR_RETURN(*this);
  d->id = std::move(id);
  return *this;
}
Tween& Tween::SetTargetKey(const Object* key) {
  TWEEN_DATA_OR_RETURN(*this);
  // Changes what the tween is found by and the life that goes with it, not what it animates;
  // ownLife stays as the maker set it.
  Bind(*d, key);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onUpdate = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onKill = std::move(f);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onStart = std::move(f);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onStepComplete = std::move(f);
  return *this;
}

// ---- sequences ----------------------------------------------------------------------------

Tween& Tween::Append(Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  // The end of a sequence is its current duration: with 0.5 s filled, the child starts at 0.5.
  // Insert does the checks.
  return Insert(d->duration, t);
}

Tween& Tween::Join(Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  // Uses lastAt where Append uses the end. InsertCallback does not write lastAt, so a callback
  // added in between does not change where Join puts its tween.
  return Insert(static_cast<float>(d->lastAt), t);
}

Tween& Tween::Insert(float at, Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->kind != kSequence) {
    Log::ErrorOnce("tween-append-nonseq", "tween: Append, Join and Insert need a sequence (Tween::NewSequence)");
    return *this;
  }
  // An index means something only within its own manager, so a handle from another world counts as
  // no child.
  TweenData* c = t.manager_ == manager_ && manager_ ? manager_->Get(t.index_, t.gen_) : nullptr;
  // The sequence itself, a tween that already has a parent and one that has started are refused,
  // so a child has one owner and is taken in before it has run.
  if (!c || c == d || c->parent >= 0 || c->started) {
    Log::ErrorOnce("tween-bad-child", "tween: only a fresh tween of the same world can join a sequence");
    return *this;
  }
  manager_->Adopt(*d, t.index_, at < 0 ? 0 : at);
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  // No item is stored; the longer duration alone makes the gap. At 1 s, an interval of 0.5 puts
  // the next Append at 1.5.
  if (d->kind == kSequence && seconds > 0) d->duration += seconds;
  return *this;
}

Tween& Tween::PrependInterval(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->kind != kSequence || seconds <= 0) return *this;
  // Everything moves together, lastAt included, or a later Join would start too early. Items at 0
  // and 1 with duration 2, shifted by 0.5, end up at 0.5 and 1.5 with duration 2.5.
  for (auto& item : d->items) item.at += seconds;
  d->lastAt += seconds;
  d->duration += seconds;
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  return InsertCallback(d->duration, std::move(f));
}

Tween& Tween::InsertCallback(float at, std::function<void()> f) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->kind != kSequence) return *this;
  SeqItem item;
  item.at = at < 0 ? 0 : at;
  item.call = std::move(f);
  // A callback past the end lengthens the sequence to reach it: at 3 in a 1 s sequence, the
  // duration becomes 3. Items stay in the order they were added, not sorted by time.
  if (item.at > d->duration) d->duration = static_cast<float>(item.at);
  d->items.push_back(std::move(item));
  return *this;
}

// ---- control ------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  TWEEN_DATA_OR_RETURN();
  // A child's course belongs to its sequence, so killing, completing or restarting it alone is
  // ignored.
  if (d->parent >= 0) return;
  manager_->Kill(*d, complete);
}
void Tween::Complete() {
  TWEEN_DATA_OR_RETURN();
  if (d->parent >= 0) return;
  manager_->Complete(*d);
}
void Tween::Pause() {
  TWEEN_DATA_OR_RETURN();
  // There is no parent check here, nor in Play and TogglePause: on a child they change its own
  // flag and leave the sequence's alone.
  d->playing = false;
}
void Tween::Play() {
  TWEEN_DATA_OR_RETURN();
  d->playing = true;
}
void Tween::TogglePause() {
  TWEEN_DATA_OR_RETURN();
  d->playing = !d->playing;
}
void Tween::Restart(bool includeDelay) {
  TWEEN_DATA_OR_RETURN();
  if (d->parent >= 0) return;
  manager_->Restart(*d, includeDelay);
}

// Also true for a finished tween whose entry still exists, where IsPlaying is already false.
bool Tween::IsActive() const { return manager_ && manager_->Get(index_, gen_); }
bool Tween::IsPlaying() const {
  const TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr;
  return d && d->playing && !d->complete;
}
bool Tween::IsComplete() const {
  const TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr;
  return d && d->complete;
}
float Tween::Duration() const {
  const TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr;
  // 0 stands both for a dead handle and for zero length; IsActive tells them apart.
  return d ? d->duration : 0;
}
float Tween::Elapsed() const {
  const TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr;
  return d ? static_cast<float>(d->elapsed) : 0;
}
const Object* Tween::target() const {
  const TweenData* d = manager_ ? manager_->Get(index_, gen_) : nullptr;
  // This is the key, which after SetTargetKey can differ from the object being animated.
  return d ? d->key : nullptr;
}

}  // namespace engine
