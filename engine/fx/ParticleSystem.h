#pragma once
// A particle system as plain state plus a light simulation of point particles: emission at a
// rate (or bursts from code), start speed, lifetime, size and colour, gravity, an optional
// constant velocity over lifetime, and collisions against the physics world by layer mask
// that tell the object's handlers which collider each particle hit. The effects system steps
// it after LateUpdate on scaled time (or unscaled when asked).
#include "engine/core/PrefabPool.h"
#include "engine/fx/FxCollision.h"
#include "engine/fx/Renderer.h"

#include <functional>

namespace engine {

enum class ParticleSimulationSpace : uint8_t { Local, World };
enum class ParticleStopAction : uint8_t { None, Disable, Destroy, Callback };
enum class ParticleShape : uint8_t { Cone, Sphere, Point };
template <> struct EnumText<ParticleSimulationSpace> { static bool Parse(std::string_view, ParticleSimulationSpace&); static std::string Name(ParticleSimulationSpace); };
template <> struct EnumText<ParticleStopAction> { static bool Parse(std::string_view, ParticleStopAction&); static std::string Name(ParticleStopAction); };
template <> struct EnumText<ParticleShape> { static bool Parse(std::string_view, ParticleShape&); static std::string Name(ParticleShape); };

struct Particle {
  Vec3 position{0};  // in the simulation space
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

struct ParticleCollisionEvent {
  SceneObject* other = nullptr;  // the collider's object
  Vec3 point{0};
  Vec3 normal{0};
};

// Implemented by components on the particle system's object.
class IParticleCollisionHandler {
 public:
  virtual ~IParticleCollisionHandler() = default;
  virtual void OnParticleCollision(SceneObject& other) = 0;
};

// A system whose stop action destroys its object puts a pooled instance back instead.
class ParticleSystem : public Renderer, public IPoolReset {
 public:
  // Main.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  bool useUnscaledTime = false;
  // Emission and shape (cone along local +Z).
  float rateOverTime = 10;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // degrees
  float shapeRadius = 1;
  // Velocity over lifetime, added to each particle's own (local axes).
  bool velocityOverLifetimeEnabled = false;
  Vec3 velocityOverLifetime{0};
  // Collision.
  bool collisionEnabled = false;
  uint32_t collidesWith = ~0u;
  float bounce = 0;
  float lifetimeLoss = 1;  // share of its lifetime a particle loses on a hit (1: it dies)
  // Randomness: a fixed seed repeats the same particles.
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  std::vector<std::function<void(const ParticleCollisionEvent&)>> collisionListeners;
  std::vector<std::function<void()>> stoppedListeners;  // with stop action Callback

  void Play();
  // Stops emitting; with `clear` the living particles go too.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Live particles to move or recolour from code (read them, change them, leave the count).
  std::vector<Particle>& mutableParticles() { return particles_; }
  // A fixed seed from now on (the next particles follow it).
  void SetRandomSeed(uint32_t seed);
  Vec3 WorldPosition(const Particle& p) const;
  void SetEmissionRate(float rate) { rateOverTime = rate < 0 ? 0 : rate; }
  void SetMaxParticles(int n) { maxParticles = n < 0 ? 0 : n; }
  uint64_t collisionCount() const { return collisions_; }

  // Advances the simulation (the effects system calls it each frame).
  void Simulate(float dt, IFxCollisionWorld* collisions);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPoolReset() override;
  void OnPoolSpawn() override;

  static void Fields(FieldList<ParticleSystem>& f);

 private:
  void Seed();
  float Rand01();
  void Spawn();
  void Collide(Particle& p, const Vec3& from, const Vec3& to, IFxCollisionWorld* world, bool& dead);
  // Ages and moves the live particles; false when a collision handler destroyed or cleared
  // the system under it.
  bool Advance(float dt, IFxCollisionWorld* cw);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool stopHandled_ = true;
  float time_ = 0;
  float emitCarry_ = 0;
  uint64_t rng_ = 0;
  uint64_t collisions_ = 0;
  uint64_t clears_ = 0;  // lets a step notice a handler clearing the particles under it
};

}  // namespace engine
