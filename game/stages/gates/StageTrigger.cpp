/*
 * Drives one gate from its stage's configuration, looked up by stage number whenever it is needed.
 * Awake reads whether the stage was finished before, and that flag decides the model, the name,
 * the markers and the countdown. Throwing has two halves: a sequence launches batches on a timer,
 * and each diamond's tween pays for its batch when it lands. The count of diamonds in the air
 * joins the halves, since they are spent only on landing and a new throw must leave out what is
 * already on its way. The landing that completes the pieces also unlocks the stage.
 */
#include "game/stages/gates/StageTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/BaseTrigger.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/StageControl.h"
#include "game/stages/gates/StageGateTiming.h"
#include "game/ui/hud/stage/PartProgress.h"

#include <algorithm>

namespace game {

static const bool kStageTriggerReg = engine::RegisterComponent<StageTrigger>("StageTrigger");

void StageTrigger::Fields(engine::FieldList<StageTrigger>& f) {
  f.Field("stageNo", &StageTrigger::stageNo)
      .Field("StageName", &StageTrigger::StageName)
      .Field("LockNumber", &StageTrigger::LockNumber)
      .Field("timeCountDownText", &StageTrigger::timeCountDownText)
      .Field("LockGo", &StageTrigger::LockGo)
      .Field("UnlockGo", &StageTrigger::UnlockGo)
      .Field("showGo", &StageTrigger::showGo)
      .Field("mGetDiamondPointGo", &StageTrigger::mGetDiamondPointGo)
      .Field("progressRootGo", &StageTrigger::progressRootGo)
      .Field("partProgressList", &StageTrigger::partProgressList)
      .Field("lockBannerAnimator", &StageTrigger::lockBannerAnimator)
      .Field("fightIconGo", &StageTrigger::fightIconGo)
      .Field("bonusIcon", &StageTrigger::bonusIcon)
      .Field("enableEffectGo", &StageTrigger::enableEffectGo)
      .Field("mainModelGo", &StageTrigger::mainModelGo)
      .Field("baseTrigger", &StageTrigger::baseTrigger)
      .Field("unlockTrigger", &StageTrigger::unlockTrigger);
}

namespace {
// A reference that is unset or whose object is gone is skipped, so a gate can do without a part.
void SetActive(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
void SetActive(const engine::Ref<engine::Text>& t, bool on) {
  if (engine::Text* text = t.Get()) text->object().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.Get()) text->SetText(s);
}
}  // namespace

// Null when there is no StageControl or it knows no such stage. A non-null result therefore also
// shows that StageControl::Instance() exists, which CheckCanUnlock and GotoStage rely on when they
// use it unchecked.
StageConfig* StageTrigger::Config() const {
  StageControl* control = StageControl::Instance();
  return control ? control->GetStageConfigByStageNo(stageNo) : nullptr;
}

// The messages are bound before the configuration is checked, so a gate without one can still
// receive them; ThrowDiamond and GotoStage test Config() themselves for that reason.
void StageTrigger::Awake() {
  RegisterMessage("ThrowDiamond", [this](const engine::MessageArg&) { ThrowDiamond(); });
  RegisterMessage("StopThrowDiamond", [this](const engine::MessageArg&) { StopThrowDiamond(); });
  RegisterMessage("GotoStage", [this](const engine::MessageArg&) { GotoStage(); });
  RegisterMessage("UnlockLockShow", [this](const engine::MessageArg&) { UnlockLockShow(); });
  // Read before a drop can move the banner; UnlockLockShow uses it as the end of the fall.
  if (engine::Animator* banner = lockBannerAnimator.Get()) bannerRest_ = banner->transform().localPosition();
  if (!Config()) {
    engine::Log::Error("StageConfig Error!stage {}", stageNo);
    return;
  }
  configured_ = true;
  // Must come before the calls below, since InitModel, InitStageTime, UpdateStageName and
  // UpdateProgress all read it.
  isFinishOnce = StageControl::Instance()->IsStageFinishOnce(stageNo);
  EventManager::StartListening(EventNames::EVENT_FINISH_GAMEPROCESS, Callback<std::string>(this, &StageTrigger::GameProcessFinish));
  listening_ = true;
  InitModel();
  InitStageTime();
  UpdateStageName();
  UpdateLockNumber();
  UpdateProgress();
}

void StageTrigger::OnDestroy() {
  // Awake subscribes only after it finds a configuration, so a gate without one has nothing to
  // undo.
  if (!listening_) return;
  listening_ = false;
  EventManager::StopListening(EventNames::EVENT_FINISH_GAMEPROCESS, Callback<std::string>(this, &StageTrigger::GameProcessFinish));
}

void StageTrigger::Update() {
  if (configured_) UpdateStageTime();
}

// The process name is ignored: whichever one ended, a locked gate checks its conditions again.
void StageTrigger::GameProcessFinish(std::string) {
  StageConfig* config = Config();
  if (config && !config->IsUnlocked()) CheckCanUnlock();
}

void StageTrigger::CheckCanUnlock() {
  StageConfig* config = Config();
  if (!config || config->IsUnlocked()) return;
  // Stage 1 has no predecessor and qualifies at once. Stage 3, for example, needs stage 2 to be
  // unlocked, not finished, and the Process_FirstUpdateSlime process to be done.
  const bool can = stageNo == 1 || (StageControl::Instance()->IsStageUnlock(stageNo - 1) &&
                                    GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FirstUpdateSlime));
  SetActive(showGo, can);
}

