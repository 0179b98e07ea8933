// The companion slots: pickups, level-ups, merges, weapon cards and direct placement, with
// the shipped weapons and the slot bar.
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameDataLinks.h"
#include "game/ui/hud/companions/GoolerSlot.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"
#include "tests/support/combat/CompanionWorld.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;

namespace {

using L = LootObject;
// Each test builds a CompanionWorld, nearly always through Make, puts weapons into the slots and
// compares Slots() with the expected row of kind and level pairs. Make has to come first, because
// w is null until then and c() goes through it. Fill places weapons at any level directly, while
// Pickup follows the merge-and-retry path of the stage. Several tests also count weapon objects
// under a companion or read the lit star on the bar, so the container, the companions and the bar
// are held against each other.
struct Slot {
  L kind;
  int level;
  // Compares kind and level together, so a companion without a weapon has to report None and level
  // 0 to match kEmpty.
  bool operator==(const Slot&) const = default;
};
// Lets gtest print a slot as its kind and level when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Slot& s) { return os << EnumName(s.kind) << " " << s.level; }
const Slot kEmpty{L::None, 0};

class SlotRules : public ::testing::Test {
 protected:
  std::unique_ptr<CompanionWorld> w;

  // topLevel decides how many slots open: in these tests 0 gives none, 1 gives one, 4 gives two
  // and 7 gives three. Entries in stored are save values by key, such as SonSlimeSlot_0, and have
  // to be there before the world is built.
  void Make(int topLevel, const char* scene = "GameSceneReal", std::vector<std::pair<std::string, int>> stored = {}) {
    CompanionWorldOptions o;
    o.stored = std::move(stored);
    o.topLevel = topLevel;
    o.scene = scene;
    w.reset();  // one world, one save store at a time
    w = std::make_unique<CompanionWorld>(o);
    w->StepSeconds(0.7);  // companions loaded, their agents started, the bar set up
  }
  // Valid only between Make and the loading of another scene, which ends the container.
  SonSlimeContainer& c() { return *w->sons; }

  // The position in the list is the slot index, and empty entries are skipped rather than cleared,
  // so this expects slots that are still empty.
  void Fill(const std::vector<Slot>& slots) {
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].kind != L::None) c().AddWeaponToSlot(static_cast<int>(i), slots[i].kind, slots[i].level);
  }
  // What the slots hold, in order.
  std::vector<Slot> Slots() {
    std::vector<Slot> out;
    for (auto& [slot, ref] : c().slotWeaponLevelDict) {
      SonSlime* s = ref.Get();
      // A slot with no companion behind it reads as kEmpty, which is how the main stage looks
      // before its companions are loaded.
      out.push_back(s ? Slot{s->LootObject, s->GetWeaponLevel()} : kEmpty);
    }
    return out;
  }
  // The stage's pickup: merge first when the weapon does not fit; false when it stays.
  bool Pickup(L kind) {
    if (!c().CanLootSmallWeapon(kind)) c().CheckAutoMergeWeapon();
    // Asked again because the merge may have freed a slot. With Pistol 2, Pistol 3 and SMG 1, a
    // Laser is refused at first, the pistols merge, and the second answer is yes. With every slot
    // at level 5 nothing merges and the weapon stays.
    if (!c().CanLootSmallWeapon(kind)) return false;
    c().AddWeaponFollower(kind, 1);
    return true;
  }
  // The weapon objects a companion holds.
  static int WeaponObjects(SonSlime* s) {
    std::vector<SmallWeaponBase*> found;
    s->object().GetComponentsInChildren<SmallWeaponBase>(found, true);
    return static_cast<int>(found.size());
  }
  GoolerSlot& BarSlot(int i) { return *c().GoolerSlotControl->GoolerSlots[static_cast<size_t>(i)]; }
  // Returns 0 when no star is lit, the star's position counted from 1 when exactly one is, and -1
  // when several are. Level 3 should light only starList[2], so a star left on from level 2 gives
  // -1 and fails the comparison.
  static int LitStar(GoolerSlot& s) {
    int lit = 0;
    for (size_t k = 0; k < s.starList.size(); ++k)
      if (s.starList[k]->activeSelf()) lit = lit ? -1 : static_cast<int>(k) + 1;
    return lit;
  }
};

