/*
 * Shows a hub building in the look that fits its mode's saved status and opens the shared popup
 * from its floor rings. Awake loads the unlock row, fills the labels and applies the status
 * without animation; the unlock event later applies it again with animation. CheckStatus is the
 * one place that reads the status, and the ring handlers pass its stored result to the popup. The
 * normal or ruined look is a separate switch, also driven by the city event.
 */
#include "game/base/MainBaseBuilding.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/base/TriggerUI.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"

namespace game {

static const bool kMainBaseBuildingReg = engine::RegisterComponent<MainBaseBuilding>("MainBaseBuilding");

void MainBaseBuilding::Fields(engine::FieldList<MainBaseBuilding>& f) {
  f.Field("hideGo", &MainBaseBuilding::hideGo)
      .Field("lockedGo", &MainBaseBuilding::lockedGo)
      .Field("unlockGo", &MainBaseBuilding::unlockGo)
      .Field("canUnlockGo", &MainBaseBuilding::canUnlockGo)
      .Field("cantUnlockGo", &MainBaseBuilding::cantUnlockGo)
      .Field("fightStatusGo", &MainBaseBuilding::fightStatusGo)
      .Field("lockDiamondText", &MainBaseBuilding::lockDiamondText)
      .Field("lockLevelText", &MainBaseBuilding::lockLevelText)
      .Field("buildingName", &MainBaseBuilding::buildingName)
      .Field("triggerCamera", &MainBaseBuilding::triggerCamera)
      .Field("tipArrowPoint", &MainBaseBuilding::tipArrowPointTrans)
      .Field("normalGo", &MainBaseBuilding::normalGo)
      .Field("brokenGo", &MainBaseBuilding::brokenGo)
      .Field("GameType", &MainBaseBuilding::gameType);
}

namespace {
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void MainBaseBuilding::Awake() {
  RegisterMessage("LockedTrigger", [this](const engine::MessageArg&) { LockedTrigger(); });
  RegisterMessage("LockedTriggerOff", [this](const engine::MessageArg&) { LockedTriggerOff(); });
  RegisterMessage("UnlockTrigger", [this](const engine::MessageArg&) { UnlockTrigger(); });
  RegisterMessage("UnlockTriggerOff", [this](const engine::MessageArg&) { UnlockTriggerOff(); });

  // The row may be missing; the building then works with a price of 0 and leaves its level and
  // name labels untouched.
  gameUnlockTem = GameUnlockTemplate::Tem(gameType);
  if (!gameUnlockTem) engine::Log::Error("{}: GameUnlockTemplate has no row \"{}\"", object().name(), EnumName(gameType));
  diamondNumber = lockDiamondNumber = gameUnlockTem ? gameUnlockTem->diamond : 0;
  if (engine::Text* t = lockDiamondText.Get()) t->SetText(std::to_string(diamondNumber));
  if (gameUnlockTem) {
    // The stage to finish is the one before the unlock level.
    const StringTemplate* label = StringTemplate::Tem(std::string_view("@stageName"));
    // Without the string row the label is just the number. For unlock level 5, "{0}" becomes "4";
    // only the first placeholder is replaced.
    std::string text = label ? label->text : std::string("{0}");
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(gameUnlockTem->level - 1));
    if (engine::Text* t = lockLevelText.Get()) t->SetText(std::move(text));
    if (engine::Text* t = buildingName.Get()) t->SetText(gameUnlockTem->buildingname);
  }
  // Has to follow the row lookup, because the locked look takes its price from gameUnlockTem.
  CheckStatus(false);
  EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &MainBaseBuilding::OnGameTypeUnlockEvent));
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &MainBaseBuilding::OnCityStatusChange));
  if (engine::SceneObject* cam = triggerCamera.Get()) {
    // The priority drops before the camera object goes active, so it does not take over the view
    // until a ring raises it.
    SetCameraPriority(-999);
    cam->SetActive(true);
  }
}

void MainBaseBuilding::OnDestroy() {
  // Both callbacks point at this object, so they must be taken off before it is gone; each one
  // names the same method as in Awake.
  EventManager::StopListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &MainBaseBuilding::OnGameTypeUnlockEvent));
  EventManager::StopListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &MainBaseBuilding::OnCityStatusChange));
}