// Picks one of three faces: locked, open for a first run, or bonus. DiamondLanded calls it again
// right after unlocking, which swaps LockGo for UnlockGo.
void StageTrigger::UpdateStageName() {
  StageConfig* config = Config();
  if (!config) return;
  if (!config->IsUnlocked()) {
    SetText(StageName, "Locked");
    SetActive(LockGo, true);
    SetActive(UnlockGo, false);
    CheckCanUnlock();
    return;
  }
  SetActive(LockGo, false);
  SetActive(UnlockGo, true);
  if (!isFinishOnce) {
    SetText(StageName, config->GetStageShowName());
    return;
  }
  SetText(StageName, "Bonus");
  if (engine::Image* icon = bonusIcon.Get()) {
    icon->SetSprite(std::string(kBonusIconPrefix) + EnumName(config->StageTheme));
    icon->object().SetActive(true);
  }
  SetActive(fightIconGo, false);
}

void StageTrigger::UpdateLockNumber() {
  if (StageConfig* config = Config())
    SetText(LockNumber, std::to_string(config->GetStagePiece()) + "/" + std::to_string(config->unlockMapNeed));
}

void StageTrigger::UpdateProgress() {
  engine::SceneObject* root = progressRootGo.Get();
  const int progress = StageControl::Instance()->GetStageProgress(stageNo);
  // A progress of -1 hides the markers, as a finished stage does; 0 still shows the row.
  if (isFinishOnce || progress == -1) {
    if (root) root->SetActive(false);
    return;
  }
  if (root) {
    engine::Vec3 p = root->transform().localPosition();
    // With four markers the shift is 0.5 * (5 - 4) + 0.5 = 1. It adds to the current position, so
    // a second call would move the row again.
    p.x += 0.5f * (5 - kMarkers) + 0.5f;
    root->transform().SetLocalPosition(p);
    root->SetActive(true);
  }
  for (const auto& m : partProgressList)
    if (PartProgress* mark = m.Get()) mark->object().SetActive(false);
  // The list may be shorter or longer than four: missing markers are only warned about, and extra
  // ones stay off from the loop above.
  const int shown = std::min<int>(kMarkers, static_cast<int>(partProgressList.size()));
  if (shown < kMarkers) engine::Log::Warn("StageTrigger {}: {} progress markers, {} wanted", stageNo, partProgressList.size(), kMarkers);
  for (int i = 0; i < shown; ++i)
    if (PartProgress* mark = partProgressList[static_cast<size_t>(i)].Get()) {
      mark->object().SetActive(true);
      // A progress of 2 passes true for indexes 0 and 1; the second argument is true only for
      // index 3, the last of the four.
      mark->SetProgress(i < progress, i == kMarkers - 1);
    }
}

void StageTrigger::InitModel() { SetActive(mainModelGo, !isFinishOnce); }

// The huge value makes the time left come out negative, so a stage with no recorded finish starts
// no countdown.
double StageTrigger::ElapsedSinceFinish() const {
  if (lastFinishStageTime == 0) return 1e18;  // never finished: long ago
  return DateUtils::GetTimeDiff(lastFinishStageTime, engine::Device::Current().LocalNowTicks());
}

