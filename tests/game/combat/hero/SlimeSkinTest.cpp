// The hero's skins on the shipped hero: models, materials, accessories, the animator and
// the flashing renderer that go with each skin number, and the cleaning tower.
#include "engine/anim/Animator.h"
#include "engine/fx/MaterialAsset.h"
#include "engine/fx/MeshRenderer.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/hero/SlaveSkin.h"
#include "game/combat/hero/SlimeSkin.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/stages/ILootControl.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::SwallowStage;

namespace {

// Puts skins on the shipped hero by number and compares what then shows with what each number
// should give. Materials are judged by colour: MaterialColour loads the expected one by its path,
// and ExpectColour holds it against the values on the renderer. The fixture reads the visible
// models and accessories as lists of flags, so a part left on by mistake fails as surely as one
// that is missing. The saved skin number is kept apart from the skin being worn, and several tests
// depend on that difference.
engine::Color MaterialColour(engine::World& w, const std::string& path) {
  engine::MaterialValues m;
  EXPECT_TRUE(engine::MaterialAsset::Load(w, path, m)) << path;
  return m.color;
}

// Compares red, green and blue within a small tolerance and leaves alpha out.
void ExpectColour(const engine::Color& a, const engine::Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
}

class SlimeSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin = s.hero->GetComponent<game::SlimeSkin>();
    ASSERT_NE(skin, nullptr);
    hurt = s.hero->GetComponent<game::HurtEffect>();
  }
  // Which models show: the base slime, then the four special ones.
  std::vector<bool> Models() const {
    // The order fixes the index: the base slime is 0 and special skin 102 is entry 2.
    std::vector<bool> on{skin->slimeGo->activeSelf()};
    for (auto* go : {&skin->vipSkin1Go, &skin->vipSkin2Go, &skin->vipSkin3Go, &skin->vipSkin4Go}) on.push_back((*go)->activeSelf());
    return on;
  }
  // The accessory entries that show (empty entries read false).
  std::vector<bool> Items() const {
    std::vector<bool> on;
    for (auto& item : skin->itemSkins) on.push_back(item && item->activeSelf());
    return on;
  }
  engine::World& w() { return s.engineWorld(); }

  // Built together with the fixture, so the stage and its hero exist before SetUp looks up the
  // skin and the hurt effect. Both pointers refer into this stage.
  SwallowStage s;
  game::SlimeSkin* skin = nullptr;
  game::HurtEffect* hurt = nullptr;
};

// Ordinary numbers count from 1 while the lists count from 0, so skin 3 takes material 2 and
// accessory entry 2. Skin 0 therefore has no entry and must log an error. Special numbers start at
// 101, so 102 shows the second special model and leaves the base material alone.
TEST_F(SlimeSkinTest, EachNumberShowsItsModelMaterialAndAccessory) {
  const game::GameConfig& config = game::GameConfig::Instance();
  engine::Renderer* base = skin->renderer.Get();
  engine::Animator* slimeAnimator = skin->slimeGo->GetComponent<engine::Animator>();
  engine::Animator* vip2Animator = skin->vipSkin2Go->GetComponent<engine::Animator>();
  ASSERT_GE(skin->itemSkins.size(), 4u);
  const size_t items = skin->itemSkins.size();
  // Sized from the shipped list, so accessories added at the end don't break the comparison. An
  // entry of -1 gives a list with nothing shown.
  auto onlyItem = [&](int entry) {
    std::vector<bool> v(items, false);
    if (entry >= 0) v[static_cast<size_t>(entry)] = true;
    return v;
  };
  struct Case {
    int skinNo;
    std::vector<bool> models;
    int item;                       // the one accessory entry shown, -1 for none
    const std::string* material;    // the base model's material, nullptr: unchanged
    engine::Animator* animator;     // the hero's animator afterwards
    engine::Renderer* flashing;     // the hurt flash's renderer afterwards
    bool errorLogged;
  };
  // Set before any skin change, so that an animator bound later has a walk to take over.
  s.hero->IsMoving = true;
  // The order matters, because all cases run on the same hero: 150 expects the animator and
  // flashing renderer that 102 left in place.
  const Case cases[] = {
      {3, {true, false, false, false, false}, 2, &config.slimeSkinMats[2], slimeAnimator, base, false},
      {1, {true, false, false, false, false}, -1, &config.slimeSkinMats[0], slimeAnimator, base, false},
      {102, {false, false, true, false, false}, -1, nullptr, vip2Animator, skin->vipSkin2Renderer.Get(), false},
      // Past the special models: nothing shows, the animator and the flash stay.
      {150, {false, false, false, false, false}, -1, nullptr, vip2Animator, skin->vipSkin2Renderer.Get(), false},
      // No material entry: logged, the material kept.
      {0, {true, false, false, false, false}, -1, nullptr, slimeAnimator, base, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skinNo);
    // Taken before the change, for the cases that expect the material to stay as it was.
    const engine::Color before = base->material.color;
    // Cleared for each case, so that an error logged earlier can't count for this one.
    s.world().log().Clear();
    skin->ChangeSkin(c.skinNo);
    EXPECT_EQ(Models(), c.models);
    EXPECT_EQ(Items(), onlyItem(c.item));
    if (c.material) ExpectColour(base->material.color, MaterialColour(w(), *c.material));
    else ExpectColour(base->material.color, before);
    EXPECT_EQ(s.hero->mAnimator.Get(), c.animator);
    EXPECT_EQ(hurt->skinMesh.Get(), c.flashing);
    EXPECT_EQ(s.world().log().ContainsError("slimeSkinMats"), c.errorLogged);
  }
  // A newly bound special model shows the walk at once.
  EXPECT_TRUE(vip2Animator->GetBool("Moving"));
}

