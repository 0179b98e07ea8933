#pragma once
// The Crazy mode's card choice, opened by a picked weapon box: it pauses the game and offers
// up to three cards; the player takes one, or re-draws them once or takes all three once per
// opening, each free the first time in a run and for a rewarded advertisement afterwards.
// Slots past a short offer stay hidden; an empty offer opens nothing. A box picked while the
// choice is open opens it again once this one closes.
//
//   if (CardChoosePanel* p = CardChoosePanel::GetCardChoosePanel()) p->Show();
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class Card;

class CardChoosePanel : public engine::Component {
 public:
  std::vector<engine::Ref<Card>> cardList;  // three
  engine::Ref<engine::Button> reRollBtn, getAllBtn;
  engine::Ref<engine::SceneObject> reRollAdGo, getAllAdGo;
  engine::Ref<engine::SceneObject> reRollFreeGo, getAllFreeGo;
  bool isFirstReRoll = true;
  bool isFirstGetAll = true;

  // The scene's panel (inactive ones too), found once.
  static CardChoosePanel* GetCardChoosePanel();
  void Show();
  void Hide();
  // Deals a new offer into the slots; answers how many cards it holds.
  int GetNewCards();
  void OnReRollClick();
  void OnGetAllClick();
  // Boxes picked while the choice was open.
  int QueuedOpenings() const { return queued_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Fields(engine::FieldList<CardChoosePanel>& f);

 private:
  void ReRoll();
  void TakeAll();
  void SetButtonShown(const engine::Ref<engine::Button>& b, bool on);
  std::optional<std::vector<CrazyStageSO::CardInfo>> prepared_;  // the offer Show drew
  int queued_ = 0;
  bool closeEmpty_ = false;
};

}  // namespace game
