// The shipped companion content: a template for every small-weapon kind and level with the
// right weapon class, its projectile and its icon; the companion template; the container's
// formation and slot bar sized for every slot; the texts the bar shows.
#include "game/base/HostageBase.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SmallDoubleGunWeapon.h"
#include "game/combat/companions/SmallMeleeWeapon.h"
#include "game/combat/companions/SmallRangeWeapon.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/tables/TemplateLanguage.h"
#include "game/ui/hud/companions/GoolerSlot.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"
#include "tests/support/TestWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// Walks 21 kinds with 5 levels each, 105 templates in all, and instantiates every one, so a broken
// reference in the content shows up here.
TEST(CompanionContent, EverySmallWeaponKindHasFiveLevelsOfTheRightClass) {
  testing_support::TestWorld tw;
  // The config is a shared instance, so it is reset to keep values changed by an earlier test out
  // of the limits read below.
  GameConfig::ResetInstance();
  const LootObject melee[] = {LootObject::BaseBall, LootObject::Claw, LootObject::Dianju, LootObject::Staff, LootObject::Torch};
  // Pinning the number makes this test fail when a kind is added or removed, as a reminder to
  // revisit the lists of special kinds here.
  ASSERT_EQ(GameConstant::WeaponObject().size(), 21u);
  ASSERT_EQ(GameConfig::Instance().weaponSlimeMaxLevel, 5);
  for (LootObject kind : GameConstant::WeaponObject()) {
    SCOPED_TRACE(EnumName(kind));
    EXPECT_TRUE(tw->resources().Exists(GoolerSlot::kIconPath + EnumName(kind) + ".png"));
    // Starts again for each kind. Level 1 must therefore deal more than 0, and each later level
    // strictly more than the one before.
    float lastDamage = 0;
    for (int level = 1; level <= 5; ++level) {
      SCOPED_TRACE(level);
      engine::SceneObject* go = tw->Instantiate(SonSlime::WeaponPath(kind, level));
      ASSERT_NE(go, nullptr);
      auto* w = go->GetComponent<SmallWeaponBase>();
      ASSERT_NE(w, nullptr);
      const bool isMelee = std::find(std::begin(melee), std::end(melee), kind) != std::end(melee);
      // Comparing the cast with the expectation checks both directions: a melee kind must have the
      // melee class, and a kind outside the list must not. The lines below treat their special
      // kinds the same way.
      EXPECT_EQ(dynamic_cast<SmallMeleeWeapon*>(w) != nullptr, isMelee);
      EXPECT_EQ(dynamic_cast<SmallDoubleGunWeapon*>(w) != nullptr, kind == LootObject::Doublegun);
      EXPECT_EQ(w->RotateWithPlayer, kind == LootObject::Dianju);
      EXPECT_EQ(w->needChangeSpeed, kind == LootObject::Motor || kind == LootObject::Motorsmall);
      EXPECT_GT(w->dmg, lastDamage);  // a level up is worth it
      lastDamage = w->dmg;
      EXPECT_GT(w->cooldown, 0);
      EXPECT_LE(w->attackRange, w->searchRange);
      ASSERT_NE(w->weaponAnimator.Get(), nullptr);
      // Finding the animator is not enough; its controller must also know the attack parameter, or
      // the swing would have nothing to trigger.
      EXPECT_TRUE(w->weaponAnimator->HasParameter(SmallWeaponBase::AniHashAttack));
      if (auto* gun = dynamic_cast<SmallRangeWeapon*>(w)) {
        EXPECT_TRUE(gun->mMuzzleGo && gun->mGunRootGo);
        // The flag and the reference must agree: a second gun without its muzzle fails, and so
        // does a muzzle without the flag.
        EXPECT_EQ(gun->haveSecondGun, gun->mSecondMuzzleGo.Get() != nullptr);
        // The projectile is held as a path, so it is instantiated to prove that the path leads to
        // a prefab with a bullet on it.
        engine::SceneObject* bullet = tw->Instantiate(gun->mBulletGo.path);
        ASSERT_NE(bullet, nullptr);
        EXPECT_NE(bullet->GetComponent<BulletBase>(), nullptr);
        tw->DestroyImmediate(bullet);
      }
      // Each weapon is removed at once, so that the templates don't pile up in the world.
      tw->DestroyImmediate(go);
    }
  }
  // Loading problems are collected by the resources and don't stop the loop, so one check at the
  // end covers every template and projectile loaded above.
  EXPECT_TRUE(tw->resources().errors().empty());
}

