/*
 * Simulates particles on the CPU and drives them once per frame. An enabled system registers with
 * the world's effects system, whose late phase steps each registered system and then ticks the
 * trails. A step emits by rate, moves and collides the live particles, and runs the stop action
 * once when emission has ended and none are left. Listeners and handlers called during a step may
 * clear, destroy or unregister systems, so the loops work on copies and recheck after such calls.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool EnumText<ParticleSimulationSpace>::Parse(std::string_view s, ParticleSimulationSpace& v) {
  if (s == "Local") v = ParticleSimulationSpace::Local;
  else if (s == "World") v = ParticleSimulationSpace::World;
  else return false;
  return true;
}
std::string EnumText<ParticleSimulationSpace>::Name(ParticleSimulationSpace v) { return v == ParticleSimulationSpace::Local ? "Local" : "World"; }
// The index in the name table is the enum's value, so both tables here must keep the enum's order.
bool EnumText<ParticleStopAction>::Parse(std::string_view s, ParticleStopAction& v) {
  const char* n[] = {"None", "Disable", "Destroy", "Callback"};
  for (int i = 0; i < 4; ++i)
    if (s == n[i]) {
      v = static_cast<ParticleStopAction>(i);
      return true;
    }
  return false;
}
std::string EnumText<ParticleStopAction>::Name(ParticleStopAction v) {
  const char* n[] = {"None", "Disable", "Destroy", "Callback"};
  // The mask keeps the index inside the four names whatever the value: 5 would read as "Disable".
  return n[static_cast<int>(v) & 3];
}
bool EnumText<ParticleShape>::Parse(std::string_view s, ParticleShape& v) {
  if (s == "Cone") v = ParticleShape::Cone;
  else if (s == "Sphere") v = ParticleShape::Sphere;
  else if (s == "Point") v = ParticleShape::Point;
  else return false;
  return true;
}
std::string EnumText<ParticleShape>::Name(ParticleShape v) {
  return v == ParticleShape::Cone ? "Cone" : v == ParticleShape::Sphere ? "Sphere" : "Point";
}

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
  Renderer::Fields(f);
  f.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("stopAction", &ParticleSystem::stopAction)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("velocityOverLifetimeEnabled", &ParticleSystem::velocityOverLifetimeEnabled)
      .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
      .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
      .Field("collidesWith", &ParticleSystem::collidesWith)
      .Field("bounce", &ParticleSystem::bounce)
      .Field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
      .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}
static const bool kParticleReg = RegisterComponent<ParticleSystem>("ParticleSystem");

void ParticleSystem::Awake() { Seed(); }

// A reused instance draws its seed where a new one would have drawn it, so the world's
// random stream runs as it would without the pool.
void ParticleSystem::OnPoolSpawn() { Seed(); }

// Marks the stop as handled, so an idle pooled instance doesn't run its stop action, and drops the
// listeners so the next user doesn't inherit them.
void ParticleSystem::OnPoolReset() {
  particles_.clear();  // keeps its room for the next use
  playing_ = emitting_ = false;
  stopHandled_ = true;
  time_ = emitCarry_ = 0;
  collisions_ = clears_ = 0;
  collisionListeners.clear();
  stoppedListeners.clear();
}

// Only automatic seeding draws from the world's random stream; a fixed seed leaves that stream
// untouched. Zero is replaced because the shift generator would stay at zero forever.
void ParticleSystem::Seed() {
  rng_ = useAutoRandomSeed ? (static_cast<uint64_t>(world().random().NextU32()) << 32 | world().random().NextU32())
                           : 0x9e3779b97f4a7c15ull ^ randomSeed;
  if (rng_ == 0) rng_ = 1;
}

// Restarts the stream at once, even in mid-play, and turns automatic seeding off so that a later
// Seed() gives the same state.
void ParticleSystem::SetRandomSeed(uint32_t seed) {
  useAutoRandomSeed = false;
  randomSeed = seed;
  rng_ = 0x9e3779b97f4a7c15ull ^ randomSeed;
  if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::OnEnable() {
  world().Service<FxSystem>().Register(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Looks the service up without creating it, as there is nothing to unregister from when it
  // doesn't exist.
  if (auto* fx = world().FindService<FxSystem>()) fx->Unregister(this);
  playing_ = false;
  particles_.clear();
}

float ParticleSystem::Rand01() {
  // xorshift64*: cheap, and a fixed seed repeats the same stream.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but never
  // reaching 1.
  return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

// Calling this while already playing keeps the clock and the emission carry. Either way the stop
// action is armed again.
void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0;
    emitCarry_ = 0;
  }
  playing_ = emitting_ = true;
  stopHandled_ = false;
}

// Without `clear`, live particles age out under later steps, and the stop action waits for the
// last of them.
void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  // Tells an Advance() in progress that its particle list was emptied under it.
  ++clears_;
}

// Works without Play(): the burst is moved even while stopped, and the stop action is armed to run
// once it has died out.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
  stopHandled_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Spawn() {
  Particle p;
  Vec3 localPos(0), localDir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc; a plain random radius would crowd the
      // centre.
      float a = Rand01() * 6.2831853f, r = std::sqrt(Rand01());
      Vec2 disc(std::cos(a) * r, std::sin(a) * r);
      localPos = Vec3(disc * shapeRadius, 0);
      // Particles at the rim lean by the full angle and those at the centre go straight ahead. The
      // clamp keeps the tangent finite short of 90 degrees.
      float spread = std::tan(math::Clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
      localDir = math::Normalized(Vec3(disc * spread, 1));
      break;
    }
    case ParticleShape::Sphere: {
      // An even z with an even angle gives directions spread evenly over the sphere; the max
      // guards the root against rounding below zero.
      float z = Rand01() * 2 - 1, a = Rand01() * 6.2831853f, s = std::sqrt(std::max(0.0f, 1 - z * z));
      localDir = {s * std::cos(a), s * std::sin(a), z};
      // The cube root fills the volume evenly, for the same reason as the disc's square root.
      localPos = localDir * shapeRadius * std::cbrt(Rand01());
      break;
    }
    case ParticleShape::Point: break;
  }
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(localPos);
    p.velocity = transform().TransformDirection(localDir) * startSpeed;
  } else {
    p.position = localPos;
    p.velocity = localDir * startSpeed;
  }
  p.lifetime = startLifetime;
  p.size = startSize;
  p.color = startColor;
  // Room for a usual burst at once, rather than growing through every size to it.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, 64)));
  particles_.push_back(p);
}

// `from` and `to` are in world space, while `p` is in the simulation space. `p` must not point
// into the particle list, because the callbacks may emit and so reallocate it.
void ParticleSystem::Collide(Particle& p, const Vec3& from, const Vec3& to, IFxCollisionWorld* cw, bool& dead) {
  Vec3 seg = to - from;
  float len = math::Magnitude(seg);
  // A particle that barely moved has no usable direction, and dividing by its length could blow
  // up.
  if (len <= 1e-6f) return;
  FxRayHit hit;
  if (!cw->Raycast(from, seg / len, len, collidesWith, hit) || !hit.object) return;
  ++collisions_;
  ParticleCollisionEvent e{hit.object, hit.point, hit.normal};
  // Goes empty if a listener destroys the object that was hit, in which case the handlers are
  // skipped.
  Ref<SceneObject> other(hit.object);
  for (size_t i = 0; i < collisionListeners.size(); ++i) collisionListeners[i](e);
  if (other) {
    // Gathered before any is called, since a handler may change the component list. Handlers past
    // the eighth are not called.
    IParticleCollisionHandler* handlers[8];
    int n = 0;
    for (auto& c : object().components())
      if (!c->destroyed() && c->enabled())
        if (auto* h = dynamic_cast<IParticleCollisionHandler*>(c.get()); h && n < 8) handlers[n++] = h;
    for (int i = 0; i < n && other; ++i) handlers[i]->OnParticleCollision(*other);
  }
  // Each hit costs a share of the whole lifetime: with a lifetime of 2 and a loss of 0.25, half a
  // second.
  p.age += p.lifetime * lifetimeLoss;
  if (p.age >= p.lifetime) {
    dead = true;
    return;
  }
  // Bounce off the surface, back in the simulation space.
  Vec3 n = hit.normal;
  Vec3 wv = simulationSpace == ParticleSimulationSpace::World ? p.velocity : transform().TransformDirection(p.velocity);
  // Mirrors the velocity about the normal, then scales it: (1, -2, 0) on a floor with bounce 0.5
  // becomes (0.5, 1, 0).
  wv = (wv - 2 * glm::dot(wv, n) * n) * bounce;
  // Lifted slightly off the surface so that the next segment doesn't start on it.
  Vec3 at = hit.point + n * 1e-3f;
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.velocity = wv;
    p.position = at;
  } else {
    p.velocity = transform().InverseTransformDirection(wv);
    p.position = transform().InverseTransformPoint(at);
  }
}

void ParticleSystem::Simulate(float dt, IFxCollisionWorld* cw) {
  if (dt <= 0) return;
  if (playing_) {
    time_ += dt;
    if (emitting_) {
      // The fraction carries over between frames: a rate of 10 at 0.016 s adds 0.16, so the
      // seventh step reaches 1.12, emits one and keeps 0.12.
      emitCarry_ += rateOverTime * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      // Particles over the cap are dropped rather than owed, as the carry has already been
      // reduced.
      for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
    }
    if (!looping && time_ >= duration) emitting_ = playing_ = false;
  }
  // Most systems sit stopped and empty on their owners between bursts: nothing to move.
  if (!particles_.empty() && !Advance(dt, cw)) return;
  if (!playing_ && particles_.empty() && !stopHandled_) {
    // Set before the action runs, so a listener that calls Play() can arm the next stop without it
    // being overwritten.
    stopHandled_ = true;
    switch (stopAction) {
      case ParticleStopAction::None: break;
      case ParticleStopAction::Disable: object().SetActive(false); break;
      case ParticleStopAction::Destroy:
        // An instance handed out by the pool goes back to it instead of being destroyed.
        if (auto* pool = this->world().FindService<PrefabPool>(); pool && pool->IsSpawned(&object())) pool->Release(&object());
        else this->world().Destroy(&object());
        break;
      case ParticleStopAction::Callback:
        for (size_t i = 0; i < stoppedListeners.size(); ++i) stoppedListeners[i]();
        break;
    }
  }
}

// Ages, moves and collides every particle, packing the survivors to the front. False means a
// callback cleared or destroyed this system, so the caller must return without touching members.
bool ParticleSystem::Advance(float dt, IFxCollisionWorld* cw) {
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  Vec3 g = Vec3(0, -9.81f, 0) * gravityModifier;
  // Gravity points down in the world and is turned into local space for a local simulation; the
  // extra velocity is given in local space and is turned the other way.
  if (!world) g = transform().InverseTransformDirection(g);
  Vec3 extra = velocityOverLifetimeEnabled ? velocityOverLifetime : Vec3(0);
  if (world && velocityOverLifetimeEnabled) extra = transform().TransformDirection(extra);
  const bool collide = collisionEnabled && cw;
  // Never ahead of `i`, so writing survivors back can't overwrite an unread particle: if the
  // second of three dies, the third moves to slot 1.
  size_t keep = 0;
  // Only a collision handler can destroy or clear us mid-loop.
  Ref<ParticleSystem> self(collide ? this : nullptr);
  const uint64_t clears = clears_;
  for (size_t i = 0; i < particles_.size(); ++i) {
    // A copy, because a handler that emits may reallocate the list. Particles it adds are reached
    // later in this same pass.
    Particle p = particles_[i];
    p.age += dt;
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      Vec3 from = p.position;
      p.velocity += g * dt;
      // The extra velocity is added to the movement only; stored in the particle's velocity, it
      // would build up every step.
      p.position += (p.velocity + extra) * dt;
      if (collide) {
        Collide(p, world ? from : transform().TransformPoint(from), WorldPosition(p), cw, dead);
        // A handler destroyed or cleared us; what it emitted after clearing stays as it is.
        if (!self || clears_ != clears) return false;
      }
    }
    if (!dead) particles_[keep++] = p;
  }
  particles_.resize(keep);
  return true;
}

// --- FxSystem --------------------------------------------------------------------------------

FxSystem::FxSystem(World& world) : world_(world) {
  world.Subscribe(Phase::PostLate, this);
  // Without a factory the pointer stays null, and Advance() then skips collision tests.
  if (auto make = FxCollisionDefault::factory()) collisions_ = make(world);
}

void FxSystem::Register(ParticleSystem* p) {
  // A second registration is ignored; otherwise the system would be stepped twice a frame.
  if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}
void FxSystem::Unregister(ParticleSystem* p) {
  std::erase(systems_, p);
  // Blanked rather than erased, so the indices of a stepping loop in progress stay valid.
  std::replace(stepping_.begin(), stepping_.end(), p, static_cast<ParticleSystem*>(nullptr));
}
void FxSystem::Register(TrailRenderer* t) {
  if (std::find(trails_.begin(), trails_.end(), t) == trails_.end()) trails_.push_back(t);
}
void FxSystem::Unregister(TrailRenderer* t) { std::erase(trails_, t); }

std::vector<ParticleSystem*> FxSystem::PlayingSystems() const {
  std::vector<ParticleSystem*> out;
  for (auto* p : systems_)
    if (p->isPlaying()) out.push_back(p);
  return out;
}

void FxSystem::OnPhase(Phase phase, float dt) {
  if (phase != Phase::PostLate) return;
  const float udt = world_.time().unscaledDeltaTime();
  // A copy: collision handlers may enable, disable or destroy systems while we step.
  stepping_ = systems_;
  // Systems registered during this loop wait for the next frame; those unregistered read as null
  // and are skipped.
  for (size_t i = 0; i < stepping_.size(); ++i)
    if (ParticleSystem* p = stepping_[i]; p && !p->destroyed()) p->Simulate(p->useUnscaledTime ? udt : dt, collisions_);
  stepping_.clear();
  for (size_t i = 0; i < trails_.size(); ++i)
    if (!trails_[i]->destroyed()) trails_[i]->Tick();
}

}  // namespace engine
