/*
 * Runs the farm's guided steps as a small state machine on two flags: IsGuide marks a running
 * step, and IsCollectGuide marks the second half of the first step, where the dropping is
 * collected. Farm code and slimes report what the player did, and reports that don't fit the flags
 * return without effect. The first step goes from StartGuide through GuideTouch and GuideDrag,
 * which alternate as slimes are picked up and put down, to EndGuideMerge and then EndGuideCollect.
 * The hints and the hand are switched along with the flags.
 */
#include "game/base/farm/MergeGuide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/base/farm/MergeGuideHand.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"

namespace game {

static const bool kMergeGuideReg = engine::RegisterComponent<MergeGuide>("MergeGuide");

void MergeGuide::Fields(engine::FieldList<MergeGuide>& f) {
  f.Field("touchGuideGo", &MergeGuide::touchGuideGo)
      .Field("dragGuideGo", &MergeGuide::dragGuideGo)
      .Field("collectGuideGo", &MergeGuide::collectGuideGo)
      .Field("eggGuideGo", &MergeGuide::eggGuideGo)
      .Field("collectEggGuideGo", &MergeGuide::collectEggGuideGo)
      .Field("eggArrowGo", &MergeGuide::eggArrowGo)
      .Field("guideHand", &MergeGuide::guideHand);
}

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

}  // namespace

void MergeGuide::Awake() {
  Show(false);
  // The arrow is switched separately from Show here and in the egg steps, so a path that ends an
  // egg step has to turn it off as well.
  SetActive(eggArrowGo, false);
}

void MergeGuide::Show(bool on) { object().SetActive(on); }

void MergeGuide::SetHints(bool touch, bool drag, bool collect, bool egg, bool collectEgg) {
  SetActive(touchGuideGo, touch);
  SetActive(dragGuideGo, drag);
  SetActive(collectGuideGo, collect);
  SetActive(eggGuideGo, egg);
  SetActive(collectEggGuideGo, collectEgg);
}

void MergeGuide::StartGuide() {
  IsGuide = true;
  Show(true);
  if (MergeGuideHand* h = guideHand.Get()) h->InitTip();
  GuideTouch();
}

void MergeGuide::GuideTouch() {
  if (!IsGuide || IsCollectGuide) return;
  SetActive(touchGuideGo, true);
  SetActive(dragGuideGo, false);
  SetActive(eggGuideGo, false);
  if (MergeGuideHand* h = guideHand.Get()) h->TouchTip();
}

void MergeGuide::GuideDrag() {
  if (!IsGuide || IsCollectGuide) return;
  SetActive(dragGuideGo, true);
  SetActive(touchGuideGo, false);
  SetActive(eggGuideGo, false);
  if (MergeGuideHand* h = guideHand.Get()) h->DragTip();
}

void MergeGuide::GuideCollect() {
  if (!IsGuide) return;
  SetHints(false, false, true, false, false);
  if (MergeGuideHand* h = guideHand.Get()) h->EndTip();
  // From here GuideTouch and GuideDrag return at once, so handling slimes can't replace the
  // collect hint, and BlocksCollecting turns false so the dropping can be taken.
  IsCollectGuide = true;
}

void MergeGuide::EndGuideMerge() {
  if (!IsGuide) return;
  SetActive(touchGuideGo, false);
  SetActive(dragGuideGo, false);
  if (MergeGuideHand* h = guideHand.Get()) h->object().SetActive(false);
  GuideCollect();
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishLearnMerge);
}

void MergeGuide::EndGuideCollect() {
  if (!IsGuide) return;
  IsGuide = IsCollectGuide = false;
  Show(false);
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishCollectPoop);
}

void MergeGuide::StartGuideEgg() {
  // One step at a time: a running step keeps this one from starting, and the saved flag keeps it
  // from coming back after it was finished.
  if (IsGuide || GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishGetEgg)) return;
  IsGuide = true;
  Show(true);
  SetActive(touchGuideGo, false);
  SetActive(dragGuideGo, false);
  SetActive(collectGuideGo, false);
  SetActive(eggGuideGo, true);
  SetActive(eggArrowGo, true);
  if (MergeGuideHand* h = guideHand.Get()) {
    h->object().SetActive(true);
    // InitEggTip has to supply both ends of the slide before the hand's next Update, which would
    // drop drag mode if either were missing.
    h->InitEggTip();
    h->DragTip();
  }
}

void MergeGuide::EndGuideEgg() {
  if (!IsGuide) return;
  IsGuide = false;
  Show(false);
  SetActive(eggArrowGo, false);
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishGetEgg);
}

void MergeGuide::StartGuideCollectEgg(SlimeEgg* egg) {
  if (IsGuide || GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishCollectEgg)) return;
  IsGuide = true;
  SetHints(false, false, false, false, true);
  if (engine::SceneObject* arrow = eggArrowGo.Get(); arrow && egg) {
    const engine::Vec3 e = egg->transform().position();
    // Only x and z come from the egg. With the egg at (2, 0, 5) and the arrow at height 3, the
    // arrow goes to (2, 3, 5).
    arrow->transform().SetPosition(engine::Vec3(e.x, arrow->transform().position().y, e.z));
  }
  Show(true);
  SetActive(eggArrowGo, true);
  if (MergeGuideHand* h = guideHand.Get()) {
    // Touch mode reads only followTrans; setting both handles leaves no target behind from an
    // earlier step.
    if (egg) h->followTrans = h->targetTrans = &egg->transform();
    h->object().SetActive(true);
    h->TouchTip();
  }
}

void MergeGuide::EndGuideCollectEgg() {
  if (!IsGuide) return;
  IsGuide = false;
  Show(false);
  SetActive(eggArrowGo, false);
  SetActive(collectEggGuideGo, false);
}

}  // namespace game
