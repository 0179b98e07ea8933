// The shipped player side: a playable body for every role an enemy can have, the hero with
// everything its swallow and skins reach for, and a skin material for every skin number.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/fx/MaterialAsset.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/FootTarget.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/combat/hero/SlimeSkin.h"
#include "game/combat/hero/SwallowTip.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/props/PropHolder.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/TemplateLanguage.h"
#include "game/data/types/EnumNames.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TestWorld;

namespace {

// The parts every body needs to be steered: its kind, a bar and a camera beside it, a hurt
// flash with a renderer, and a solid collider on "Player".
void ExpectPlayable(engine::SceneObject& root, game::RoleType role) {
  // The ASSERT checks here return from this helper alone, so after a missing part the caller's
  // loop still destroys the root and goes on to the next role. The lookups pass true because both
  // callers hand over an inactive root, whose components must still be found.
  game::PlayerBase* body = root.GetComponentInChildren<game::PlayerBase>(true);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->roleType, role);
  EXPECT_NE(root.GetComponentInChildren<game::HudUI>(true), nullptr) << "bar";
  EXPECT_NE(root.GetComponentInChildren<engine::VirtualCamera>(true), nullptr) << "camera";
  game::HurtEffect* hurt = body->GetComponent<game::HurtEffect>();
  ASSERT_NE(hurt, nullptr);
  EXPECT_NE(hurt->skinMesh.Get(), nullptr);
  EXPECT_EQ(body->object().layer(), engine::Layers::kPlayer);
  engine::Collider* collider = body->GetComponent<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  // A trigger would let the body pass through walls, so having a collider is not enough: it has to
  // be a solid one.
  EXPECT_FALSE(collider->isTrigger());
  EXPECT_NE(body->GetComponent<game::PropHolder>(), nullptr);
  EXPECT_NE(body->mMoveRb.Get(), nullptr);
}

// The prefab path is built from the role's enum name, in the same pattern as Player_Gooler in the
// next test. Renaming an enum value or a prefab alone breaks the pair and fails here with the path
// in the trace.
TEST(PlayerContent, EveryRoleOfAClassHasAPlayableBody) {
  TestWorld w;
  int bodies = 0;
  for (const auto& cls : game::RoleClassSO::Instance().roleList) {
    // Roles of the Master class are neither loaded nor counted, so they have no share in the total
    // below.
    if (cls.RoleClass == game::RoleClass::Master) continue;
    for (game::RoleType role : cls.RoleTypes) {
      const std::string path = "Prefabs/AllItem/Player/Player_" + game::EnumName(role);
      SCOPED_TRACE(path);
      engine::World::InstantiateOptions hidden;
      // The body is created switched off, so its parts are examined as the content binds them,
      // before the object is ever active.
      hidden.active = false;
      engine::SceneObject* root = w->Instantiate(path, hidden);
      ASSERT_NE(root, nullptr);
      ExpectPlayable(*root, role);
      w->Destroy(root);
      ++bodies;
    }
  }
  // Counts visits, not distinct roles: a role listed under two classes adds two. The fixed number
  // also catches a role list that came back empty, for which the loop would check nothing. Adding
  // a role to a class means raising it.
  EXPECT_EQ(bodies, 44);
  w.Step();
  EXPECT_TRUE(w->resources().errors().empty());
}

