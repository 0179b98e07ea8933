/*
 * Turns one CardInfo into a visible face and, when pressed, into its effect. CardChoosePanel fills
 * the slot through InitCardByCardInfo, which keeps the card for later. A press on either face runs
 * GetCard, which applies the card and records it in the stage data's hand, and then hides the
 * panel. The hand feeds back into the display, because the next weapon card counts its own kind
 * there.
 */
#include "game/stages/modes/crazy/Card.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/tables/StringTemplate.h"
#include "game/stages/modes/crazy/CardChoosePanel.h"
#include "game/stages/modes/crazy/CrazyPlayer.h"

#include <string>

namespace game {

static const bool kCardReg = engine::RegisterComponent<Card>("Card");

namespace {

// Looks the key up in the string table; without a row the caller's fallback, here the plain enum
// name, is shown instead.
std::string TextOf(const std::string& key, const std::string& fallback) {
  const StringTemplate* row = StringTemplate::Tem(key);
  return row ? row->text : fallback;
}

void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

}  // namespace

void Card::Fields(engine::FieldList<Card>& f) {
  f.Field("actorGo", &Card::actorGo)
      .Field("weaponGo", &Card::weaponGo)
      .Field("actorIcon", &Card::actorIcon)
      .Field("weaponIcon", &Card::weaponIcon)
      .Field("actorName", &Card::actorName)
      .Field("weaponName", &Card::weaponName)
      .Field("newWeaponGo", &Card::newWeaponGo)
      .Field("upgradeWeaponGo", &Card::upgradeWeaponGo)
      .Field("fullStarList", &Card::fullStarList);
}

void Card::Awake() {
  if (engine::SceneObject* a = actorGo.Get()) actorBtn = a->GetComponent<engine::Button>();
  if (engine::SceneObject* w = weaponGo.Get()) weaponBtn = w->GetComponent<engine::Button>();
  if (engine::Button* b = actorBtn.Get()) b->onClick.AddListener([this] { OnActorChoose(); });
  if (engine::Button* b = weaponBtn.Get()) b->onClick.AddListener([this] { OnWeaponChoose(); });
  // The search includes inactive parents, so the panel is found even while it is closed.
  cardChoosePanel = GetComponentInParent<CardChoosePanel>(true);
}

// Must run before the slot can be pressed, since GetCard acts on the card stored here. The card is
// kept by value because the panel's offer is a local list that ends with the deal.
void Card::InitCardByCardInfo(const CrazyStageSO::CardInfo& card) {
  theCardInfo = card;
  const bool weapon = card.cardType == CrazyStageSO::CardType::Weapon;
  SetOn(weaponGo, weapon);
  SetOn(actorGo, !weapon);
  if (weapon) {
    const std::string kind = EnumName(card.lootObject);
    if (engine::Image* i = weaponIcon.Get()) i->SetSprite(std::string(kWeaponIcon) + kind);
    if (engine::Text* t = weaponName.Get()) t->SetText(TextOf("Weapon:" + kind, kind));
    const CrazyStageSO& so = CrazyStageSO::Instance();
    if (!so.GetHandCard().empty()) {
      // k is how many cards of this kind the hand holds before this one is taken. Zero marks a new
      // weapon, anything more an upgrade.
      const int k = so.CountWeaponCards(card.lootObject);
      SetOn(upgradeWeaponGo, k > 0);
      SetOn(newWeaponGo, k == 0);
      // Star i lights when k reaches i, so the count includes the card on offer: with k = 2, stars
      // 0, 1 and 2 light for level 3, and a new kind lights one.
      for (size_t i = 0; i < fullStarList.size(); ++i) SetOn(fullStarList[i], k >= static_cast<int>(i));
    }
  } else {
    const std::string role = EnumName(card.roleType);
    if (engine::Image* i = actorIcon.Get()) i->SetSprite(std::string(kActorIcon) + role);
    if (engine::Text* t = actorName.Get()) t->SetText(TextOf("RoleName:" + role, role));
  }
}

// Applies the card without closing the panel, so that the panel's TakeAll can call it on several
// slots in turn and close once at the end.
void Card::GetCard() {
  CrazyStageSO& so = CrazyStageSO::Instance();
  switch (theCardInfo.cardType) {
    case CrazyStageSO::CardType::Weapon:
      if (SonSlimeContainer* sons = SonSlimeContainer::Instance()) sons->AddWeaponOrLevelUp(theCardInfo.lootObject, 1);
      so.AddCardToHand(theCardInfo);
      break;
    case CrazyStageSO::CardType::Actor: {
      // An ally that could not be made stays out of the hand.
      CrazyPlayer* helper = CrazyPlayer::Instance();
      if (!helper) engine::Log::Error("Card: no CrazyPlayer in the scene to hand over {}", EnumName(theCardInfo.roleType));
      // TakeAlly answers true once the ally is made, even if its handover still has to wait, so
      // the card joins the hand at that point.
      if (helper && helper->TakeAlly(theCardInfo.roleType)) so.AddCardToHand(theCardInfo);
      break;
    }
    case CrazyStageSO::CardType::None:
      break;
  }
}

void Card::OnWeaponChoose() {
  GetCard();
  if (CardChoosePanel* p = cardChoosePanel.Get()) p->Hide();
}

void Card::OnActorChoose() {
  GetCard();
  if (CardChoosePanel* p = cardChoosePanel.Get()) p->Hide();
}

}  // namespace game
