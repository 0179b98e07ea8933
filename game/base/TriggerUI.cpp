/*
 * Drives one popup shared by several buildings. Show stores the mode, its status and its price,
 * and from them sets the labels and picks the buttons; the click handlers later act on those
 * stored values, so they must match what is on screen. Buying calls Show again as unlocked, which
 * swaps the buy button for the one that enters the mode. Entering a mode goes through the loading
 * scene, while the shop merely opens its own panel.
 */
#include "game/base/TriggerUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/IMergeBuildingLevels.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/FlyTipPanel.h"

namespace game {

static const bool kTriggerUIReg = engine::RegisterComponent<TriggerUI>("TriggerUI");

namespace {

// The button an open mode offers, and its building's sound.
struct ModeLayout {
  GameType type;
  // A pointer to member names the button without an instance, so one constant table works for any
  // popup; Show applies it to itself.
  engine::Ref<engine::Button> TriggerUI::*button;
  std::string_view sound;
};
// A mode missing from this table gets no button when it is open. An empty sound means the building
// is silent.
const ModeLayout kLayouts[] = {
    {GameType::MainStage, &TriggerUI::fightBtn, ""},
    {GameType::SurviveStage, &TriggerUI::fightBtn, "Audio/tankbase"},
    {GameType::Sweeping, &TriggerUI::fightBtn, "Audio/cleanbase"},
    {GameType::Clean, &TriggerUI::fightBtn, "Audio/holebase"},
    {GameType::Race, &TriggerUI::fightBtn, "Audio/carbase"},
    {GameType::Merge, &TriggerUI::trainBtn, "Audio/emergebase"},
    {GameType::Shop, &TriggerUI::shopBtn, "Audio/storebase"},
};

// An empty name means there is no scene to load, and OnFightClick then stops before it changes the
// game state.
std::string_view FightScene(GameType t) {
  switch (t) {
    case GameType::SurviveStage: return "SurviveStage";
    case GameType::Sweeping: return "PushRubbish";
    case GameType::Clean: return "ClearRubbish";
    case GameType::Race: return "Race";
    default: return "";
  }
}

// A key without a row in the string table is shown as it is, so the tip still appears.
void Tip(std::string_view key) {
  const StringTemplate* row = StringTemplate::Tem(key);
  FlyTipPanel::ShowFlyTip(row ? row->text : std::string(key));
}

}  // namespace

void TriggerUI::Fields(engine::FieldList<TriggerUI>& f) {
  f.Field("animator", &TriggerUI::animator)
      .Field("fightBtn", &TriggerUI::fightBtn)
      .Field("buyBtn", &TriggerUI::buyBtn)
      .Field("trainBtn", &TriggerUI::trainBtn)
      .Field("shopBtn", &TriggerUI::shopBtn)
      .Field("upgradeBtn", &TriggerUI::upgradeBtn)
      .Field("diamondNumberText", &TriggerUI::diamondNumberText)
      .Field("upgradePriceText", &TriggerUI::upgradePriceText)
      .Field("diamondIconGo", &TriggerUI::diamondIconGo)
      .Field("freeUnlockTextGo", &TriggerUI::freeUnlockTextGo)
      .Field("unlockTextGo", &TriggerUI::unlockTextGo)
      .Field("shopUIGO", &TriggerUI::shopUIGO);
}

// May return null, so callers have to check; the error is logged only once however often buildings
// ask.
TriggerUI* TriggerUI::Find(engine::World& world) {
  engine::SceneObject* go = world.Find(kPath);
  TriggerUI* ui = go ? go->GetComponent<TriggerUI>() : nullptr;
  if (!ui) engine::Log::ErrorOnce("TriggerUI.missing", fmt::format("no TriggerUI at {}", kPath));
  return ui;
}

void TriggerUI::Awake() {
  // The listener keeps the popup and the handler, not the button. A button not set in the scene is
  // passed over.
  auto bind = [this](engine::Ref<engine::Button>& b, void (TriggerUI::*handler)()) {
    if (engine::Button* button = b.Get()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  bind(fightBtn, &TriggerUI::OnFightClick);
  bind(buyBtn, &TriggerUI::OnBuyClick);
  bind(trainBtn, &TriggerUI::OnTrainClick);
  bind(shopBtn, &TriggerUI::OnShopClick);
  bind(upgradeBtn, &TriggerUI::OnUpgradeClick);
}

void TriggerUI::SetButton(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->object().SetActive(on);
}

void TriggerUI::Show(GameType type, GameStatus status, int price) {
  // An old save's Wait is an open mode.
  if (status == GameStatus::Wait) status = GameStatus::Unlocked;
  // A bad status returns before anything is stored or shown, so the popup keeps its former state.
  if (status != GameStatus::Unlocked && status != GameStatus::Locked) {
    engine::Log::Error("TriggerUI.Show: gameStatus {} is out of range", EnumName(status));
    return;
  }
  isShow = true;
  if (engine::Text* t = diamondNumberText.Get()) t->SetText(std::to_string(price));
  // A price of 0 swaps the number and the diamond icon for the free text.
  const bool free = price == 0;
  auto set = [](const engine::Ref<engine::SceneObject>& go, bool on) {
    if (engine::SceneObject* o = go.Get()) o->SetActive(on);
  };
  set(freeUnlockTextGo, free);
  set(unlockTextGo, !free);
  if (engine::Text* t = diamondNumberText.Get()) t->object().SetActive(!free);
  set(diamondIconGo, !free);
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", true);
  diamondNumber = price;
  gameStatus = status;
  gameType = type;
  // Runs for each type and not just the farm, because it also hides the upgrade button left over
  // from another building.
  CheckUpgradeStatus(type);

  if (status == GameStatus::Locked) {
    SetButton(fightBtn, false);
    SetButton(trainBtn, false);
    SetButton(shopBtn, false);
    SetButton(buyBtn, true);
    return;
  }
  // The last Show may have been for another building, so all three entry buttons go off before the
  // table turns on the right one.
  SetButton(trainBtn, false);
  SetButton(shopBtn, false);
  SetButton(fightBtn, false);
  for (const ModeLayout& l : kLayouts) {
    if (l.type != type) continue;
    SetButton(this->*l.button, true);
    const float now = static_cast<float>(world().time().realtimeSinceStartup());
    // A negative time means no building sound has been started yet. After one at 10.0 s, a Show at
    // 10.1 s is silent and one at 10.3 s plays again, since 0.3 is more than the gap of 0.2.
    if (!l.sound.empty() && (soundTriggerTime < 0 || now - soundTriggerTime > kSoundGap)) {
      soundTriggerTime = now;
      // The sound starts 0.2 s later, after this call has returned, so the action holds its own
      // copy of the name.
      const std::string sound(l.sound);
      QuindleUtils::DelayAction([sound] { Sound2D::PlayEffect(sound); }, 0.2f);
    }
  }
  SetButton(buyBtn, false);
}

void TriggerUI::Hide() {
  // The buttons are left as they are while the popup closes; the handlers check isShow, so clicks
  // during the animation do nothing.
  if (!isShow) return;
  isShow = false;
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", false);
}

void TriggerUI::CheckUpgradeStatus(GameType type) {
  bool show = false;
  if (type == GameType::Merge) {
    const MergeBuildingLevelData next = IMergeBuildingLevels::Instance().GetNextBuildingLevelData();
    // A building level of 0 is taken as no further level. Otherwise the best merge level reached
    // must be at least the one required: a requirement of 5 is met by 5.
    if (next.buildLevel != 0 && GameData::Instance().GetMergeTopLevel() >= next.needMergeLevel) {
      show = true;
      // OnUpgradeClick charges this number, so it is set together with the text that shows it.
      // When no upgrade is offered, the old number stays but the button is hidden.
      needCardNumber = next.needCard;
      if (engine::Text* t = upgradePriceText.Get()) t->SetText(std::to_string(needCardNumber));
    }
  }
  SetButton(upgradeBtn, show);
}

void TriggerUI::OnFightClick() {
  // isShow is tested first, so a click on a closed popup never reaches the click gate. The fight,
  // buy, train and upgrade handlers pass the same key; the shop has its own.
  if (!isShow || !QuindleUtils::CanClick("Play", kClickGap)) return;
  const std::string_view scene = FightScene(gameType);
  if (scene.empty()) return;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene(std::string(scene), "LoadingScene");
}

void TriggerUI::OnBuyClick() {
  if (!isShow || !QuindleUtils::CanClick("Play", kClickGap)) return;
  GameData& data = GameData::Instance();
  // A balance equal to the price is enough. Too few diamonds give a tip and leave both the balance
  // and the lock unchanged.
  if (data.GetResourceByType(ResType::Diamond) < diamondNumber) {
    Tip("Tip:diamonds");
    return;
  }
  data.UseResourceByType(ResType::Diamond, diamondNumber);
  data.UnlockGame(gameType);
  Sound2D::PlayEffect("Audio/buildsuccess");
  // The popup stays open and turns into that of an open mode, so the player can enter at once; the
  // building's sound may play as well.
  Show(gameType, GameStatus::Unlocked, diamondNumber);
}

void TriggerUI::OnTrainClick() {
  if (!isShow || !QuindleUtils::CanClick("Play", kClickGap)) return;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("MergeScene", "LoadingScene");
}

void TriggerUI::OnShopClick() {
  if (!isShow || !QuindleUtils::CanClick("OnShopClick", kClickGap)) return;
  if (engine::SceneObject* shop = shopUIGO.Get()) shop->SetActive(true);
}

void TriggerUI::OnUpgradeClick() {
  if (!isShow || !QuindleUtils::CanClick("Play", kClickGap)) return;
  GameData& data = GameData::Instance();
  // The price is the one CheckUpgradeStatus stored at the last Show, and the cards are checked
  // against it before anything is spent.
  if (data.GetResourceByType(ResType::Card) < needCardNumber) {
    Tip("Tip:crystals");
    return;
  }
  data.UseResourceByType(ResType::Card, needCardNumber);
  data.SetMergeBuildingLevel(data.GetMergeBuildingLevel() + 1);
  // The button goes off without a look at the level after this one; the next Show decides whether
  // that is offered.
  SetButton(upgradeBtn, false);
  Sound2D::PlayEffect("Audio/buildsuccess");
  // The event comes after the new level is stored, so listeners that read it get the raised value.
  EventManager::TriggerEvent(EventNames::EVENT_BUILDING_LEVELUP);
}

}  // namespace game
