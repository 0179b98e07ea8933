// The Crazy cards: the hand's one-ally rule and the offers a weapon box draws, over many
// seeds and against scripted draws.
#include "game/stages/modes/crazy/CrazyStageSO.h"
#include "tests/support/SaveStoreFixture.h"

#include <algorithm>
#include <set>

namespace {

using game::CrazyStageSO;
using game::LootObject;
using game::RoleType;
using Card = CrazyStageSO::CardInfo;
using Type = CrazyStageSO::CardType;

Card Ally(RoleType r, int w = 10) { return {Type::Actor, r, LootObject::None, w}; }
Card Weapon(int kind, int w = 10) { return {Type::Weapon, RoleType::None, static_cast<LootObject>(kind), w}; }

class CrazyCards : public save_store_test::SaveStoreTest {
 protected:
  CrazyCards() {
    so.CardInfos = {Ally(RoleType::Soldier), Ally(RoleType::Tank), Ally(RoleType::Zombie), Ally(RoleType::Mummy)};
    for (int k = 100; k <= 120; ++k) so.CardInfos.push_back(Weapon(k, 5 + k % 3));
  }
  void Hold(int kind, int n) {
    for (int i = 0; i < n; ++i) so.AddCardToHand(Weapon(kind, 5 + kind % 3));
  }
  void Seed(uint64_t s) { world_->SetRandom(std::make_unique<engine::Random>(s)); }
  bool FromPool(const Card& c) const { return std::find(so.CardInfos.begin(), so.CardInfos.end(), c) != so.CardInfos.end(); }
  static bool Distinct(const std::vector<Card>& offer) {
    for (size_t i = 0; i < offer.size(); ++i)
      for (size_t j = i + 1; j < offer.size(); ++j)
        if (offer[i] == offer[j]) return false;
    return true;
  }
  CrazyStageSO so;
};

TEST_F(CrazyCards, TheHandKeepsOnlyTheNewestAlly) {
  so.AddCardToHand(Ally(RoleType::Soldier));
  so.AddCardToHand(Weapon(101));
  so.AddCardToHand(Ally(RoleType::Tank));
  so.AddCardToHand(Ally(RoleType::Zombie));
  EXPECT_EQ(so.GetHandCard(), (std::vector<Card>{Weapon(101), Ally(RoleType::Zombie)}));
  EXPECT_EQ(so.PrintCardCounts(), "W_BaseBall:1, A_Zombie:1, ");
  so.ClearHandCard();
  EXPECT_TRUE(so.GetHandCard().empty());
}

TEST_F(CrazyCards, OffersKeepTheirLimitsOverManySeeds) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Seed(seed);
    so.ClearHandCard();
    // The first box: allies only, at most three, each pool entry once.
    std::vector<Card> first = so.GetRandomCard();
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(Distinct(first));
    for (const Card& c : first) EXPECT_EQ(c.cardType, Type::Actor);

    // Four kinds held (one of them five times): one new kind at most, never the full kind.
    so.AddCardToHand(first[0]);
    Hold(100, 5);
    Hold(101, 1);
    Hold(102, 2);
    Hold(103, 4);
    std::vector<Card> four = so.GetRandomCard();
    EXPECT_TRUE(Distinct(four));
    int newKinds = 0;
    for (const Card& c : four) {
      EXPECT_TRUE(FromPool(c));
      EXPECT_NE(c, first[0]);
      if (c.cardType == Type::Weapon) {
        EXPECT_NE(static_cast<int>(c.lootObject), 100);
        newKinds += so.CountWeaponCards(c.lootObject) == 0;
      }
    }
    EXPECT_LE(newKinds, 1);

    // Five kinds: only held kinds below five, and allies other than the one held.
    Hold(104, 1);
    for (const Card& c : so.GetRandomCard()) {
      if (c.cardType == Type::Actor) {
        EXPECT_NE(c.roleType, first[0].roleType);
      } else {
        const int k = so.CountWeaponCards(c.lootObject);
        EXPECT_GT(k, 0);
        EXPECT_LT(k, 5);
      }
    }
  }
}

TEST_F(CrazyCards, ExcludedOrWeightlessPoolsEndTheOffer) {
  struct Case {
    const char* name;
    std::vector<Card> pool;
    std::vector<Card> hand;
    size_t size;
  };
  const Case cases[] = {
      {"every candidate excluded", {Ally(RoleType::Soldier), Weapon(100)}, {Ally(RoleType::Soldier), Weapon(100), Weapon(100), Weapon(100), Weapon(100), Weapon(100)}, 0},
      {"all weights 0", {Ally(RoleType::Tank, 0), Weapon(100, 0)}, {Weapon(101)}, 0},
      {"only new kinds left past the budget", {Weapon(105), Weapon(106), Weapon(104)},
       {Weapon(100), Weapon(101), Weapon(102), Weapon(103), Weapon(104)}, 1},
      {"a weightless first box", {Ally(RoleType::Tank, 0), Ally(RoleType::Soldier, 0)}, {}, 0},
      {"two allies in the pool", {Ally(RoleType::Tank), Ally(RoleType::Soldier)}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    so.CardInfos = c.pool;
    so.ClearHandCard();
    for (const Card& h : c.hand) so.myCardInfo.push_back(h);
    EXPECT_EQ(so.GetRandomCard().size(), c.size);
  }
}

TEST_F(CrazyCards, DrawsFollowTheShuffleAndTheRunningWeights) {
  so.CardInfos = {Ally(RoleType::Soldier, 1), Weapon(100, 2), Weapon(101, 3), Weapon(102, 4)};
  so.AddCardToHand(Weapon(100));
  save_store_test::ScriptedRandom& r = Scripted();
  // The shuffle over four: j = 0 swaps 0 and 3, then the rest stays: 102, 100, 101, Soldier.
  r.ints = {0, 2, 1, 0};
  // Total 10: r = 4 passes 102 (4) and lands on 100 (running 6).
  r.ints.push_back(4);
  // Left 102, 101, Soldier (8): r = 7 lands on Soldier.
  r.ints.push_back(7);
  // Left 102, 101 (7): r = 0 takes 102.
  r.ints.push_back(0);
  EXPECT_EQ(so.GetRandomCard(), (std::vector<Card>{Weapon(100, 2), Ally(RoleType::Soldier, 1), Weapon(102, 4)}));
  EXPECT_EQ(r.intCalls, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 10}, {0, 8}, {0, 7}}));
}

TEST_F(CrazyCards, ANewKindPastTheBudgetPassesTheDrawOnToTheNextCard) {
  so.CardInfos = {Weapon(110, 5), Weapon(111, 5), Weapon(100, 1)};
  for (int kind : {100, 101, 102, 103}) Hold(kind, 1);
  save_store_test::ScriptedRandom& r = Scripted();
  // The shuffle keeps the order; 110 spends the one new kind; then r = 0 lands on 111, which may not come, and the walk
  // goes on to 100; 111 alone is left and the offer ends.
  r.ints = {2, 1, 0, 0, 0};
  EXPECT_EQ(so.GetRandomCard(), (std::vector<Card>{Weapon(110, 5), Weapon(100, 1)}));
}

}  // namespace
