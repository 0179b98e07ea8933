#pragma once
// The Crazy mode's cards ("Config/CrazyStageSO"): the pool a weapon box draws its offer from
// and, at run time, the hand of cards taken in the current run (never saved). An offer holds
// up to three distinct pool cards: the first of a run allies only; later ones keep to at most
// five cards of one weapon kind, five weapon kinds and one ally of each role.
//
//   CrazyStageSO& so = CrazyStageSO::Instance();
//   std::vector<CrazyStageSO::CardInfo> offer = so.GetRandomCard();
//   so.AddCardToHand(offer[0]);   // the player took it
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/FieldRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class CrazyStageSO : public ConfigAsset<CrazyStageSO> {
 public:
  enum class CardType : int { None = 0, Weapon = 1, Actor = 2 };

  struct CardInfo {
    CardType cardType = CardType::None;
    RoleType roleType = RoleType::None;        // Actor cards: the ally's role
    LootObject lootObject = LootObject::None;  // Weapon cards: a small-weapon kind (100..120)
    int weight = 0;                            // draw weight

    bool operator==(const CardInfo&) const = default;
    static void Fields(engine::FieldList<CardInfo>& f);
  };

  static constexpr std::string_view kResourcePath = "Config/CrazyStageSO";
  static constexpr std::string_view kAssetName = "CrazyStageSO";
  static constexpr int kOfferSize = 3;
  static constexpr int kMaxCardsOfKind = 5;
  static constexpr int kMaxWeaponKinds = 5;

  std::vector<CardInfo> CardInfos;  // the pool
  std::vector<CardInfo> myCardInfo;  // the hand

  // Loading empties the hand.
  void Init() { ClearHandCard(); }
  void ClearHandCard() { myCardInfo.clear(); }
  const std::vector<CardInfo>& GetHandCard() const { return myCardInfo; }
  // Keeps only the newest ally card.
  void AddCardToHand(const CardInfo& card);
  // The offer of the next weapon box: 0 to 3 distinct pool cards.
  std::vector<CardInfo> GetRandomCard();
  // `n` weighted draws without replacement, moved out of `available`, in draw order; a pass
  // with nothing left to weigh adds nothing.
  static std::vector<CardInfo> DrawCards(std::vector<CardInfo>& available, int numCardsToDraw);
  bool CanDrawCard(const CardInfo& card, bool canAddNewWeapon) const;
  int CountWeaponCards(LootObject kind) const;
  int CountWeaponCards() const;
  // Distinct weapon kinds in the hand.
  int CountWeaponKinds() const;

  // Developer aids: take whole offers into the hand and log it.
  void TestGetCard();
  void Test10Card();
  void Test20Card();
  void TestClearCard() { ClearHandCard(); }
  // "A_<role>:<n>, W_<kind>:<n>, " in the order the keys first appear in the hand.
  std::string PrintCardCounts() const;

  static void Fields(engine::FieldList<CrazyStageSO>& f);
  void CheckFields(engine::LoadContext& ctx);

 private:
  void KeepNewestAlly();
};

inline constexpr EnumEntry<CrazyStageSO::CardType> kCardTypeNames[] = {
    {CrazyStageSO::CardType::None, "None"},
    {CrazyStageSO::CardType::Weapon, "Weapon"},
    {CrazyStageSO::CardType::Actor, "Actor"},
};
constexpr std::span<const EnumEntry<CrazyStageSO::CardType>> EnumEntries(CrazyStageSO::CardType) { return kCardTypeNames; }

extern template class ConfigAsset<CrazyStageSO>;

}  // namespace game