TEST(CompanionContent, TheCompanionTheFormationAndTheBarServeEverySlot) {
  testing_support::TestWorld tw;
  GameConfig::ResetInstance();
  // The sizes of the formation and the bar are compared with this setting, not with a literal, so
  // raising the limit shows which content has too few entries. Spare entries are allowed.
  const int slots = GameConfig::Instance().weaponSlimeMaxCount;
  EXPECT_EQ(slots, 5);

  engine::SceneObject* son = tw->Instantiate(std::string(HostageBase::kSonSlime));
  ASSERT_NE(son, nullptr);
  auto* slime = son->GetComponent<SonSlime>();
  ASSERT_NE(slime, nullptr);
  EXPECT_EQ(slime->hostageType, HostageType::son);
  ASSERT_NE(slime->agent.Get(), nullptr);
  EXPECT_FALSE(slime->agent->enabled());  // the follower chain carries it for its first half second
  ASSERT_NE(slime->animator.Get(), nullptr);
  EXPECT_TRUE(slime->animator->HasParameter("Idle"));
  EXPECT_TRUE(slime->animator->HasParameter("Moving"));

  engine::SceneObject* c = tw->Instantiate("Prefabs/AllItem/Player/SonSlimeContainer");
  ASSERT_NE(c, nullptr);
  auto* container = c->GetComponent<SonSlimeContainer>();
  // The order matters: the container itself is tested before its two references are read through
  // it.
  ASSERT_TRUE(container && container->FollowGroup && container->GoolerSlotControl);
  EXPECT_GE(static_cast<int>(container->FollowGroup->followPoints.size()), slots);
  EXPECT_GE(static_cast<int>(container->FollowGroup->followRotatePoints.size()), slots);
  GoolerSlotControl& bar = *container->GoolerSlotControl;
  ASSERT_GE(static_cast<int>(bar.GoolerSlots.size()), slots);
  // Runs over every slot in the bar, including any beyond the configured count, so a spare slot
  // has to be fully wired as well.
  for (auto& ref : bar.GoolerSlots) {
    GoolerSlot* s = ref.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->noSlimeGo && s->haveSlimeGo && s->equipGo && s->lockGo && s->weaponIconImage && s->closeButton);
    // At the top level of 5 a slot needs at least 5 stars.
    EXPECT_GE(static_cast<int>(s->starList.size()), GameConfig::Instance().weaponSlimeMaxLevel);
  }
  ASSERT_NE(bar._animator.Get(), nullptr);
  EXPECT_TRUE(bar._animator->HasParameter("Show"));
  EXPECT_TRUE(tw->resources().errors().empty());

  ConfigManager::Reset();
  for (const char* language : {"english", "chinese"}) {
    TemplateLanguage::Set(language);
    // The tables are dropped after the language changes, so that the next lookup loads the texts
    // of the new language and not those already in memory.
    ConfigManager::Reset();
    const StringTemplate* tip = StringTemplate::Tem("Tip:BabyUnlock");
    ASSERT_NE(tip, nullptr) << language;
    EXPECT_FALSE(tip->text.empty());
  }
  // Language and tables are global to the process. They are put back to English so that later
  // tests don't inherit the last language of the loop.
  TemplateLanguage::Set("english");
  ConfigManager::Reset();
}

}  // namespace