TEST_F(SlotRules, PickupsFillRaiseAndMergeInSlotOrder) {
  struct Case {
    const char* what;
    std::vector<Slot> before;
    L picked;
    bool taken;
    std::vector<Slot> after;
  } cases[] = {
      {"a free slot takes it at level 1", {kEmpty, {L::Pistol, 2}, kEmpty}, L::Laser, true, {{L::Laser, 1}, {L::Pistol, 2}, kEmpty}},
      {"full: the lowest of the kind goes up", {{L::Pistol, 2}, {L::Pistol, 3}, {L::SMG, 1}}, L::Pistol, true,
       {{L::Pistol, 3}, {L::Pistol, 3}, {L::SMG, 1}}},
      {"full, no fit: slots 0 and 1 merge, the pick fills slot 1", {{L::Pistol, 2}, {L::Pistol, 3}, {L::SMG, 1}}, L::Laser,
       true, {{L::Pistol, 5}, {L::Laser, 1}, {L::SMG, 1}}},
      {"level 4 takes its kind once more", {{L::SMG, 4}, {L::Pistol, 5}, {L::Laser, 5}}, L::SMG, true,
       {{L::SMG, 5}, {L::Pistol, 5}, {L::Laser, 5}}},
      {"everything at 5: it stays on the ground", {{L::SMG, 5}, {L::Pistol, 5}, {L::SMG, 5}}, L::SMG, false,
       {{L::SMG, 5}, {L::Pistol, 5}, {L::SMG, 5}}},
      {"ties go to the first slot", {{L::SMG, 2}, {L::Laser, 1}, {L::SMG, 2}}, L::SMG, true,
       {{L::SMG, 3}, {L::Laser, 1}, {L::SMG, 2}}},
  };
  // Every case gets its own world, so no slot, hop or removal carries over from the case before.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Make(7);
    Fill(k.before);
    EXPECT_EQ(Pickup(k.picked), k.taken);
    EXPECT_EQ(Slots(), k.after);
    int filled = 0;
    for (const Slot& s : k.after) filled += s.kind != L::None;
    // currentSlotNumber counts filled slots, not levels or capacity: after the merge case it is 3
    // again, since the pick refills the slot that the merge emptied.
    EXPECT_EQ(c().currentSlotNumber, filled);
    w->StepSeconds(1.2);  // hops land; merged and replaced weapons are gone
    // The bool compares as 0 or 1, so a filled slot must hold exactly one weapon object and an
    // empty one none. A weapon left behind by a merge would show up as 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WeaponObjects(w->Companion(i)), k.after[static_cast<size_t>(i)].kind != L::None) << i;
  }
}

// The earlier slot of the pair keeps the sum and the later one is emptied: Claw 2 in slots 1 and 2
// becomes Claw 4 in slot 1. Sums stop at 5, so 3 + 4 gives 5 and not 7.
TEST_F(SlotRules, MergesJoinTheFirstPairBelowTheTopAndCapTheSum) {
  struct Case {
    std::vector<Slot> before;
    std::vector<Slot> after;
  } cases[] = {
      {{{L::Claw, 1}, {L::Claw, 1}, kEmpty}, {{L::Claw, 2}, kEmpty, kEmpty}},
      {{{L::Claw, 2}, {L::Claw, 3}, kEmpty}, {{L::Claw, 5}, kEmpty, kEmpty}},
      {{{L::Claw, 3}, {L::Claw, 4}, kEmpty}, {{L::Claw, 5}, kEmpty, kEmpty}},
      {{{L::Claw, 5}, {L::Torch, 1}, {L::Claw, 1}}, {{L::Claw, 5}, {L::Torch, 1}, {L::Claw, 1}}},  // never a level 5
      {{{L::Torch, 1}, {L::Claw, 2}, {L::Claw, 2}}, {{L::Torch, 1}, {L::Claw, 4}, kEmpty}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.before));
    Make(7);
    Fill(k.before);
    c().CheckAutoMergeWeapon();
    EXPECT_EQ(Slots(), k.after);
    w->StepSeconds(1.2);
    EXPECT_EQ(WeaponObjects(w->Companion(2)), k.after[2].kind != L::None);
    // An empty slot has level 0, which is also what LitStar returns when no star is lit, so one
    // comparison would serve both states.
    EXPECT_EQ(LitStar(BarSlot(0)), k.after[0].level);
  }
}

TEST_F(SlotRules, TheBarFollowsEveryChange) {
  Make(7);
  Pickup(L::Pistol);
  GoolerSlot& first = BarSlot(0);
  EXPECT_TRUE(first.equipGo->activeSelf());
  EXPECT_FALSE(first.haveSlimeGo->activeSelf());
  EXPECT_EQ(first.weaponIconImage->sprite, "UI/Texture/UITexture/hud/Weaponicon/icon_LootPistol");
  EXPECT_EQ(LitStar(first), 1);
  Pickup(L::Laser);
  Pickup(L::SMG);
  // Pistol, Laser and SMG have filled all three slots by now, so this pickup can only raise slot 0
  // from level 1 to 2.
  Pickup(L::Pistol);
  EXPECT_EQ(LitStar(first), 2);
  // Direct placement replaces what the slot holds: SMG 1 gives way to Tank 4, with no merge and no
  // refusal.
  c().AddWeaponToSlot(2, L::Tank, 4);
  EXPECT_EQ(BarSlot(2).weaponIconImage->sprite, "UI/Texture/UITexture/hud/Weaponicon/icon_LootTank");
  EXPECT_EQ(LitStar(BarSlot(2)), 4);
  EXPECT_EQ(Slots(), (std::vector<Slot>{{L::Pistol, 2}, {L::Laser, 1}, {L::Tank, 4}}));
  EXPECT_EQ(c().currentSlotNumber, 3);  // a placement over a filled slot keeps the count
}

