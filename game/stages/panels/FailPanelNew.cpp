/*
 * Everything turns on chooseIndex, which the sweeping pointer rewrites on each Update and Revive
 * reads. OnEnable takes the bodies from the stage's row, shuffles them and lays out the cards;
 * MovePointer then moves the pointer and Choose keeps marks, holders and button icons in step with
 * it. Both revive buttons check the chosen body first, then the free one revives at once and the
 * other waits for the advertisement's callback. waitingForAd_ decides whether that callback still
 * counts.
 */
#include "game/stages/panels/FailPanelNew.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StageTemplate.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/MainStageManager.h"
#include "game/ui/DialogPanel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {

static const bool kFailPanelNewReg = engine::RegisterComponent<FailPanelNew>("FailPanelNew");

namespace {

// Heights of a card's holder: the chosen one stands 10 units off the others.
constexpr float kSelectedY = -40, kIdleY = -50;

bool InMainStage() { return GameData::Instance().CurrentGameType == GameType::MainStage; }

int PropLevel(PropType type) {
  PlayerPropManager* props = PlayerPropManager::Instance();
  return props ? props->GetCurrentPropLevel(type) : 0;
}

// The move starts from the holder's present height. Only y is driven, with x read again at each
// step, and the weak handle lets a holder that has gone be passed over. A null holder is accepted
// because Choose passes on what its lists lack.
void MoveHolder(engine::RectTransform* holder, float y, float seconds) {
  if (!holder) return;
  const engine::Vec2 from = holder->anchoredPosition();
  engine::Tween::Float(from.y, y, seconds, [h = engine::Ref<engine::RectTransform>(holder)](float v) {
    if (engine::RectTransform* r = h.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, v});
  }).SetTarget(holder);
}

}  // namespace

void FailPanelNew::Fields(engine::FieldList<FailPanelNew>& f) {
  f.Field("pointRectTrans", &FailPanelNew::pointRectTrans)
      .Field("chooseIconImage", &FailPanelNew::chooseIconImage)
      .Field("freeChooseIconImage", &FailPanelNew::freeChooseIconImage)
      .Field("iconImages", &FailPanelNew::iconImages)
      .Field("selectedGoList", &FailPanelNew::selectedGoList)
      .Field("chooseGoList", &FailPanelNew::chooseGoList)
      .Field("rebornBtnGo", &FailPanelNew::rebornBtnGo)
      .Field("freeRebornBtnGo", &FailPanelNew::freeRebornBtnGo);
}

void FailPanelNew::Awake() {
  RegisterMessage("OnRebornClick", [this](const engine::MessageArg&) { OnRebornClick(); });
  RegisterMessage("OnFreeRebornClick", [this](const engine::MessageArg&) { OnFreeRebornClick(); });
  RegisterMessage("OnRestartClick", [this](const engine::MessageArg&) { OnRestartClick(); });
  RegisterMessage("OnHomeClick", [this](const engine::MessageArg&) { OnHomeClick(); });
}

void FailPanelNew::OnGameStateChange(GameState state) {
  if (state != GameState::Fail || world().scenes().activeSceneName() != "MainStage") return;
  // The panel opens in this scene for any game type; only the report below is limited to main
  // stage runs.
  object().SetActive(true);
  if (!InMainStage()) return;
  MainStageManager* m = MainStageManager::Instance();
  IEnemyContainer* c = IEnemyContainer::Instance();
  PlayerContainer* pc = PlayerContainer::Instance();
  // partNo counts from 1, so battle part index 0 is sent as 1. Without a known killer role the
  // report falls back to Gooler.
  GameData::SendAnalyticsEvent("MainStageFailShow",
                               {{"stageNo", m ? m->CurrentStageNo : 0},
                                {"partNo", m ? m->currentBattlePartIndex + 1 : 1},
                                {"atkLevel", PropLevel(PropType::DamageBonus)},
                                {"hpLevel", PropLevel(PropType::Hp)},
                                {"deadRole", EnumName(c && c->deadRoleType() != RoleType::None ? c->deadRoleType() : RoleType::Gooler)},
                                {"quitCount", pc ? pc->manualQuitCount : 0}});
}

