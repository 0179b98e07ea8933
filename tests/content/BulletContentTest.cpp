// The bullet set: every template's masks are one-way, its life time fits its kind, its
// visuals and effects exist, and what it leaves behind carries the right behaviour.
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bullets/thrown/BulletCannon.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/kinds/BulletJunkWords.h"
#include "game/combat/bullets/kinds/BulletLaserRing.h"
#include "game/combat/bullets/kinds/BulletShoumaiji.h"
#include "game/combat/bullets/thrown/BulletThrowBase.h"
#include "game/combat/bullets/kinds/DecalFade.h"
#include "game/combat/bullets/effects/DotBase.h"
#include "game/combat/bullets/effects/GroundEffectBase.h"
#include "game/combat/bullets/kinds/ParticleCollision.h"
#include "game/data/config/RoleTypeSO.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Layers;
using testing_support::TestWorld;

// Returns null both when the template cannot be built and when its root object lacks the
// component; children are not searched. The instance stays in the world until the caller destroys
// it.
template <class T>
T* Built(TestWorld& w, const std::string& path) {
  engine::SceneObject* o = w->Instantiate(path);
  return o ? o->GetComponent<T>() : nullptr;
}

// An empty reference passes, since the effect is optional; a path that is filled in must exist.
void ExpectPrefab(TestWorld& w, const engine::PrefabRef& ref, const char* field) {
  if (ref.empty()) return;
  EXPECT_TRUE(w->resources().Exists(ref.path)) << field << " " << ref.path;
}

// Checks what all bullets share, then each kind's needs through dynamic_cast. These are separate
// ifs, not an else chain, so a bullet derived from several of the classes must satisfy each of
// them.
TEST(BulletContent, EveryTemplateFitsItsKind) {
  TestWorld w;
  w.LoadScene("Content", [](engine::World&, engine::Scene&) {});
  const auto paths = w->resources().List("Prefabs/Weapon/Bullet", ".json");
  // Without a lower bound, an empty listing would let the loop pass with nothing checked.
  ASSERT_GE(paths.size(), 12u);
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    auto* b = Built<game::BulletBase>(w, path);
    ASSERT_NE(b, nullptr) << "every bullet template carries a bullet";
    const uint32_t player = b->mFromPlayerLayerMask.value, enemy = b->mFromEnemyLayerMask.value;
    // Each mask must hold its target and also leave out the shooter's side, so a mask with both
    // layers fails.
    EXPECT_TRUE(Layers::InMask(Layers::kEnemy, player) && !Layers::InMask(Layers::kPlayer, player))
        << "a player's bullet hits enemies only";
    EXPECT_TRUE(Layers::InMask(Layers::kPlayer, enemy) && !Layers::InMask(Layers::kEnemy, enemy))
        << "an enemy's bullet hits the player only";
    ExpectPrefab(w, b->mEffectHitWall, "mEffectHitWall");
    ExpectPrefab(w, b->mEffectHitBody, "mEffectHitBody");

    // Set by the branches for thrown bullets, shells and cans, and read once at the end, where a
    // bullet with a splash must also reach the shatter layer.
    bool splash = false;
    if (auto* stream = dynamic_cast<game::BulletContinueBase*>(b)) {
      EXPECT_LE(stream->maxLifeTime, 0) << "a stream lives as long as its weapon";
      ASSERT_NE(stream->bulletParticle.Get(), nullptr);
      EXPECT_TRUE(stream->bulletParticle->collisionEnabled);
      EXPECT_NE(stream->bulletParticle->GetComponent<game::ParticleCollision>(), nullptr);
    } else {
      EXPECT_NE(b->maxLifeTime, 0) << "a shot that misses must go";
    }
    // Narrower than the general rule above: a life time of -2 is not 0 and passes there, but a
    // ring accepts only -1 or a positive value.
    if (auto* ring = dynamic_cast<game::BulletLaserRing*>(b)) {
      EXPECT_TRUE(ring->maxLifeTime > 0 || ring->maxLifeTime == -1) << "its life time is scheduled at launch";
    }
    if (auto* junk = dynamic_cast<game::BulletJunkWords*>(b)) {
      EXPECT_FALSE(junk->mBullets.empty());
      for (auto& v : junk->mBullets) EXPECT_NE(v.Get(), nullptr);
    }
    if (auto* thrown = dynamic_cast<game::BulletThrowBase*>(b)) {
      splash = thrown->IsExplosion;
      ExpectPrefab(w, thrown->mExplosionEffect, "mExplosionEffect");
      if (!thrown->mGroundEffect.empty()) {
        auto* zone = Built<game::GroundEffectBase>(w, thrown->mGroundEffect.path);
        EXPECT_NE(zone, nullptr) << "a ground-effect template carries a GroundEffectBase";
      }
    }
    if (auto* shell = dynamic_cast<game::BulletCannon*>(b)) {
      splash = true;
      ExpectPrefab(w, shell->mExplosionEffect, "mExplosionEffect");
      EXPECT_NE(shell->GetComponent<engine::ImpulseSource>(), nullptr);
    }
    if (auto* can = dynamic_cast<game::BulletShoumaiji*>(b)) {
      splash = can->isExplosion;
      EXPECT_FALSE(can->mBullets.empty());
      for (auto& v : can->mBullets) EXPECT_NE(v.Get(), nullptr);
      auto* body = can->GetComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr);
      EXPECT_TRUE(body->isKinematic()) << "it flies by its own arc until it lands";
      // The two masks are joined, so no collider of the can, children included, may lie on a layer
      // that either side's shot hits. Otherwise its sweep could stop on its own body.
      for (auto* c : can->object().GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(Layers::InMask(c->layer(), player | enemy)) << "its own body is not on what it sweeps for";
      // A can that does not explode must leave a decal instead, and the decal's root has to carry
      // DecalFade.
      if (!can->isExplosion) {
        ASSERT_FALSE(can->mDecalGo.empty());
        EXPECT_NE(Built<game::DecalFade>(w, can->mDecalGo.path), nullptr);
      }
    }
    if (splash) {
      EXPECT_TRUE(Layers::InMask(Layers::kShatter, player) && Layers::InMask(Layers::kShatter, enemy))
          << "a splash reaches the fragments of broken buildings";
    }
    // Destroying and stepping inside the loop keeps the bullets from piling up in the world while
    // later templates are checked.
    w->Destroy(&b->object());
    w.Step();
  }
}