TEST_F(SlotRules, WeaponCardsRaiseTheLowestOrFillAndStopAtTheTop) {
  Make(4);  // two slots
  c().AddWeaponOrLevelUp(L::Darts, 1);
  // The second card raises Darts to level 2 although slot 1 is still free, so a card prefers its
  // own kind over an empty slot.
  c().AddWeaponOrLevelUp(L::Darts, 1);
  c().AddWeaponOrLevelUp(L::Leaf, 1);
  EXPECT_EQ(Slots(), (std::vector<Slot>{{L::Darts, 2}, {L::Leaf, 1}}));
  c().AddWeaponToSlot(0, L::Darts, 5);
  // Cleared so that the search for "_lv6" below sees only what the next card logs.
  w->tw().log().Clear();
  c().AddWeaponOrLevelUp(L::Darts, 1);  // a card at the top level: no sixth level
  EXPECT_EQ(Slots(), (std::vector<Slot>{{L::Darts, 5}, {L::Leaf, 1}}));
  EXPECT_EQ(LitStar(BarSlot(0)), 5);
  EXPECT_FALSE(w->tw().log().Contains("_lv6"));
  // Level 9 is cut to 5, the same top that merges keep to.
  c().AddWeaponToSlot(1, L::Leaf, 9);  // placements stay within the levels too
  EXPECT_EQ(Slots()[1], (Slot{L::Leaf, 5}));
}

TEST_F(SlotRules, TheLootTableReadsTheSlotsWhileTheContainerLives) {
  Make(4);
  EXPECT_TRUE(GameDataLinks::HaveSlot());
  EXPECT_TRUE(GameDataLinks::CheckEmptySlot());
  Fill({{L::Pistol, 5}, {L::SMG, 2}});
  EXPECT_FALSE(GameDataLinks::CheckEmptySlot());
  // Kinds already at level 5 are left out, so of Pistol 5 and SMG 2 only SMG is listed.
  EXPECT_EQ(GameDataLinks::SmallWeaponTypes(), std::vector<L>{L::SMG});
  // From here on the test asks GameDataLinks only, because the container behind c() went with its
  // scene.
  w->tw().LoadScene("Elsewhere", [](engine::World&, engine::Scene&) {});
  EXPECT_FALSE(GameDataLinks::HaveSlot());
  EXPECT_TRUE(GameDataLinks::SmallWeaponTypes().empty());
}

TEST_F(SlotRules, NoSlotsRefuseEveryPickup) {
  Make(0);
  EXPECT_EQ(c().MaxSlotNumber, 0);
  EXPECT_FALSE(c().HaveSlot());
  // Pickup also calls CheckAutoMergeWeapon here, so merging has to cope with a container that has
  // no slots.
  EXPECT_FALSE(Pickup(L::Pistol));
  EXPECT_TRUE(w->Companions().empty());
  EXPECT_EQ(c().currentSlotNumber, 0);
}

// Slot 1 is empty and slot 7 lies outside the two slots, and neither may lower the count. Removing
// slot 0 twice checks that the count stops at 0 instead of going to -1.
TEST_F(SlotRules, RemovingAnEmptySlotChangesNothing) {
  Make(4);
  Fill({{L::Pistol, 1}, kEmpty});
  c().RemoveWeaponFollower(1, false);
  c().RemoveWeaponFollower(7, true);
  EXPECT_EQ(c().currentSlotNumber, 1);
  c().RemoveWeaponFollower(0, true);
  c().RemoveWeaponFollower(0, true);
  EXPECT_EQ(c().currentSlotNumber, 0);
  EXPECT_EQ(Slots(), (std::vector<Slot>{kEmpty, kEmpty}));
}

