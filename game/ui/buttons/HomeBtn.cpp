/*
 * Takes the player from a play scene back to "Mainbase". Awake hides the button outside the listed
 * scenes and wires the click, which either leaves directly or opens a dialog whose OK runs
 * Confirm. Confirm is static and works without the button: it takes the mode from GameData and the
 * running stage from StageGiveUp, handles the give-up for that mode, clears the mode and ends in
 * LeaveForHub.
 */
#include "game/ui/buttons/HomeBtn.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/data/types/EnumNames.h"
#include "game/data/save/GameData.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/DialogPanel.h"
#include "game/ui/StageGiveUp.h"

#include <algorithm>

namespace game {

static const bool kHomeBtnReg = engine::RegisterComponent<HomeBtn>("HomeBtn");

void HomeBtn::Awake() {
  const std::string& scene = world().scenes().activeSceneName();
  if (std::find(kShownScenes.begin(), kShownScenes.end(), scene) == kShownScenes.end()) object().SetActive(false);
  if (auto* b = object().GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnHomeClick(); });
}

void HomeBtn::OnHomeClick() {
  // Ignores repeated clicks under the "Home" key within half a second.
  if (!QuindleUtils::CanClick("Home", 0.5f)) return;
  if (world().scenes().activeSceneName() == "MergeScene") {
    LeaveForHub();
    return;
  }
  DialogPanel::ShowDialog("Return Home", "You'll lose rewards\nAre you sure?", &HomeBtn::Confirm, true);
}

void HomeBtn::Confirm() {
  GameData& data = GameData::Instance();
  const GameType mode = data.CurrentGameType;
  AnalyticsParams params{{"GameType", mode}};
  // Captures params by reference, so it must run before params is moved into the analytics call.
  auto addPropLevels = [&params] {
    PlayerPropManager* props = PlayerPropManager::Instance();
    params.Add("atkLevel", props ? props->GetCurrentPropLevel(PropType::DamageBonus) : 0);
    params.Add("hpLevel", props ? props->GetCurrentPropLevel(PropType::Hp) : 0);
  };
  switch (mode) {
    case GameType::MainStage: {
      IMainStageGiveUp* stage = StageGiveUp::MainStage();
      params.Add("stageNo", stage ? stage->GetCurrentStageNo() : 0);
      // The part index counts from 0 and is reported from 1, so index 2 is sent as 3; 0 means
      // there was no stage object.
      params.Add("partNo", stage ? stage->GetCurrentBattlePartIndex() + 1 : 0);
      addPropLevels();
      GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::mainStageGiveup), std::move(params));
      break;
    }
    case GameType::SurviveStage: {
      ISurviveStageGiveUp* stage = StageGiveUp::SurviveStage();
      // The run is ended before its stage number is read for the report.
      if (stage) stage->EndSurvive();
      params.Add("stageNo", stage ? stage->GetCurrentStageNo() : 0);
      addPropLevels();
      GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::surviveGiveup), std::move(params));
      break;
    }
    // No analytics event is sent from this branch; the stage is only told that it failed.
    case GameType::CrazyStage:
      if (ICrazyStageGiveUp* stage = StageGiveUp::CrazyStage()) stage->StageFail(true);
      break;
    default:
      GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::otherGiveup), std::move(params));
      break;
  }
  // Cleared only after the switch, since the stage handlers above run while the mode is still set.
  data.CurrentGameType = GameType::None;
  LeaveForHub();
}

void HomeBtn::LeaveForHub() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

}  // namespace game