TEST_F(SlimeSkinTest, TheSavedSkinIsPutOnWhenTheHeroFirstShows) {
  game::GameData::Instance().SetSlimeSkinNo(104);
  engine::SceneObject* another = w().Instantiate("Prefabs/AllItem/Player/Player_Gooler");
  auto* skin4 = another->GetComponentInChildren<game::SlimeSkin>(true);
  EXPECT_TRUE(skin4->vipSkin4Go->activeSelf());
  EXPECT_FALSE(skin4->slimeGo->activeSelf());
  // Later changes of the saved number wait for the next hero.
  game::GameData::Instance().SetSlimeSkinNo(2);
  // Hiding and showing the same hero must not read the saved number again; reading it would bring
  // up the base slime for skin 2.
  skin4->object().SetActive(false);
  skin4->object().SetActive(true);
  EXPECT_TRUE(skin4->vipSkin4Go->activeSelf());
}

class FixedRangeLoot : public engine::Component, public game::ILootControl {
 public:
  float range = 0;
  // Registers itself as the loot control, so that the skin can read a collect range chosen by the
  // test.
  void Awake() override { game::SeamSlot<game::ILootControl>::Register(this); }
  float collectRange() const override { return range; }
};

TEST_F(SlimeSkinTest, TheTowerScalesWithTheCollectRangeAndLeavingItRestoresTheSavedSkin) {
  struct Case {
    // The scale runs evenly from 2 at range 3.5 to 7 at range 15 and is held at those ends outside
    // them. Range 9.25 lies halfway between, so it gets 4.5.
    float range, scale;
  } cases[] = {{2, 2}, {3.5f, 2}, {9.25f, 4.5f}, {15, 7}, {40, 7}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(game::SlimeSkin::TowerScale(c.range), c.scale) << c.range;

  auto* loot = w().CreateObject("Loot")->AddComponent<FixedRangeLoot>();
  loot->range = 9.25f;
  // Only saved, not put on. That way, finding special model 2 after the tower shows that leaving
  // it goes by the saved number and not by the skin worn before.
  game::GameData::Instance().SetSlimeSkinNo(102);
  skin->UseCleanModel(true);
  EXPECT_TRUE(skin->SkinTower->activeSelf());
  EXPECT_TRUE(skin->tran_EffectSkinTower->object().activeSelf());
  EXPECT_FLOAT_EQ(skin->tran_EffectSkinTower->localScale().x, 4.5f);
  // The tower replaces the hero's look altogether, so the base slime and all four special models
  // are hidden.
  EXPECT_EQ(Models(), (std::vector<bool>{false, false, false, false, false}));
  skin->UseCleanModel(false);
  EXPECT_FALSE(skin->SkinTower->activeSelf());
  EXPECT_FALSE(skin->tran_EffectSkinTower->object().activeSelf());
  EXPECT_EQ(Models(), (std::vector<bool>{false, false, true, false, false}));
  // Each change leaves a burst at the hero for 5 s.
  auto bursts = [&] {
    int n = 0;
    // Only bursts without a parent count: each has to stand free in the world, apart from the
    // hero. The condition adds 0 or 1 per object.
    w().ForEachObject([&](engine::SceneObject& o) { n += o.name() == "TowerEffect" && !o.transform().parent(); }, false);
    return n;
  };
  EXPECT_EQ(bursts(), 2);
  s.StepSeconds(5.1);
  EXPECT_EQ(bursts(), 0);
}

TEST_F(SlimeSkinTest, ABorrowedSkinTakesTheSlaveListsEntry) {
  const game::GameConfig& config = game::GameConfig::Instance();
  auto* go = w().CreateObject("Companion");
  auto* r = go->AddComponent<engine::MeshRenderer>();
  auto* slave = go->AddComponent<game::SlaveSkin>();
  // Bound by hand, since this companion is put together from bare components and has no prefab to
  // supply the link.
  slave->renderer = r;
  // Both lists count from 0: skin 7 takes slaveSkinMats[6], and 101 to 104 take
  // vipSlaveSkinMats[0] to [3].
  struct Case {
    int skinNo;
    std::string material;
  } cases[] = {{1, config.slaveSkinMats[0]}, {7, config.slaveSkinMats[6]}, {101, config.vipSlaveSkinMats[0]},
               {104, config.vipSlaveSkinMats[3]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skinNo);
    slave->ChangeSkin(c.skinNo);
    ExpectColour(r->material.color, MaterialColour(w(), c.material));
  }
  const engine::Color kept = r->material.color;
  // One past the last special skin tried above: it must log the list's name and leave the material
  // as it was.
  slave->ChangeSkin(105);
  ExpectColour(r->material.color, kept);
  EXPECT_TRUE(s.world().log().ContainsError("vipSlaveSkinMats"));
}

}  // namespace
