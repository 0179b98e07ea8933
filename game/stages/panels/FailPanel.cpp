/*
 * Runs the lost-run panel as a small state machine held in `state`. A Fail activates the object,
 * OnEnable sets up the lists and the count, and Update spends the time and moves on to the second
 * state. Animation events finish each change: one turns off the first list, the other deactivates
 * the panel after a revive. The buttons and these events all arrive as messages registered in
 * Awake.
 */
#include "game/stages/panels/FailPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/save/GameData.h"
#include "game/framework/analytics/ZPAnalyticsCustom.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/StageControl.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

static const bool kFailPanelReg = engine::RegisterComponent<FailPanel>("FailPanel");

void FailPanel::Fields(engine::FieldList<FailPanel>& f) {
  f.Field("stage1List", &FailPanel::stage1List)
      .Field("stage2List", &FailPanel::stage2List)
      .Field("animator", &FailPanel::animator)
      .Field("countDownAnimator", &FailPanel::countDownAnimator)
      .Field("mCountDownFillImage", &FailPanel::mCountDownFillImage)
      .Field("mCoinText", &FailPanel::mCoinText)
      .Field("mDiamondText", &FailPanel::mDiamondText)
      .Field("countDownTime", &FailPanel::countDownTime);
}

void FailPanel::Awake() {
  RegisterMessage("OnRestartClick", [this](const engine::MessageArg&) { OnRestartClick(); });
  RegisterMessage("OnRebornClick", [this](const engine::MessageArg&) { OnRebornClick(); });
  RegisterMessage("OnBgClick", [this](const engine::MessageArg&) { OnBgClick(); });
  RegisterMessage("ChangeToState2Finish", [this](const engine::MessageArg&) { ChangeToState2Finish(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
}

void FailPanel::OnGameStateChange(GameState s) {
  // The scene test keeps this panel out of the main stage, where FailPanelNew answers the same
  // state.
  if (s != GameState::Fail || world().scenes().activeSceneName() != kHostScene) return;
  object().SetActive(true);
  if (GameManager* gm = GameManager::Instance()) ZPAnalyticsCustom::LevelFailed(gm->GetCurrentStageLevel());
}

void FailPanel::Show(const std::vector<engine::Ref<engine::SceneObject>>& list, bool on) {
  for (const auto& ref : list)
    if (engine::SceneObject* go = ref.Get()) go->SetActive(on);
}

// `state` is not reset here, so a panel that has reached 2 opens without a count.
void FailPanel::OnEnable() {
  Show(stage1List, state == 1);
  Show(stage2List, state != 1);
  if (state == 1) {
    LeftTime = countDownTime;
    // The cut to a whole number matches the floor in Update: 9.99 gives 9, so the first frame at
    // 9.97 is not taken for a change of second.
    LastIntTime = static_cast<int>(countDownTime);
  }
  const GameData& data = GameData::Instance();
  if (engine::Text* t = mCoinText.Get()) t->SetText(fmt::format("+{0}", data.GetTempResByType(ResType::Coin)));
  if (engine::Text* t = mDiamondText.Get()) t->SetText(fmt::format("+{0}", data.GetTempResByType(ResType::Diamond)));
}

void FailPanel::Update() {
  if (state != 1) return;
  LeftTime -= world().time().deltaTime();
  // The fill is the share of time left, about 0.5 at 5 s of 9.99. countDownTime is the divisor and
  // must be above zero.
  if (engine::Image* fill = mCountDownFillImage.Get()) fill->SetFillAmount(std::max(LeftTime, 0.f) / countDownTime);
  const int whole = static_cast<int>(std::floor(std::max(LeftTime, 0.f)));
  // The animation starts once per whole second: going from 9.01 to 8.99 turns 9 into 8. Its event
  // then lets FailCountDown read the new LastIntTime.
  if (whole != LastIntTime) {
    if (engine::Animator* a = countDownAnimator.Get()) a->SetTrigger("Change");
    LastIntTime = whole;
  }
  if (LeftTime <= 0) {
    state = 2;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Change");
    // The first list stays on beside the second until the change animation sends
    // ChangeToState2Finish.
    Show(stage2List, true);
  }
}

void FailPanel::OnBgClick() {
  if (state != 1) return;
  // With 7.4 s left LastIntTime is 7, so the time jumps to 7.0. In the last second it jumps to 0
  // and the next Update ends the count.
  LeftTime = static_cast<float>(LastIntTime);
  if (engine::Animator* a = countDownAnimator.Get()) a->SetTrigger("ChangeQuick");
  // Lowered here because the next Update would floor 6.98 to 6 and, with 7 still stored, start a
  // second animation for the same step.
  --LastIntTime;
}

void FailPanel::ChangeToState2Finish() { Show(stage1List, false); }

void FailPanel::OnHideEnd() {
  object().SetActive(false);
  // A revive taken during the count also uses it up, so the next loss opens in the second state.
  state = 2;
}

void FailPanel::OnRestartClick() {
  // The revive button asks under the same key, so the two share one click limit.
  if (!QuindleUtils::CanClick("Restart", 5)) return;
  const StageControl* registry = StageControl::Instance();
  const int stage = registry ? registry->CurrentStageNo() : 0;
  // The report is built before the state and the scene change. Without a StageControl it still
  // goes out, with stage 0, time 0 and progress -1.
  GameData::SendAnalyticsEvent("StageFail", {{"stage", stage},
                                             {"stageTime", registry ? static_cast<int>(registry->GetTempSaveStageTime()) : 0},
                                             {"IsReborn", state == 2},
                                             {"IsStageFinishOnce", registry && registry->IsStageFinishOnce(stage)},
                                             {"stageProcess", registry ? registry->GetStageProgress(stage) : -1},
                                             {"stageInfo", registry ? registry->GetStageInfo(stage) : std::string()}});
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene(std::string(kHostScene), "LoadingScene");
}

void FailPanel::OnRebornClick() {
  if (!QuindleUtils::CanClick("Restart", 5)) return;
  StageControl* registry = StageControl::Instance();
  const StageConfig* config = registry ? registry->CurrentStageConfig() : nullptr;
  // Without a body to revive in the press does nothing: hiding the panel would leave the run
  // lost with no way on.
  if (!config || config->rebornEnemys.empty()) {
    engine::Log::Warn("FailPanel: the stage has no body to revive in");
    return;
  }
  GameData::SendAnalyticsEvent("Reborn", {{"stage", registry->CurrentStageNo()}});
  const engine::PrefabRef body = QuindleUtils::RandomList(config->rebornEnemys);
  engine::World::InstantiateOptions o;
  // The body is created inactive and is destroyed right after Reborn returns, so Reborn must take
  // what it needs during the call and keep no hold on it.
  o.active = false;
  engine::SceneObject* instance = world().Instantiate(body.path, o);
  if (!instance) {
    engine::Log::Error("{} is null", body.path);
    return;
  }
  PlayerContainer* pc = PlayerContainer::Instance();
  if (auto* hero = pc ? dynamic_cast<GloobPlayer*>(pc->MasterPlayer.Get()) : nullptr) hero->Reborn(instance);
  world().Destroy(instance);
  // The object stays active so that the animation can play; OnHideEnd switches it off.
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Hide");
}

}  // namespace game