void StageTrigger::InitStageTime() {
  if (isFinishOnce) {
    lastFinishStageTime = StageControl::Instance()->GetLastFinishDateTime(stageNo);
    // A finish stamped in the future (the device clock was set back) counts as just now, so
    // the wait is never longer than the refresh time.
    const int64_t now = engine::Device::Current().LocalNowTicks();
    if (lastFinishStageTime > now) lastFinishStageTime = now;
  }
  // With a refresh time of 600 and a finish 45 s ago, 555 s are left: the gate locks its entrance
  // and shows "09:15".
  const double refresh = GameConfig::Instance().StageRefreshTime;
  if (StageGateTiming::LeftSeconds(ElapsedSinceFinish(), refresh) > 0) {
    // Must be set before the UpdateStageTime call below, which returns at once without it. That
    // call fills in the text now instead of on the next frame.
    NeedRefresh = true;
    SetActive(StageName, false);
    SetActive(timeCountDownText, true);
    SetActive(enableEffectGo, false);
    if (BaseTrigger* entrance = unlockTrigger.Get()) entrance->LockTrigger();
    UpdateStageTime();
    return;
  }
  NeedRefresh = false;
  SetActive(StageName, true);
  if (isFinishOnce) SetActive(enableEffectGo, true);
}

void StageTrigger::UpdateStageTime() {
  if (!isFinishOnce || !NeedRefresh) return;
  // Measured from the device clock rather than summed from frame times, so time that passes
  // between updates counts in full.
  leftTime = StageGateTiming::LeftSeconds(ElapsedSinceFinish(), GameConfig::Instance().StageRefreshTime);
  SetText(timeCountDownText, StageGateTiming::FormatCountdown(leftTime));
  // The text drops fractions, so it can read "00:00" for the last part of a second while the
  // entrance is still locked.
  if (leftTime > 0) return;
  NeedRefresh = false;
  SetActive(timeCountDownText, false);
  SetActive(StageName, true);
  SetActive(enableEffectGo, true);
  if (BaseTrigger* entrance = unlockTrigger.Get()) entrance->UnlockTrigger();
}

void StageTrigger::ThrowDiamond() {
  StageConfig* config = Config();
  if (!config) return;
  // One throw at a time: a new one replaces the running one (whose diamonds in flight still
  // land), and what is already flying is not thrown again.
  if (_throwCo.IsRunning()) _throwCo.Stop();
  const int balance = GameData::Instance().GetResourceByType(ResType::Diamond) - inFlight_;
  // With 500 owned, 100 of 300 pieces paid and 50 in the air, the balance is 450 and the room 150,
  // so 150 are thrown. Without the inFlight_ terms a repeated throw would send diamonds that have
  // nothing left to pay for.
  const int count = std::min(balance, config->unlockMapNeed - config->GetStagePiece() - inFlight_);
  if (count <= 0) return;
  engine::SceneObject* point = mGetDiamondPointGo.Get();
  const engine::Vec3 landing = point ? point->transform().position() : transform().position();
  _throwCo = StartSequence(ThrowCo(count, landing));
}

// For 500 the plan allows 200 throws of 3, but 166 throws carry 498 and the 167th the last 2, so
// the sequence ends there.
engine::Co StageTrigger::ThrowCo(int count, engine::Vec3 landing) {
  const DiamondThrowPlan plan = DiamondThrowPlan::For(count);
  int thrown = 0;
  for (int i = 0; i < plan.throws; ++i) {
    const int batch = plan.BatchOf(i, count);
    thrown += batch;
    ThrowOneDiamondAni(batch, landing);
    if (thrown >= count) co_return;
    co_await engine::Wait::RealSeconds(plan.interval);
  }
  co_await engine::Wait::Frame();
}