void FailPanelNew::OnEnable() {
  Sound2D::PlayEffect("Audio/levelfail");
  // An advertisement asked for in an earlier opening must not revive the player in this one.
  waitingForAd_ = false;
  rebornEnemys.clear();
  MainStageManager* m = MainStageManager::Instance();
  if (const StageTemplate* row = m ? m->CurrentStageConfig : nullptr) {
    // The row holds names parted by commas. Empty pieces are dropped, so "A,,B" gives two names,
    // but spaces are kept and would become part of the icon and prefab paths.
    std::stringstream ss(row->rebornCharacter);
    for (std::string name; std::getline(ss, name, ',');)
      if (!name.empty()) rebornEnemys.push_back(name);
  }
  // Fisher-Yates on the run's generator.
  engine::Random& r = world().random();
  // The draw has to leave out its upper bound: with three names the first pass has i = 2 and may
  // pick 0 to 2, while a 3 would index past the end.
  for (int i = static_cast<int>(rebornEnemys.size()) - 1; i > 0; --i)
    std::swap(rebornEnemys[static_cast<size_t>(i)], rebornEnemys[static_cast<size_t>(r.Range(0, i + 1))]);
  // Only the first kCards names get a card, so with six names the shuffle decides which four are
  // offered. Each list is checked for length, as it may hold fewer entries than there are cards.
  for (int i = 0; i < kCards; ++i) {
    const bool has = i < static_cast<int>(rebornEnemys.size());
    if (i < static_cast<int>(iconImages.size()))
      if (engine::Image* img = iconImages[static_cast<size_t>(i)].Get()) {
        // Fewer bodies than cards: the spare cards stay hidden.
        img->object().SetActive(has);
        if (has) img->SetSprite(std::string(kCardIconPrefix) + rebornEnemys[static_cast<size_t>(i)]);
      }
    if (i < static_cast<int>(selectedGoList.size()))
      if (engine::SceneObject* mark = selectedGoList[static_cast<size_t>(i)].Get()) mark->SetActive(i == 0);
    if (i < static_cast<int>(chooseGoList.size()))
      if (engine::RectTransform* holder = chooseGoList[static_cast<size_t>(i)].Get()) {
        holder->object().SetActive(has);
        holder->SetAnchoredPosition({holder->anchoredPosition().x, i == 0 ? kSelectedY : kIdleY});
      }
  }
  // Both indices start at the card laid out above as chosen. Choose returns early while they are
  // equal, so they must agree with the marks and heights just set.
  chooseIndex = lastChooseIndex = 0;
  pointPos = engine::Vec2(0);
  isReverseMove = false;
  if (engine::RectTransform* p = pointRectTrans.Get()) p->SetAnchoredPosition(pointPos);
  const bool free = !isFreeRebornShowed;
  if (engine::SceneObject* b = freeRebornBtnGo.Get()) b->SetActive(free);
  if (engine::SceneObject* b = rebornBtnGo.Get()) b->SetActive(!free);
  // Showing the free button uses it up, pressed or not; the next opening of this panel offers the
  // advertisement.
  isFreeRebornShowed = true;
  // A step of zero leaves the pointer in place but runs Choose, so the button icons show the first
  // card before the first Update.
  MovePointer(0);
}

float FailPanelNew::PointerLimit() const {
  // With fewer bodies than cards the pointer sweeps the shown cards only.
  const int cards = std::clamp(static_cast<int>(rebornEnemys.size()), 1, kCards);
  // Two bodies give 145 * 2 - 1 = 289, and 289 / 145 floors to card 1, the last one shown; a full
  // 290 would pick the hidden card 2. With no bodies the clamp to 1 keeps the pointer on card 0.
  return cards == kCards ? pointMoveWidth : std::min(pointMoveWidth, oneImageWidth * static_cast<float>(cards) - 1);
}

void FailPanelNew::Update() { MovePointer(world().time().deltaTime()); }

void FailPanelNew::MovePointer(float dt) {
  const float limit = PointerLimit();
  pointPos.x += (isReverseMove ? -1.f : 1.f) * moveSpeed * dt;
  // Overshoot is cut off at the edge and not reflected, so a long frame cannot carry the pointer
  // outside the cards.
  if (pointPos.x > limit) {
    pointPos.x = limit;
    isReverseMove = true;
  } else if (pointPos.x < 0) {
    pointPos.x = 0;
    isReverseMove = false;
  }
  if (engine::RectTransform* p = pointRectTrans.Get()) p->SetAnchoredPosition(pointPos);
  // At x = 300 the quotient is 2.07, which is card 2. At the full width 580 / 145 is 4, one past
  // the end, which the clamp turns into card 3.
  Choose(std::clamp(static_cast<int>(std::floor(pointPos.x / oneImageWidth)), 0, kCards - 1));
}

void FailPanelNew::Choose(int index) {
  chooseIndex = index;
  // The icons are set before the early return below, since on opening the index equals the last
  // one and they would otherwise keep an old sprite.
  if (index < static_cast<int>(iconImages.size()))
    if (engine::Image* card = iconImages[static_cast<size_t>(index)].Get())
      for (engine::Image* chosen : {chooseIconImage.Get(), freeChooseIconImage.Get()})
        if (chosen) chosen->SetSprite(card->sprite);
  if (index == lastChooseIndex) return;
  auto at = [](auto& list, int i) { return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr; };
  if (engine::SceneObject* mark = at(selectedGoList, lastChooseIndex)) mark->SetActive(false);
  if (engine::SceneObject* mark = at(selectedGoList, index)) mark->SetActive(true);
  // At the default speed the pointer needs about 0.48 s to cross a card, so these 0.2 s moves end
  // before the choice changes again.
  MoveHolder(at(chooseGoList, lastChooseIndex), kIdleY, 0.2f);
  MoveHolder(at(chooseGoList, index), kSelectedY, 0.2f);
  lastChooseIndex = index;
}