TEST(BulletContent, GroundEffectsAndBleedingTemplates) {
  TestWorld w;
  w.LoadScene("Content", [](engine::World&, engine::Scene&) {});
  for (const char* path : {"Prefabs/Weapon/GroundEffect/Fire", "Prefabs/Weapon/GroundEffect/Poison"}) {
    SCOPED_TRACE(path);
    auto* zone = Built<game::GroundEffectBase>(w, path);
    ASSERT_NE(zone, nullptr);
    auto* trigger = zone->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // The zone must sit outside all five listed layers, not just those of the two fighting sides.
    EXPECT_FALSE(Layers::InMask(zone->object().layer(), Layers::GetMask("Player", "Enemy", "Wall", "Ground", "Breakable")))
        << "bullets sweep triggers too: a zone must not stop them";
  }
  using BT = game::RoleTypeSO::BrokenType;
  for (BT type : {BT::Bleed, BT::Breakdown, BT::OilLeak, BT::Zombie}) {
    const std::string path(game::RoleTypeSO::BloodPath(type));
    SCOPED_TRACE(path);
    auto* dot = Built<game::DotBase>(w, path);
    ASSERT_NE(dot, nullptr);
    // The particle system has to be on the effect's root, not on a child. An unset particle turns
    // into nullptr here and fails the comparison instead of being dereferenced.
    EXPECT_EQ(dot->particle.Get() ? &dot->particle->object() : nullptr, &dot->object())
        << "its particles' end removes the effect itself";
  }
}

}  // namespace
