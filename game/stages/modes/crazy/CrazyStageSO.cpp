/*
 * Deals the cards of a Crazy run by weight and keeps the hand within its limits. GetRandomCard
 * makes an offer from the configured CardInfos and the present hand but does not change the hand;
 * a chosen card enters it through AddCardToHand. The hand, myCardInfo, is therefore both the
 * result of earlier choices and the filter for the next offer. It lives in the shared config
 * instance, so it has to be cleared for each run, which the manager does when it builds a stage.
 */
#include "game/stages/modes/crazy/CrazyStageSO.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace engine {
// Lets card types be read and written by name. The specialisation has to stand before the first
// use that would instantiate the general template.
template <>
struct EnumText<game::CrazyStageSO::CardType> {
  static bool Parse(std::string_view t, game::CrazyStageSO::CardType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::CrazyStageSO::CardType v) { return game::EnumName(v); }
};
}  // namespace engine

namespace game {

template class ConfigAsset<CrazyStageSO>;

namespace {

// min..max-1 on the run's generator; min when the range is empty.
int RangeDraw(int min, int max) {
  // Without a current world the draw is min, so a weighted draw from 0 takes the first card with a
  // positive weight.
  engine::World* world = engine::World::Current();
  if (!world || max <= min) return min;
  return world->random().Range(min, max);
}

int TotalWeight(const std::vector<CrazyStageSO::CardInfo>& cards) {
  int total = 0;
  for (const auto& c : cards) total += c.weight;
  return total;
}

}  // namespace

void CrazyStageSO::CardInfo::Fields(engine::FieldList<CardInfo>& f) {
  f.Field("cardType", &CardInfo::cardType)
      .Field("roleType", &CardInfo::roleType)
      .Field("lootObject", &CardInfo::lootObject)
      .Field("weight", &CardInfo::weight);
}

void CrazyStageSO::Fields(engine::FieldList<CrazyStageSO>& f) { f.Field("CardInfos", &CrazyStageSO::CardInfos); }

void CrazyStageSO::CheckFields(engine::LoadContext& ctx) {
  // Both ends of the 100 to 120 range are allowed. A bad card is reported with its index and is
  // not removed from the list.
  for (size_t i = 0; i < CardInfos.size(); ++i) {
    const CardInfo& c = CardInfos[i];
    const int kind = static_cast<int>(c.lootObject);
    if (c.cardType == CardType::Weapon && (kind < 100 || kind > 120))
      ctx.Error(fmt::format("CardInfos[{}]", i), "a weapon card needs a small-weapon kind");
    if (c.cardType == CardType::Actor && c.roleType == RoleType::None) ctx.Error(fmt::format("CardInfos[{}]", i), "an ally card needs a role");
  }
}

void CrazyStageSO::AddCardToHand(const CardInfo& card) {
  myCardInfo.push_back(card);
  KeepNewestAlly();
}

// Allows one ally in the hand. The hand is in order of arrival, so the last ally found is the
// newest: weapon, ally A, weapon, ally B loses ally A and keeps both weapons. Each erase takes the
// first equal card, so of two equal allies the later one stays.
void CrazyStageSO::KeepNewestAlly() {
  std::vector<CardInfo> actors;
  for (const CardInfo& c : myCardInfo)
    if (c.cardType == CardType::Actor) actors.push_back(c);
  if (actors.size() < 2) return;
  actors.pop_back();
  for (const CardInfo& old : actors) myCardInfo.erase(std::find(myCardInfo.begin(), myCardInfo.end(), old));
}

int CrazyStageSO::CountWeaponCards(LootObject kind) const {
  return static_cast<int>(std::count_if(myCardInfo.begin(), myCardInfo.end(),
                                        [kind](const CardInfo& c) { return c.cardType == CardType::Weapon && c.lootObject == kind; }));
}

int CrazyStageSO::CountWeaponCards() const {
  return static_cast<int>(std::count_if(myCardInfo.begin(), myCardInfo.end(), [](const CardInfo& c) { return c.cardType == CardType::Weapon; }));
}

int CrazyStageSO::CountWeaponKinds() const {
  std::vector<LootObject> kinds;
  for (const CardInfo& c : myCardInfo)
    if (c.cardType == CardType::Weapon && std::find(kinds.begin(), kinds.end(), c.lootObject) == kinds.end()) kinds.push_back(c.lootObject);
  return static_cast<int>(kinds.size());
}

// A weapon passes if its kind is already held or a new kind is allowed, and in both cases only
// below kMaxCardsOfKind. An ally passes if its role is not in the hand, and a card of type None is
// never drawable.
bool CrazyStageSO::CanDrawCard(const CardInfo& card, bool canAddNewWeapon) const {
  switch (card.cardType) {
    case CardType::Weapon: {
      const int k = CountWeaponCards(card.lootObject);
      return (canAddNewWeapon || k > 0) && k < kMaxCardsOfKind;
    }
    case CardType::Actor:
      return std::none_of(myCardInfo.begin(), myCardInfo.end(),
                          [&card](const CardInfo& c) { return c.cardType == CardType::Actor && c.roleType == card.roleType; });
    case CardType::None:
      break;
  }
  return false;
}

// Draws by weight without putting back: each drawn card is erased from the caller's list, so it
// cannot come twice. The result is shorter than asked when the cards or their weights run out.
std::vector<CrazyStageSO::CardInfo> CrazyStageSO::DrawCards(std::vector<CardInfo>& available, int numCardsToDraw) {
  std::vector<CardInfo> result;
  for (int pass = 0; pass < numCardsToDraw; ++pass) {
    const int total = TotalWeight(available);
    if (available.empty() || total <= 0) continue;
    const int r = RangeDraw(0, total);
    int sum = 0;
    for (auto it = available.begin(); it != available.end(); ++it) {
      sum += it->weight;
      // With weights 2, 3 and 5, r runs from 0 to 9: 0 and 1 take the first card, 2 to 4 the
      // second, 5 to 9 the third. A card of weight 0 adds nothing to the sum and is not picked.
      if (sum > r) {
        result.push_back(*it);
        available.erase(it);
        break;
      }
    }
  }
  return result;
}

std::vector<CrazyStageSO::CardInfo> CrazyStageSO::GetRandomCard() {
  // An empty hand is offered allies only, so a run's first choice is an ally.
  if (myCardInfo.empty()) {
    std::vector<CardInfo> actors;
    for (const CardInfo& c : CardInfos)
      if (c.cardType == CardType::Actor) actors.push_back(c);
    return DrawCards(actors, kOfferSize);
  }
  const int kinds = CountWeaponKinds();
  std::vector<CardInfo> candidates;
  for (const CardInfo& c : CardInfos)
    if (CanDrawCard(c, kinds < kMaxWeaponKinds)) candidates.push_back(c);
  std::vector<CardInfo> result;
  if (candidates.empty()) return result;
  // The order counts below, because a draw that lands on a card that cannot be taken moves on to
  // the cards behind it.
  QuindleUtils::Reshuffle(candidates);

  int n = std::min(kOfferSize, static_cast<int>(candidates.size()));
  // CanDrawCard judged each card alone, but one offer may hold several new kinds. With one place
  // left, the first new kind brings the budget to 0; further new kinds are then passed over, while
  // held kinds and allies can still come.
  int budget = kMaxWeaponKinds - kinds;  // new weapon kinds this offer may bring
  auto takeable = [&](const CardInfo& c) { return !(c.cardType == CardType::Weapon && CountWeaponCards(c.lootObject) == 0 && budget <= 0); };
  while (n > 0) {
    // Redrawing could never take anything: the offer ends with what it has.
    if (std::none_of(candidates.begin(), candidates.end(), [&](const CardInfo& c) { return c.weight > 0 && takeable(c); })) break;
    const int r = RangeDraw(0, TotalWeight(candidates));
    int sum = 0;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      sum += it->weight;
      // Take weights 3 and 2 with the second card barred: r from 0 to 2 takes the first, while 3
      // or 4 runs off the end and the loop draws again with n unchanged. The check above the draw
      // makes sure some r can succeed, so this ends.
      if (sum <= r || !takeable(*it)) continue;
      if (it->cardType == CardType::Weapon && CountWeaponCards(it->lootObject) == 0) --budget;
      result.push_back(*it);
      candidates.erase(it);
      --n;
      break;
    }
  }
  return result;
}

