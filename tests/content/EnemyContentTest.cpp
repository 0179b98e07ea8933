// Every enemy role falls as a corpse of loose limbs, and the templates an enemy loads on
// creation exist.
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/ui/hud/world/TargetIndicator.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using game::RoleType;

// Builds the role list both tests walk: the enum values 1 to 44 by number, then four bosses by
// name. The cast is not checked against the enum, so a new ordinary role numbered 45 is tested by
// neither until the bound is raised.
std::vector<RoleType> EnemyRoles() {
  std::vector<RoleType> roles;
  for (int r = 1; r <= 44; ++r) roles.push_back(static_cast<RoleType>(r));
  for (RoleType boss : {RoleType::Gorvan, RoleType::Frankenstein, RoleType::ScareHouse, RoleType::Pumpkin})
    roles.push_back(boss);
  return roles;
}

TEST(EnemyContent, EveryEnemyRoleHasACorpseOfLooseLimbsWithAFlash) {
  testing_support::TestWorld w;
  for (RoleType role : EnemyRoles()) {
    // The path ends in the enumerator's name, so renaming a role means renaming its corpse
    // template as well.
    const std::string path = std::string(game::DeadRagdoll::kTemplatePrefix) + game::EnumName(role);
    SCOPED_TRACE(path);
    engine::SceneObject* corpse = w->Instantiate(path);
    ASSERT_NE(corpse, nullptr);
    auto* ragdoll = corpse->GetComponent<game::DeadRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_NE(ragdoll->hurtEffect.Get(), nullptr);
    ASSERT_FALSE(ragdoll->bodyRbs.empty());
    for (auto& rb : ragdoll->bodyRbs) {
      ASSERT_TRUE(rb);
      // No step has run since Instantiate, so this is the state a corpse starts in: limbs that
      // forces cannot move yet.
      EXPECT_TRUE(rb->isKinematic());
      EXPECT_EQ(rb->object().layer(), engine::Layers::kCorpse);
      EXPECT_NE(rb->object().GetComponent<engine::Collider>(), nullptr);
    }
    // A weapon body is optional. A role without one passes, but one that is there must share the
    // limbs' layer.
    if (ragdoll->mWeaponRb) {
      EXPECT_EQ(ragdoll->mWeaponRb->object().layer(), engine::Layers::kCorpse);
    }
    w->Destroy(corpse);
  }
  w.Step();
  // Checked after the loop and one step, so a resource error left by one of the corpses fails the
  // test even if its own checks passed.
  EXPECT_TRUE(w->resources().errors().empty());
}

TEST(EnemyContent, TheTemplatesAnEnemyLoadsOnCreationExist) {
  testing_support::TestWorld w;
  for (RoleType role : EnemyRoles()) {
    engine::SceneObject* fb = w->Instantiate(game::RoleTypeSO::Instance().GetEnemyHitFeedback(role).path);
    ASSERT_NE(fb, nullptr) << game::EnumName(role);
    EXPECT_NE(fb->GetComponentInChildren<game::FeedbackPlayer>(true), nullptr);
    w->Destroy(fb);
  }
  engine::SceneObject* indicator = w->Instantiate(game::EnemyBase::kTargetIndicatorPath);
  ASSERT_NE(indicator, nullptr);
  EXPECT_NE(indicator->GetComponentInChildren<game::TargetIndicator>(true), nullptr);
}

}  // namespace
