/*
 * Runs one nest from its locked state to holding an egg. Whether it is locked is not stored here
 * but worked out from the saved nest count, so a change of that count needs RefreshState before
 * the scene matches. A locked nest listens for the unlock event from Awake on; its first unlocked
 * refresh ends the listening and enters it in the farm's SlimeNests. A tap on a locked nest opens
 * the buy pop-up, whose button message reaches OnBuyClick, and a purchase writes the new count.
 */
#include "game/base/farm/SlimeNest.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/base/farm/FarmPointer.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/GameData.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/TipSink.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"
#include "game/data/tables/StringTemplate.h"

#include <algorithm>
#include <string>

namespace game {

static const bool kSlimeNestReg = engine::RegisterComponent<SlimeNest>("SlimeNest");

void SlimeNest::Fields(engine::FieldList<SlimeNest>& f) {
  f.Field("nestNo", &SlimeNest::nestNo)
      .Field("cardPrice", &SlimeNest::cardPrice)
      .Field("HatchPlaceGo", &SlimeNest::HatchPlaceGo)
      .Field("OutPath", &SlimeNest::OutPath)
      .Field("lockRootGo", &SlimeNest::lockRootGo)
      .Field("buyPopGo", &SlimeNest::buyPopGo)
      .Field("priceText", &SlimeNest::priceText)
      .Field("normalTipMat", &SlimeNest::normalTipMat)
      .Field("mergeTipMat", &SlimeNest::mergeTipMat)
      .Field("tipRenderer", &SlimeNest::tipRenderer)
      .Field("mergeTipGo", &SlimeNest::mergeTipGo);
}

void SlimeNest::Awake() {
  mergeControl = GetComponentInParent<MergeControl>(true);
  if (engine::Text* t = priceText.Get()) t->SetText(std::to_string(cardPrice));
  // Only a nest locked at this moment listens. The flag remembers it, so the callback is removed
  // once, by the unlocked refresh or by OnDestroy, whichever comes first.
  if (!IsUnlock()) {
    EventManager::StartListening(EventNames::EVENT_SLIME_NEST_UNLOCK, Callback<>(this, &SlimeNest::RefreshState));
    listening_ = true;
  }
  if (engine::SceneObject* pop = buyPopGo.Get()) {
    pop->transform().SetLocalScale(engine::Vec3(0));
    pop->SetActive(false);
  }
  RegisterMessage("OnBuyClick", [this](const engine::MessageArg&) { OnBuyClick(); });
  world().Service<engine::ColliderPointer>();
}

void SlimeNest::Start() { RefreshState(); }

void SlimeNest::OnDestroy() {
  if (listening_) EventManager::StopListening(EventNames::EVENT_SLIME_NEST_UNLOCK, Callback<>(this, &SlimeNest::RefreshState));
  listening_ = false;
}

// Nests open from number 1 upwards: a count of 3 opens nests 1, 2 and 3.
bool SlimeNest::IsUnlock() const { return GameData::Instance().GetMergeNestCount() >= nestNo; }

// A locked nest is never empty, so this test alone tells whether an egg may be put in.
bool SlimeNest::IsNestEmpty() const { return IsUnlock() && !hatchingEgg.Get(); }

// With a count of 2, nests 1 to 3 pass, the third as the one on offer, and nest 4 waits. At a
// count of 8 the cap keeps a ninth from being offered.
bool SlimeNest::CanShow() const {
  GameData& data = GameData::Instance();
  return data.GetMergeTopLevel() >= MergeResCreateSO::Instance().StartMergeLevel && nestNo <= data.GetMergeNestCount() + 1 &&
         nestNo <= kMaxNests;
}

void SlimeNest::RefreshState() {
  // A hidden nest returns before the listening ends, so a later unlock event can still bring it
  // into view.
  if (!CanShow()) {
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  const bool unlocked = IsUnlock();
  if (engine::SceneObject* lock = lockRootGo.Get()) lock->SetActive(!unlocked);
  if (!unlocked) return;
  if (isOpenPop) ClosePop();
  if (listening_) {
    EventManager::StopListening(EventNames::EVENT_SLIME_NEST_UNLOCK, Callback<>(this, &SlimeNest::RefreshState));
    listening_ = false;
  }
  // A refresh can run more than once on an open nest, so the list is searched first to keep it
  // from being entered twice.
  if (MergeControl* c = mergeControl.Get()) {
    auto& nests = c->SlimeNests;
    if (std::none_of(nests.begin(), nests.end(), [this](const engine::Ref<SlimeNest>& n) { return n.Get() == this; }))
      nests.emplace_back(this);
  }
}

void SlimeNest::ClearNest() {
  if (SlimeEgg* egg = hatchingEgg.Get()) world().Destroy(&egg->object());
  // Dropping the reference makes an unlocked nest count as empty at once.
  hatchingEgg.Reset();
}

void SlimeNest::ShowMergeTip() {
  // A repeated call changes nothing, so it does not wipe a highlight that QuickTip has set since
  // the first one.
  if (isShowMergeTip) return;
  isShowMergeTip = true;
  if (engine::SceneObject* tip = mergeTipGo.Get()) tip->SetActive(true);
  NormalTip();
}

void SlimeNest::HideMergeTip() {
  if (!isShowMergeTip) return;
  isShowMergeTip = false;
  if (engine::SceneObject* tip = mergeTipGo.Get()) tip->SetActive(false);
  NormalTip();
}

void SlimeNest::NormalTip() {
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
}

void SlimeNest::QuickTip() {
  if (engine::Renderer* r = tipRenderer.Get()) r->material = mergeTipMat;
}

void SlimeNest::OnColliderPointerDown(const engine::ColliderPointerEvent&) {
  if (IsUnlock() || isOpenPop) return;
  engine::SceneObject* pop = buyPopGo.Get();
  if (!pop) return;
  pop->SetActive(true);
  // A closing tween may still be running from the last time; left alive, it would shrink the
  // pop-up while the new one grows it. SetTarget below is what lets KillTarget find it.
  engine::Tween::KillTarget(&pop->transform());
  pop->transform().SetLocalScale(engine::Vec3(0));
  engine::Tween::Scale(&pop->transform(), 1, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&pop->transform());
  // Update skips this frame, otherwise the very press that opened the pop-up could close it again.
  showFrame = world().time().frameCount();
  isOpenPop = true;
}

void SlimeNest::Update() {
  if (isOpenPop && FarmPointer::PressedOffInterface(world()) && world().time().frameCount() != showFrame) ClosePop();
}

void SlimeNest::ClosePop() {
  isOpenPop = false;
  engine::SceneObject* pop = buyPopGo.Get();
  if (!pop) return;
  engine::Tween::KillTarget(&pop->transform());
  engine::Tween::Scale(&pop->transform(), 0, 0.5f).SetEase(engine::Ease::InBack).SetTarget(&pop->transform());
}

void SlimeNest::OnBuyClick() {
  if (!QuindleUtils::CanClick("buy", 0.5f)) return;
  GameData& data = GameData::Instance();
  // A pop-up still closing over a nest just bought buys nothing twice.
  if (IsUnlock()) return;
  // A balance equal to the price is enough: 25 cards pay for a nest at 25 and leave 0.
  if (data.GetResourceByType(ResType::Card) < cardPrice) {
    const StringTemplate* row = StringTemplate::Tem(std::string_view("Tip:crystals"));
    TipSink::ShowFlyTip(row ? row->text : std::string("Tip:crystals"));
    Haptics::Haptic(HapticTypes::Failure);
    Sound2D::PlayEffect("Audio/warning");
    return;
  }
  {
    // The cards and the new count commit together.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    data.UseResourceByType(ResType::Card, cardPrice);
    // A locked nest on show has the number count + 1, so writing its own number raises the count
    // by one, such as from 2 to 3.
    data.SetMergeNestCount(nestNo);
  }
}

}  // namespace game