void MainBaseBuilding::CheckStatus(bool withAni) {
  gameStatus = GameData::Instance().GetGameStatus(gameType);
  needShowTip_ = false;
  // Only this copy is changed below. gameStatus keeps the saved value, so the popup is still given
  // Wait when that is what is stored.
  GameStatus status = gameStatus;
  // An old save's Wait is an open mode.
  if (status == GameStatus::Wait) status = GameStatus::Unlocked;
  switch (status) {
    // Leaves the objects as the scene set them; only the tip flag has been reset.
    case GameStatus::None: return;
    case GameStatus::Hide:
      SetOn(hideGo, true), SetOn(lockedGo, false), SetOn(unlockGo, false);
      break;
    case GameStatus::Locked: {
      SetOn(hideGo, false), SetOn(lockedGo, true), SetOn(unlockGo, false);
      needShowTip_ = true;
      const int price = gameUnlockTem ? gameUnlockTem->diamond : 0;
      // Having exactly the price is enough: at a price of 30, 30 diamonds show canUnlockGo and 29
      // show cantUnlockGo.
      const bool canPay = GameData::Instance().GetResourceByType(ResType::Diamond) >= price;
      SetOn(canUnlockGo, canPay), SetOn(cantUnlockGo, !canPay);
      // A free building has no price to show, so the text's parent is hidden together with the
      // text.
      if (price == 0)
        if (engine::Text* t = lockDiamondText.Get())
          if (engine::Transform* label = t->transform().parent()) label->object().SetActive(false);
      break;
    }
    case GameStatus::Unlocked: {
      SetOn(hideGo, false), SetOn(lockedGo, false);
      engine::SceneObject* open = unlockGo.Get();
      if (withAni && open) {
        // Flattened before it is switched on, so it grows from nothing to full size and does not
        // flash at full scale first.
        open->transform().SetLocalScale(engine::Vec3(1, 0, 0));
        open->SetActive(true);
        engine::Tween::Scale(&open->transform(), engine::Vec3(1), 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&open->transform());
        // The firework goes off at the arrow point, or at the building itself if there is none,
        // and always at height 0.
        const engine::Vec3 at = tipArrowPoint() ? tipArrowPoint()->position() : transform().position();
        if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kFirework, &transform()))
          fx->transform().SetPosition(engine::Vec3(at.x, 0, at.z));
      } else if (open) {
        open->SetActive(true);
      }
      SetOn(fightStatusGo, true);
      GameData& data = GameData::Instance();
      // An open building asks for the arrow only if it is the Merge one, and only between
      // finishing the first stage and finishing the merge lesson.
      needShowTip_ = gameType == GameType::Merge && data.IsGameProcessFinish("Process_FinishFirstStage") &&
                     !data.IsGameProcessFinish("Process_FinishLearnMerge");
      RefreshBrokenLook();
      return;
    }
    default:
      engine::Log::Error("{}: status {} is out of range", object().name(), EnumName(gameStatus));
      return;
  }
  // Hidden and locked buildings reach this line, and of those only CrazyStage refreshes its ruined
  // look here. Open buildings of every mode have already done so above.
  if (gameType == GameType::CrazyStage) RefreshBrokenLook();
}

void MainBaseBuilding::RefreshBrokenLook() {
  // Exactly one of the two models is on afterwards, provided both are set.
  const bool broken = GameData::Instance().CheckCityBroken(true);
  SetOn(brokenGo, broken);
  SetOn(normalGo, !broken);
}

void MainBaseBuilding::OnCityStatusChange() { RefreshBrokenLook(); }

void MainBaseBuilding::OnGameTypeUnlockEvent(GameType type) {
  // The event is heard by every building, so each reacts to its own mode only; this is the path
  // that plays the opening animation.
  if (type == gameType) CheckStatus(true);
}

void MainBaseBuilding::SetCameraPriority(int priority) {
  if (engine::SceneObject* cam = triggerCamera.Get())
    if (auto* vc = cam->GetComponent<engine::VirtualCamera>()) vc->priority = priority;
}

TriggerUI* MainBaseBuilding::Popup() {
  // A building made before the popup in the scene finds it at its first ring.
  if (!triggerUI) triggerUI = TriggerUI::Find(world());
  return triggerUI.Get();
}

void MainBaseBuilding::LockedTrigger() {
  // 999 is meant to outrank the other cameras while the hero stands in the ring, and
  // LockedTriggerOff puts back -999.
  SetCameraPriority(999);
  if (TriggerUI* ui = Popup()) ui->Show(gameType, gameStatus, diamondNumber);
  Sound2D::PlayEffect("Audio/buildbase");
}

void MainBaseBuilding::UnlockTrigger() {
  SetCameraPriority(999);
  // Passes the status from the last CheckStatus and the price read in Awake, as the locked ring
  // does, but without the sound.
  if (TriggerUI* ui = Popup()) ui->Show(gameType, gameStatus, diamondNumber);
}

void MainBaseBuilding::LockedTriggerOff() {
  SetCameraPriority(-999);
  if (TriggerUI* ui = Popup()) ui->Hide();
}

// Goes through the virtual LockedTriggerOff, so a subclass that overrides that one changes both
// ways of leaving.
void MainBaseBuilding::UnlockTriggerOff() { LockedTriggerOff(); }

}  // namespace game