bool FailPanelNew::HasChosenBody() const {
  // The pointer stays on cards that have a body, so this is met when the row gave no names and the
  // index is 0.
  if (chooseIndex >= static_cast<int>(rebornEnemys.size())) {
    engine::Log::Error("FailPanelNew: no body on card {}", chooseIndex);
    return false;
  }
  const std::string& name = rebornEnemys[static_cast<size_t>(chooseIndex)];
  // Asks for the prefab by path only, so a name without one is turned down before anything is
  // created.
  if (!world().resources().Exists(std::string(kBodyPrefix) + name)) {
    engine::Log::Error("{} is null", name);
    return false;
  }
  return true;
}

void FailPanelNew::OnRebornClick() {
  if (!QuindleUtils::CanClick("Restart", 2)) return;
  // A missing body is refused before any advertisement is shown.
  if (!HasChosenBody()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // Set before the call so that a callback which runs at once already finds it.
  waitingForAd_ = true;
  ads->ShowIncentivizedAd("reborn", [self = engine::Ref<FailPanelNew>(this)](bool) {
    // The panel may have gone with its scene while the advertisement ran. Revive and
    // OnRestartClick clear the flag, so a late or second callback ends here.
    FailPanelNew* p = self.Get();
    // Counts only while the panel still waits for it in a lost run.
    if (!p || !p->waitingForAd_ || !p->object().activeInHierarchy() || GameManager::mGameState() != GameState::Fail) return;
    p->Revive();
  });
}

void FailPanelNew::OnFreeRebornClick() {
  if (!QuindleUtils::CanClick("Restart", 2)) return;
  if (!HasChosenBody()) return;
  Revive();
}

// Indexes rebornEnemys without a check of its own and relies on its callers having passed
// HasChosenBody.
void FailPanelNew::Revive() {
  waitingForAd_ = false;
  MainStageManager* m = MainStageManager::Instance();
  if (InMainStage())
    GameData::SendAnalyticsEvent("Reborn", {{"stageNo", m ? m->CurrentStageNo : 0},
                                            {"GameType", EnumName(GameData::Instance().CurrentGameType)}});
  const std::string& name = rebornEnemys[static_cast<size_t>(chooseIndex)];
  engine::World::InstantiateOptions o;
  // The body serves only as the source for Reborn: it is created inactive and destroyed right
  // after the call.
  o.active = false;
  engine::SceneObject* body = world().Instantiate(std::string(kBodyPrefix) + name, o);
  if (!body) {
    engine::Log::Error("{} is null", name);
    return;
  }
  Sound2D::PlayEffect("Audio/rebirth");
  PlayerContainer* pc = PlayerContainer::Instance();
  if (auto* hero = pc ? dynamic_cast<GloobPlayer*>(pc->MasterPlayer.Get()) : nullptr) hero->Reborn(body);
  world().Destroy(body);
  object().SetActive(false);
}

void FailPanelNew::OnRestartClick() {
  if (!QuindleUtils::CanClick("Restart", 2)) return;
  // An advertisement that ends while the scene is being left must no longer revive.
  waitingForAd_ = false;
  if (InMainStage()) {
    MainStageManager* m = MainStageManager::Instance();
    GameData::SendAnalyticsEvent("MainStageFail", {{"stageNo", m ? m->CurrentStageNo : 0},
                                                   {"partNo", m ? m->currentBattlePartIndex + 1 : 1},
                                                   {"atkLevel", PropLevel(PropType::DamageBonus)},
                                                   {"hpLevel", PropLevel(PropType::Hp)}});
    if (PlayerContainer* pc = PlayerContainer::Instance()) pc->ClearFollower();
  }
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

void FailPanelNew::OnHomeClick() {
  if (!QuindleUtils::CanClick("Home", 0.5f)) return;
  // Leaving happens inside the dialog's callback, not on the press itself. The callback captures
  // nothing, so it does not depend on this panel still being there.
  DialogPanel::ShowDialog("Give Up", "Go back to the main map without saving your progress. \nAre you sure?", [] {
    // The main stage's own run: the gate registry (an earlier gate run) is left alone.
    MainStageManager* m = MainStageManager::Instance();
    GameData::SendAnalyticsEvent("giveup", {{"stage", m ? m->CurrentStageNo : 0}, {"finishCount", 0}});
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
    if (PlayerContainer* pc = PlayerContainer::Instance()) pc->ClearFollower();
    LoadingScene::GotoScene("Mainbase", "LoadingScene");
  }, false);
}

}  // namespace game