TEST(PlayerContent, TheHeroCarriesItsSwallowAndSkinParts) {
  TestWorld w;
  engine::World::InstantiateOptions hidden;
  hidden.active = false;
  engine::SceneObject* root = w->Instantiate("Prefabs/AllItem/Player/Player_Gooler", hidden);
  ASSERT_NE(root, nullptr);
  ExpectPlayable(*root, game::RoleType::Gooler);
  auto* hero = root->GetComponentInChildren<game::GloobPlayer>(true);
  ASSERT_NE(hero, nullptr);
  game::SwallowTip* tip = hero->_swallowTip.Get();
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip->mCircleTrans.Get(), nullptr);
  EXPECT_NE(tip->swallowLine.Get(), nullptr);
  EXPECT_NE(tip->enableTarget.Get(), nullptr);
  EXPECT_NE(tip->disableTarget.Get(), nullptr);
  // Compares with this very hero, so a tip bound to another GloobPlayer fails even though its
  // reference is set.
  EXPECT_EQ(tip->_gloobPlayer.Get(), hero);
  EXPECT_NE(hero->swallowAudioSource.Get(), nullptr);
  EXPECT_NE(hero->moveAudioSource.Get(), nullptr);
  // Two references to one shared source would pass both null checks above, so the swallow and move
  // sounds are also required to have separate sources.
  EXPECT_NE(hero->swallowAudioSource.Get(), hero->moveAudioSource.Get());
  EXPECT_EQ(root->GetComponentsInChildren<game::FootTarget>(true).size(), 2u);

  auto* skin = hero->GetComponent<game::SlimeSkin>();
  ASSERT_NE(skin, nullptr);
  EXPECT_NE(skin->renderer.Get(), nullptr);
  EXPECT_NE(skin->SkinTower.Get(), nullptr);
  EXPECT_NE(skin->TowerEffect.Get(), nullptr);
  EXPECT_NE(skin->tran_EffectSkinTower.Get(), nullptr);
  // The skin items run parallel to the configured materials. The last test ties those materials to
  // the level rows, so a new slime level needs a row, a material and an item together.
  EXPECT_EQ(skin->itemSkins.size(), game::GameConfig::Instance().slimeSkinMats.size());
  // The loop runs over addresses, so the skin's own references are examined without copying them.
  // The ASSERT must come first, because the next line goes through the reference to reach the
  // animator.
  for (auto* go : {&skin->vipSkin1Go, &skin->vipSkin2Go, &skin->vipSkin3Go, &skin->vipSkin4Go}) {
    ASSERT_NE(go->Get(), nullptr);
    EXPECT_NE((*go)->GetComponent<engine::Animator>(), nullptr);
  }
  for (auto* r : {&skin->vipSkin1Renderer, &skin->vipSkin2Renderer, &skin->vipSkin3Renderer, &skin->vipSkin4Renderer})
    EXPECT_NE(r->Get(), nullptr);

  // The animator parameters the hero and its skins set.
  engine::Animator* a = skin->slimeGo->GetComponent<engine::Animator>();
  ASSERT_NE(a, nullptr);
  // The hero has been hidden until now, and an animator reads its controller when it is first
  // shown. Asking for parameters or states before this call would find none.
  root->SetActive(true);
  for (const char* p : {"Swallow", "ChangeType", "Change", "Moving", "Die"}) EXPECT_TRUE(a->HasParameter(p)) << p;
  EXPECT_TRUE(a->HasState("Hide", 1)) << "the legs tuck away through the animator";
}

TEST(PlayerContent, EverySkinNumberHasItsMaterials) {
  TestWorld w;
  game::TemplateLanguage::Set("english");
  const game::GameConfig& config = game::GameConfig::Instance();
  const size_t levels = game::SlimeLevelTemplate::Dic().size();
  // Without this guard an empty level table would match empty material lists, the loop would have
  // nothing to load, and the test would pass.
  ASSERT_GT(levels, 0u);
  EXPECT_EQ(config.slimeSkinMats.size(), levels);
  EXPECT_EQ(config.slaveSkinMats.size(), levels);
  // The special skins are counted by a constant in the code and not by the level table, so this
  // list grows with kSpecialSkins.
  EXPECT_EQ(config.vipSlaveSkinMats.size(), static_cast<size_t>(game::SlimeSkin::kSpecialSkins));
  for (const auto* list : {&config.slimeSkinMats, &config.slaveSkinMats, &config.vipSlaveSkinMats})
    for (const std::string& path : *list) {
      // A fresh value set for every path keeps one material's values from carrying over into the
      // next. The check is an EXPECT, so one run names all the paths that fail to load.
      engine::MaterialValues m;
      EXPECT_TRUE(engine::MaterialAsset::Load(w.world(), path, m)) << path;
    }
  EXPECT_TRUE(w->resources().errors().empty());
}

}  // namespace