TEST_F(SlotRules, BeforeTheRocketLandsTheMainStageHasSlotsButNoCompanions) {
  Make(7, "MainStage");
  EXPECT_EQ(c().MaxSlotNumber, 3);
  EXPECT_TRUE(w->Companions().empty());
  // The answer is yes although no companion could hold the weapon, so both adds below have to fail
  // by themselves, logging an error and leaving the count at 0.
  EXPECT_TRUE(c().CanLootSmallWeapon(L::Pistol));
  c().AddWeaponFollower(L::Pistol, 1);
  c().AddWeaponToSlot(1, L::SMG, 2);
  EXPECT_TRUE(w->tw().log().ContainsError("没有空武器槽了"));
  EXPECT_EQ(c().currentSlotNumber, 0);
  EXPECT_EQ(Slots(), (std::vector<Slot>{kEmpty, kEmpty, kEmpty}));
  // The landing brings them.
  c().LoadSonSlimes();
  // Comes after LoadSonSlimes, since a weapon can't be placed without a companion. Nothing is
  // stored in this world, so the slots stay empty and the next pickup lands in slot 0.
  c().LoadDefaultSlimeWeapons();
  EXPECT_EQ(w->Companions().size(), 3u);
  Pickup(L::Pistol);
  EXPECT_EQ(Slots()[0], (Slot{L::Pistol, 1}));
}

TEST_F(SlotRules, SavedSlotLevelsArmTheCompanionsAtTheStart) {
  Make(7, "GameSceneReal", {{"SonSlimeSlot_0", 3}, {"SonSlimeSlot_2", 1}});
  auto s = Slots();
  EXPECT_EQ(s[0].level, 3);
  // The stored entry gives only a level, so the test asks for some kind without naming one.
  EXPECT_NE(s[0].kind, L::None);
  EXPECT_EQ(s[1], kEmpty);
  EXPECT_EQ(s[2].level, 1);
  EXPECT_EQ(c().currentSlotNumber, 2);
  EXPECT_EQ(LitStar(BarSlot(0)), 3);
}

TEST_F(SlotRules, ASecondPickupWithinTheHopReplacesTheWeaponInFlight) {
  Make(1);
  SonSlime* s = w->Companion(0);
  ASSERT_NE(s, nullptr);
  Pickup(L::BaseBall);
  w->StepSeconds(0.2);
  Pickup(L::BaseBall);
  w->StepSeconds(0.2);
  Pickup(L::BaseBall);
  // Checked with no step after the third pickup, so the replaced weapon must be gone at once and
  // not when the hop ends.
  EXPECT_EQ(WeaponObjects(s), 1);
  EXPECT_EQ(s->GetWeaponLevel(), 3);
  w->StepSeconds(1.0);
  SmallWeaponBase* weapon = s->_smallWeaponBase.Get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->WeaponLevel, 3);
  // Once the hop is over the weapon rests at its parent's origin, so its local position is back
  // near zero.
  EXPECT_LT(glm::length(weapon->transform().localPosition()), 1e-4f);
  EXPECT_EQ(WeaponObjects(s), 1);
}

TEST_F(SlotRules, AMissingTemplateKeepsKindAndLevelWithoutAWeapon) {
  Make(1);
  SonSlime* s = w->Companion(0);
  // Called on the companion itself, past the container, to reach the case where the template can't
  // be loaded.
  s->GetSmallWeapon(L::Coin, s->transform().position(), 2);  // no such weapon
  EXPECT_TRUE(w->tw().log().ContainsError("Smallweapon_coin_lv2"));
  EXPECT_EQ(s->GetWeaponLevel(), 2);
  EXPECT_EQ(s->LootObject, L::Coin);
  EXPECT_EQ(s->_smallWeaponBase.Get(), nullptr);
  w->Play();
  w->AddEnemy({1, 0, 1});
  w->StepSeconds(0.5);  // nothing to attack with, nothing breaks
  // Dropping has to reset the level even though there is no weapon object to let go of.
  s->DropSmallWeapon(false);
  EXPECT_EQ(s->GetWeaponLevel(), 0);
}

TEST_F(SlotRules, ASceneUnloadedInsideTheDelaysLeavesNothingRunning) {
  for (double at : {0.05, 0.3, 0.6}) {
    SCOPED_TRACE(at);
    CompanionWorldOptions o;
    o.topLevel = 7;
    w.reset();
    // Built by hand because Make would step 0.7 s and run past the start-up delays that this test
    // cuts short.
    w = std::make_unique<CompanionWorld>(o);
    w->StepSeconds(at);
    if (at > 0.1) {
      Pickup(L::Pistol);
      c().RemoveWeaponFollower(0, false);  // in flight when the scene goes
      Pickup(L::BaseBall);
    }
    w->tw().LoadScene("Next", [](engine::World&, engine::Scene&) {});
    // Long enough for a leftover timer or hop from the old scene to come due and touch objects
    // that no longer exist.
    w->StepSeconds(1.5);
    EXPECT_EQ(SonSlimeContainer::Instance(), nullptr);
  }
}

}  // namespace
