/*
 * Plays a loading screen with a progress display on top of the base flow. Init picks the animation
 * and draws the first progress; Enter and Exit arm callbacks that the animator's events fire.
 * Update advances loadingTime, which feeds both the bar and the held load, and the load reports
 * back through isLoadingDone, which lets the bar fill up.
 */
#include "game/framework/loading/LoadingSceneSlime.h"

#include "engine/core/World.h"
#include "game/framework/core/WorldStatics.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

const bool kRegistered = engine::RegisterComponent<LoadingSceneSlime>("LoadingSceneSlime");

struct SlimeSlot {
  bool isNormal = true;
};

}  // namespace

bool LoadingSceneSlime::IsNormal() {
  const SlimeSlot* s = WorldStatics::Current<SlimeSlot>();
  return !s || s->isNormal;
}

void LoadingSceneSlime::SetIsNormal(bool normal) {
  if (SlimeSlot* s = WorldStatics::Current<SlimeSlot>()) s->isNormal = normal;
}

namespace {
// Rounds to the nearest whole number, since a float such as 0.29 is stored slightly low and
// cutting it off would give 28.
long Percent(float fill) { return std::lround(static_cast<double>(fill) * 100.0); }
}  // namespace

std::string LoadingSceneSlime::FormatPercent(float fill) { return std::to_string(Percent(fill)) + "%"; }

void LoadingSceneSlime::Fields(engine::FieldList<LoadingSceneSlime>& f) {
  f.Field("_animator", &LoadingSceneSlime::_animator)
      .Field("progressImage", &LoadingSceneSlime::progressImage)
      .Field("progressText", &LoadingSceneSlime::progressText)
      .Field("normalAnimator", &LoadingSceneSlime::normalAnimator)
      .Field("invertAnimator", &LoadingSceneSlime::invertAnimator)
      .Field("needTime", &LoadingSceneSlime::needTime);
}

void LoadingSceneSlime::Awake() {
  // The base Awake runs Enter, so the event handlers have to be registered first.
  RegisterMessage("OnShowEnd", [this](const engine::MessageArg&) { OnShowEnd(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  LoadingScene::Awake();
}

engine::Co LoadingSceneSlime::LoadNextSceneAsync() { return LoadNextSceneHeld(needTime, loadingTime, isLoadingDone); }

void LoadingSceneSlime::Init() {
  if (!_animator) _animator = GetComponent<engine::Animator>();
  const bool normal = IsNormal();
  if (engine::Animator* a = _animator.Get(); a && !normalAnimator.empty() && !invertAnimator.empty())
    a->SetController(normal ? normalAnimator : invertAnimator);
  SetIsNormal(!normal);
  // Draws the starting state at once, so the screen does not show the content's placeholder values
  // until the first Update.
  ShowProgress();
}

void LoadingSceneSlime::Enter(ScreenCallback callback) { startCallback.Arm(std::move(callback), RealNow()); }

void LoadingSceneSlime::Exit(ScreenCallback callback) {
  // Arming comes before the trigger so that the hide event finds its callback.
  endCallback.Arm(std::move(callback), RealNow());
  if (engine::Animator* a = _animator.Get()) a->SetTrigger("Hide");
}

void LoadingSceneSlime::OnShowEnd() { startCallback.Fire(); }

void LoadingSceneSlime::OnHideEnd() { endCallback.Fire(); }

void LoadingSceneSlime::ShowProgress() {
  const float cap = isLoadingDone ? 1.0f : 0.99f;
  // With needTime 2, 1.5 s gives 75%, and 2.5 s gives 99% until the load is done, then 100%. A
  // needTime of 0 or less goes straight to the cap and avoids the division.
  const float fill = needTime > 0 ? std::min(loadingTime / needTime, cap) : cap;
  if (engine::Image* image = progressImage.Get()) image->SetFillAmount(fill);
  // The text only changes with the whole percentage.
  if (engine::Text* text = progressText.Get(); text && Percent(fill) != shownPercent_) {
    // The initial -1 matches no percentage, so the first call writes the text even at 0%.
    shownPercent_ = Percent(fill);
    text->SetText(FormatPercent(fill));
  }
}

void LoadingSceneSlime::Update() {
  loadingTime += world().time().deltaTime();
  ShowProgress();
  const double now = RealNow();
  startCallback.CheckOverdue(now, "OnShowEnd", "LoadingSceneSlime");
  endCallback.CheckOverdue(now, "OnHideEnd", "LoadingSceneSlime");
}

}  // namespace game
