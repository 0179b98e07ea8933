/*
 * Runs the choice from opening to closing. Show draws an offer and activates the object; OnEnable
 * then deals that offer into the slots and pauses the game, and OnDisable resumes it. A card
 * press, TakeAll or an empty re-draw ends in Hide, which also starts the next queued opening. The
 * two free-use flags belong to the panel and outlast each opening, so only the first use of each
 * button skips the advertisement.
 */
#include "game/stages/modes/crazy/CardChoosePanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/stages/modes/crazy/Card.h"

namespace game {

static const bool kCardChoosePanelReg = engine::RegisterComponent<CardChoosePanel>("CardChoosePanel");

namespace {
// looked records that the scene has been searched, so a scene without a panel pays for that search
// once and not on every call.
struct PanelSlot {
  engine::Ref<CardChoosePanel> live;
  bool looked = false;
};

void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void CardChoosePanel::Fields(engine::FieldList<CardChoosePanel>& f) {
  f.Field("cardList", &CardChoosePanel::cardList)
      .Field("reRollBtn", &CardChoosePanel::reRollBtn)
      .Field("getAllBtn", &CardChoosePanel::getAllBtn)
      .Field("reRollAdGo", &CardChoosePanel::reRollAdGo)
      .Field("getAllAdGo", &CardChoosePanel::getAllAdGo)
      .Field("reRollFreeGo", &CardChoosePanel::reRollFreeGo)
      .Field("getAllFreeGo", &CardChoosePanel::getAllFreeGo);
}

CardChoosePanel* CardChoosePanel::GetCardChoosePanel() {
  PanelSlot* s = WorldStatics::Current<PanelSlot>();
  if (!s) return nullptr;
  // A panel that starts inactive may not have run Awake yet, so it has to be searched for. If
  // Awake comes first, it fills the slot and no search happens.
  if (!s->live && !s->looked) {
    s->looked = true;
    if (engine::World* w = engine::World::Current())
      for (CardChoosePanel* p : w->FindObjectsOfType<CardChoosePanel>(true)) {
        s->live = p;
        break;
      }
  }
  return s->live.Get();
}

void CardChoosePanel::Awake() {
  if (PanelSlot* s = WorldStatics::Current<PanelSlot>()) {
    s->live = this;
    s->looked = true;
  }
  if (engine::Button* b = reRollBtn.Get()) b->onClick.AddListener([this] { OnReRollClick(); });
  if (engine::Button* b = getAllBtn.Get()) b->onClick.AddListener([this] { OnGetAllClick(); });
}

void CardChoosePanel::Show() {
  // An open panel only counts the request. Two boxes picked while it is open make queued_ 2, and
  // the next two calls to Hide each use one up.
  if (object().activeSelf()) {
    ++queued_;
    return;
  }
  std::vector<CrazyStageSO::CardInfo> offer = CrazyStageSO::Instance().GetRandomCard();
  if (offer.empty()) {
    engine::Log::Warn("CardChoosePanel: the weapon box has no card left to offer");
    return;
  }
  // The offer is drawn before activation, so an empty one never opens the panel. It is stored
  // first because OnEnable deals from it.
  prepared_ = std::move(offer);
  object().SetActive(true);
}

void CardChoosePanel::Hide() {
  // Deactivation must come before Show, which would otherwise see an active object and put the
  // request back in the queue.
  object().SetActive(false);
  if (queued_ > 0) {
    --queued_;
    Show();
  }
}

void CardChoosePanel::OnEnable() {
  if (GetNewCards() == 0) {
    // Opened directly with nothing to offer: it closes again without pausing.
    engine::Log::Warn("CardChoosePanel: opened with no card to offer");
    // The closing is left to the next Update, so the object is not switched off while it is still
    // being enabled.
    closeEmpty_ = true;
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->GamePause();
}

void CardChoosePanel::OnDisable() {
  closeEmpty_ = false;
  if (GameManager* gm = GameManager::Instance()) gm->GameResume();
}

void CardChoosePanel::Update() {
  if (closeEmpty_) Hide();
}

int CardChoosePanel::GetNewCards() {
  std::vector<CrazyStageSO::CardInfo> offer = prepared_ ? std::move(*prepared_) : CrazyStageSO::Instance().GetRandomCard();
  // Moving the list out leaves the optional engaged, so it is reset; otherwise the next re-draw
  // would deal the emptied list and not draw a new one.
  prepared_.reset();
  for (size_t i = 0; i < cardList.size(); ++i) {
    Card* card = cardList[i].Get();
    if (!card) continue;
    // With an offer of two and three slots, the first two are filled and the third is hidden.
    card->object().SetActive(i < offer.size());
    if (i < offer.size()) card->InitCardByCardInfo(offer[i]);
  }
  SetButtonShown(getAllBtn, !CrazyStageSO::Instance().GetHandCard().empty());
  SetButtonShown(reRollBtn, true);
  SetOn(reRollFreeGo, isFirstReRoll);
  SetOn(reRollAdGo, !isFirstReRoll);
  SetOn(getAllFreeGo, isFirstGetAll);
  SetOn(getAllAdGo, !isFirstGetAll);
  return static_cast<int>(offer.size());
}

void CardChoosePanel::SetButtonShown(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->object().SetActive(on);
}

void CardChoosePanel::ReRoll() {
  // A re-draw with nothing left closes the choice.
  if (GetNewCards() == 0) {
    Hide();
    return;
  }
  // This has to follow GetNewCards, which shows the button again on every deal. Hiding it here is
  // what limits an opening to one re-draw.
  SetButtonShown(reRollBtn, false);
}

void CardChoosePanel::TakeAll() {
  // Only active slots count, since a hidden one may still hold a card from an earlier deal.
  for (const engine::Ref<Card>& ref : cardList)
    if (Card* card = ref.Get(); card && card->object().activeSelf()) card->GetCard();
  Hide();
}

void CardChoosePanel::OnReRollClick() {
  if (!QuindleUtils::CanClick("reroll", 0.5f)) return;
  if (isFirstReRoll) {
    // The flag is cleared first because GetNewCards reads it to choose between the free and the
    // advertisement mark.
    isFirstReRoll = false;
    ReRoll();
    return;
  }
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  ads->ShowIncentivizedAd("reRoll", [self = engine::Ref<CardChoosePanel>(this)](bool) {
    // The answer can arrive after the panel has closed or been destroyed, so the reference is
    // checked again and a closed panel ignores it.
    if (CardChoosePanel* p = self.Get(); p && p->object().activeInHierarchy()) p->ReRoll();
  });
}

void CardChoosePanel::OnGetAllClick() {
  if (!QuindleUtils::CanClick("getall", 0.5f)) return;
  if (isFirstGetAll) {
    isFirstGetAll = false;
    SetOn(getAllAdGo, true);
    SetOn(getAllFreeGo, false);
    TakeAll();
    return;
  }
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  ads->ShowIncentivizedAd("GetAllCard", [self = engine::Ref<CardChoosePanel>(this)](bool) {
    if (CardChoosePanel* p = self.Get(); p && p->object().activeInHierarchy()) p->TakeAll();
  });
}

}  // namespace game