void StageTrigger::ThrowOneDiamondAni(int batch, const engine::Vec3& landing) {
  PlayerContainer* pc = PlayerContainer::Instance();
  engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr;
  const engine::Vec3 from = body ? body->position() : transform().position();
  engine::SceneObject* diamond = QuindleUtils::InstantiatePrefab(kDiamondDrop, from, engine::Quat(1, 0, 0, 0), nullptr);
  if (!diamond) return;
  // Counted only once the diamond exists: after a failed spawn no landing would come to take the
  // batch off again.
  inFlight_ += batch;
  const engine::Vec3 first = from + QuindleUtils::RandomOnSphere(4, true);
  if (QuindleUtils::CanClick("diamond", 0.1f)) Sound2D::PlayEffect("Audio/getdiamond");
  engine::Random& random = world().random();
  // The middle of the path is raised 2 to 5 above the halfway point, so the flight arcs. With the
  // half-second jump before it, a diamond lands 1.5 s after its throw.
  const engine::Vec3 mid = (first + landing) * 0.5f + engine::Vec3(0, random.Range(2.0f, 5.0f), 0);
  engine::Transform* t = &diamond->transform();
  engine::Tween seq = engine::Tween::NewSequence();
  seq.SetTarget(diamond);
  seq.Append(engine::Tween::Jump(t, first, random.Range(2.0f, 3.0f), 1, 0.5f))
      .Append(engine::Tween::Path(t, {first, mid, landing}, 1.0f));
  engine::Ref<StageTrigger> self(this);
  engine::Ref<engine::SceneObject> go(diamond);
  // The gate or the diamond may be gone by the time the tween ends, so both are held as references
  // and looked up again. If the gate is gone, nothing is spent.
  seq.OnComplete([self, go, batch] {
    if (engine::SceneObject* d = go.Get()) engine::World::Current()->Destroy(d);
    if (StageTrigger* gate = self.Get()) gate->DiamondLanded(batch);
  });
}

void StageTrigger::DiamondLanded(int batch) {
  // Comes first, so the batch leaves the count even when nothing can be paid.
  inFlight_ = std::max(0, inFlight_ - batch);
  StageConfig* config = Config();
  if (!config) return;
  GameData& data = GameData::Instance();
  // Only diamonds still owned pay, and never past the need: a balance spent elsewhere
  // meanwhile buys no pieces.
  const int paid = std::max(0, std::min({batch, data.GetResourceByType(ResType::Diamond), config->unlockMapNeed - config->GetStagePiece()}));
  // A batch of 3 with 2 pieces still needed pays 2; with only 1 diamond owned it pays 1. With
  // nothing to pay, the banner below still reacts.
  if (paid > 0) {
    data.UseResourceByType(ResType::Diamond, paid);
    config->AddStagePiece(paid);
  }
  UpdateLockNumber();
  // The IsUnlocked test keeps diamonds that land after the last piece from unlocking the stage a
  // second time.
  if (config->GetStagePiece() >= config->unlockMapNeed && !config->IsUnlocked()) {
    config->UnlockStage();
    UpdateStageName();
  }
  if (engine::Animator* banner = lockBannerAnimator.Get()) banner->SetTrigger(AniHashThrowDiamond);
}

// Ends only the launching; diamonds already in the air keep their tweens and still pay.
void StageTrigger::StopThrowDiamond() {
  if (!_throwCo.IsRunning()) return;
  _throwCo.Stop();
  _throwCo = {};
  if (engine::Animator* banner = lockBannerAnimator.Get()) banner->SetBool(AniHashThrowDiamond, false);
}

void StageTrigger::UnlockLockShow() {
  SetActive(LockGo, true);
  SetActive(showGo, true);
  if (engine::Animator* banner = lockBannerAnimator.Get()) {
    engine::Transform& t = banner->transform();
    // An earlier fall may still be running and would compete for the position. The new tween names
    // the same target, so the next call can find and end it too.
    engine::Tween::KillTarget(&t);
    t.SetLocalPosition({0, 999, 0});
    banner->SetTrigger(kShowTrigger);
    // The banner's "Show" drops it from above the gate back onto its place.
    t.SetLocalPosition(bannerRest_ + engine::Vec3(0, kBannerDropHeight, 0));
    engine::Tween::LocalMove(&t, bannerRest_, kBannerDropSeconds).SetEase(engine::Ease::OutBounce).SetTarget(&t);
  }
  if (BaseTrigger* zone = baseTrigger.Get()) zone->ShowWithAni();
}

void StageTrigger::GotoStage() {
  if (!Config()) return;
  // The stage is chosen first, so it is already set when the state changes and the scene loads.
  StageControl::Instance()->SetCurrentStage(stageNo);
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("GameSceneReal", "LoadingScene");
}

}  // namespace game