// Takes the whole offer into the hand, then trims the allies once; from an offer of allies alone
// only the last one remains.
void CrazyStageSO::TestGetCard() {
  const std::vector<CardInfo> offer = GetRandomCard();
  myCardInfo.insert(myCardInfo.end(), offer.begin(), offer.end());
  KeepNewestAlly();
  engine::Log::Info("{}", PrintCardCounts());
}

void CrazyStageSO::Test10Card() {
  for (int i = 0; i < 10; ++i) TestGetCard();
}

void CrazyStageSO::Test20Card() {
  for (int i = 0; i < 20; ++i) TestGetCard();
}

std::string CrazyStageSO::PrintCardCounts() const {
  std::vector<std::pair<std::string, int>> counts;
  for (const CardInfo& c : myCardInfo) {
    // Cards that are not allies are all counted under their loot kind. Entries keep the order of
    // first appearance, and each one, the last included, is followed by a comma and a space.
    const std::string key = c.cardType == CardType::Actor ? "A_" + EnumName(c.roleType) : "W_" + EnumName(c.lootObject);
    auto it = std::find_if(counts.begin(), counts.end(), [&key](const auto& p) { return p.first == key; });
    if (it == counts.end()) counts.emplace_back(key, 1);
    else ++it->second;
  }
  std::string out;
  for (const auto& [key, n] : counts) out += fmt::format("{0}:{1}", key, n) + ", ";
  return out;
}

}  // namespace game
