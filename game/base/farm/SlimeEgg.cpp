/*
 * Runs one egg's life on the farm: lying on the ground, counting down in a nest, hatched, and
 * collected as a slime. CanDrag, IsHatching and IsHatched hold the state, and a press collects,
 * opens the speed-up pop-up or starts a drag depending on them. A drag ends in PlaceInNest, on the
 * ground or back at savePos. In a nest, Update ticks RefreshHatchingTime until bornTime is reached
 * and Hatch runs; SpeedUp moves bornTime closer. The egg, its nest and the farm's saved nest
 * record refer to the same nest number and must change together.
 */
#include "game/base/farm/SlimeEgg.h"

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/farm/FarmPointer.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/SlimeNest.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/screens/skin/EggChangePanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

static const bool kSlimeEggReg = engine::RegisterComponent<SlimeEgg>("SlimeEgg");

// cardPrice is only a starting value here, because OpenSpeedUpPop overwrites it from the config.
// State such as savePos, bornTime and the links to farm and nest is not listed, since it is set at
// run time.
void SlimeEgg::Fields(engine::FieldList<SlimeEgg>& f) {
  f.Field("eggLevel", &SlimeEgg::eggLevel)
      .Field("cardPrice", &SlimeEgg::cardPrice)
      .Field("freeSpeedUpTime", &SlimeEgg::freeSpeedUpTime)
      .Field("levelTmp", &SlimeEgg::levelTmp)
      .Field("hatchingTimeTmp", &SlimeEgg::hatchingTimeTmp)
      .Field("hatchingTimeGo", &SlimeEgg::hatchingTimeGo)
      .Field("canvasGo", &SlimeEgg::canvasGo)
      .Field("modelTrans", &SlimeEgg::modelTrans)
      .Field("normalTipMat", &SlimeEgg::normalTipMat)
      .Field("mergeTipMat", &SlimeEgg::mergeTipMat)
      .Field("tipRenderer", &SlimeEgg::tipRenderer)
      .Field("mergeTipGo", &SlimeEgg::mergeTipGo)
      .Field("hatchingSlow", &SlimeEgg::hatchingSlow)
      .Field("hatchingFast", &SlimeEgg::hatchingFast)
      .Field("hatched", &SlimeEgg::hatched)
      .Field("speedUpLeftPopGo", &SlimeEgg::speedUpLeftPopGo)
      .Field("speedUpRightPopGo", &SlimeEgg::speedUpRightPopGo)
      .Field("speedUpBtn", &SlimeEgg::speedUpBtn)
      .Field("speedUpRightBtn", &SlimeEgg::speedUpRightBtn)
      .Field("cardSpeedUpBtn", &SlimeEgg::cardSpeedUpBtn)
      .Field("cardSpeedUpRightBtn", &SlimeEgg::cardSpeedUpRightBtn)
      .Field("freeSpeedUpBtn", &SlimeEgg::freeSpeedUpBtn)
      .Field("freeSpeedUpRightBtn", &SlimeEgg::freeSpeedUpRightBtn)
      .Field("hiddenBtn", &SlimeEgg::hiddenBtn)
      .Field("hiddenRightBtn", &SlimeEgg::hiddenRightBtn)
      .Field("cardPriceText", &SlimeEgg::cardPriceText)
      .Field("cardPriceRightText", &SlimeEgg::cardPriceRightText);
}

namespace {

// The same cast figures as MergeSlime uses: a 0.4 sphere sent 10 down, with room for five hits.
constexpr int kHitCapacity = 5;
constexpr float kCastRadius = 0.4f;
constexpr float kCastDistance = 10;

// This helper and the two after it accept an unset or dead handle and do nothing, so a prefab may
// leave out an effect, label or button.
void SetActive(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* x = b.Get()) x->object().SetActive(on);
}

void Play(const engine::Ref<engine::ParticleSystem>& p, bool on) {
  if (engine::ParticleSystem* x = p.Get()) {
    if (on) x->Play();
    else x->Stop();
  }
}

// Gives null both when the farm is gone and when it has no guide, so callers need one test.
MergeGuide* GuideOf(const engine::Ref<MergeControl>& c) { return c ? c->mergeGuide.Get() : nullptr; }

}  // namespace

// --- creation --------------------------------------------------------------------------------

SlimeEgg* SlimeEgg::CreateEggInGround(MergeControl* farm, int eggLevel) {
  // Makes a loose egg near the farm's centre. It writes no save data; the egg enters the nest
  // record only through PlaceInNest.
  if (!farm) return nullptr;
  engine::World& w = farm->world();
  engine::NavMeshSurface* surface = farm->surface.Get();
  const engine::Vec3 centre = surface ? surface->center : engine::Vec3(0);
  engine::NavMeshHit hit;
  const engine::Vec3 p = centre + QuindleUtils::RandomOnSphere(3, true);
  // The random point may lie off the mesh, so it is moved to the nearest walkable point within 4.
  // When there is none, the egg lands at the world origin.
  const engine::Vec3 at = engine::NavMesh::SamplePosition(p, hit, 4, 1u << engine::NavMesh::kWalkable) ? hit.position : engine::Vec3(0);
  const engine::Quat yaw = engine::math::Euler(0, static_cast<float>(w.random().Range(0, 360)), 0);
  engine::SceneObject* root = farm->eggRootGo.Get();
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(std::string(kPrefix) + std::to_string(eggLevel), at, yaw,
                                                           root ? &root->transform() : &farm->transform());
  SlimeEgg* egg = go ? go->GetComponent<SlimeEgg>() : nullptr;
  if (!egg) {
    // A prefab without the component would leave a dead model in the scene, so the instance is
    // removed before reporting failure.
    if (go) w.Destroy(go);
    return nullptr;
  }
  egg->EggInGround();
  return egg;
}

// Rebuilds an egg from a nest entry that already exists, which is why nothing is added to the
// record here. PlaceInNest is the counterpart for an egg the player drops.
SlimeEgg* SlimeEgg::CreateEggInNest(MergeControl* farm, const HatchingEggData& data) {
  if (!farm) return nullptr;
  engine::SceneObject* root = farm->eggRootGo.Get();
  // The nest is found by object name under the egg root: nestNo 2 looks for "nest2". Renaming
  // those objects makes this return null and the egg does not appear.
  engine::SceneObject* nestGo =
      root ? QuindleUtils::FindGameObjectByNameInAllChildren(&root->transform(), "nest" + std::to_string(data.nestNo)) : nullptr;
  SlimeNest* nest = nestGo ? nestGo->GetComponent<SlimeNest>() : nullptr;
  if (!nest) {
    engine::Log::Error("SlimeEgg: no nest{} for the egg of level {}", data.nestNo, data.eggLevel);
    return nullptr;
  }
  // Without a hatching place of its own, the nest object itself serves as the parent.
  engine::SceneObject* place = nest->HatchPlaceGo.Get() ? nest->HatchPlaceGo.Get() : nestGo;
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(std::string(kPrefix) + std::to_string(data.eggLevel), &place->transform());
  SlimeEgg* egg = go ? go->GetComponent<SlimeEgg>() : nullptr;
  if (!egg) {
    if (go) farm->world().Destroy(go);
    return nullptr;
  }
  go->transform().SetLocalPosition(engine::Vec3(0));
  go->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  // Both directions are linked before EggInNest, because that call can hatch the egg at once, and
  // Collect later needs the nest for the way out.
  egg->_slimeNest = nest;
  nest->hatchingEgg = egg;
  egg->EggInNest(data);
  return egg;
}

// The farm is looked up among the parents, so the egg must be instantiated under it. Without a
// farm, farmAllows is false and presses are ignored.
void SlimeEgg::Awake() {
  mergeControl = GetComponentInParent<MergeControl>(true);
  obstacle = GetComponent<engine::NavMeshObstacle>();
  animator = GetComponent<engine::Animator>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  if (engine::Text* t = levelTmp.Get()) t->SetText(std::to_string(eggLevel));
  SetActive(hatchingTimeGo, false);
  // Both pop-ups start inactive at scale zero, the state from which OpenSpeedUpPop grows one of
  // them.
  for (auto* pop : {speedUpLeftPopGo.Get(), speedUpRightPopGo.Get()})
    if (pop) {
      pop->transform().SetLocalScale(engine::Vec3(0));
      pop->SetActive(false);
    }
  RegisterMessage("OnSpeedUpClick", [this](const engine::MessageArg&) { OnSpeedUpClick(); });
  RegisterMessage("OnCardSpeedUpClick", [this](const engine::MessageArg&) { OnCardSpeedUpClick(); });
  RegisterMessage("OnFreeSpeedUpClick", [this](const engine::MessageArg&) { OnFreeSpeedUpClick(); });
  world().Service<engine::ColliderPointer>();
}

// The obstacle is on only while the egg rests on the ground; picking it up turns it off and the
// put-down tweens turn it on again at their end.
void SlimeEgg::EggInGround() {
  CanDrag = true;
  IsHatching = IsHatched = false;
  SetActive(hatchingTimeGo, false);
  savePos = transform().position();
  if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(true);
  if (engine::Transform* m = modelTrans.Get()) {
    // The model, not the root, is scaled, so the pop-in does not disturb the position that savePos
    // has just recorded. It waits half a second and then grows for another half.
    m->SetLocalScale(engine::Vec3(0));
    engine::Tween::Scale(m, 1, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.5f).SetTarget(m);
  }
}

// Enters the hatching state for a restored egg and a newly placed one alike. The caller has
// already parented the egg and linked it to its nest.
void SlimeEgg::EggInNest(const HatchingEggData& data) {
  CanDrag = false;
  IsHatching = true;
  IsHatched = false;
  _hatchingEggData = data;
  bornTime = data.bornDateTime;
  SetActive(hatchingTimeGo, true);
  Play(hatchingSlow, true);
  if (engine::Animator* a = animator.Get()) a->SetBool("Hatching", true);
  // Called last because an entry whose time ran out while the game was closed hatches right here,
  // and Hatch must override the flags and effects set above.
  RefreshHatchingTime();
}

// Turns the egg into a plain display model: the collider goes, so it takes no presses, and the
// component removes itself, so no countdown runs. The object stays; callers must not use the
// component afterwards.
void SlimeEgg::UIShowOnly() {
  CanDrag = false;
  SetActive(canvasGo, false);
  SetActive(hatchingTimeGo, false);
  if (engine::Collider* c = GetComponent<engine::Collider>()) world().Destroy(c);
  object().SetLayerRecursively(GameConstant::LayerMask_UIModel());
  world().Destroy(this);
}

// Asked when a press or a drag arrives, but not on release, so a drag already under way still ends
// when the farm stops allowing merges.
bool SlimeEgg::farmAllows() const {
  const MergeControl* c = mergeControl.Get();
  return c && c->CanMerge;
}

// --- the countdown ---------------------------------------------------------------------------

std::string SlimeEgg::FormatTime(double seconds) {
  // Cuts fractions and shows negative times as zero: 3725.9 becomes 3725 and reads 1:02:05, while
  // -4 reads 0:00:00.
  const int64_t s = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
  return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

void SlimeEgg::SetCountdown(double seconds) {
  if (engine::Text* t = hatchingTimeTmp.Get()) t->SetText(FormatTime(seconds));
}

void SlimeEgg::Update() {
  // The frame check keeps the press that opened the pop-up from closing it again in the same
  // frame.
  if (isOpenPop && FarmPointer::PressedOffInterface(world()) && world().time().frameCount() != showFrame) ClosePop();
  if (!IsHatching) return;
  tempTime += world().time().deltaTime();
  // Takes off whole seconds and keeps the rest: a total of 2.5 refreshes twice and leaves 0.5.
  // IsHatching is tested again each round because a refresh may hatch the egg.
  while (tempTime >= 1 && IsHatching) {
    tempTime -= 1;
    RefreshHatchingTime();
  }
}

void SlimeEgg::RefreshHatchingTime() {
  // During the speed-up animation the tween writes the countdown text, so ticks are skipped; the
  // tween's completion calls this once more.
  if (isSpeedUpAniRefreshing || !IsHatching) return;
  // GetTimeDiff takes the earlier moment first, so this is bornTime minus now. bornTime is when
  // the egg is due, not when it was laid.
  leftHatchingTime = DateUtils::GetTimeDiff(DateUtils::GetDateTimeNowCheckCheat(), bornTime);
  if (leftHatchingTime > 0) SetCountdown(leftHatchingTime);
  else Hatch();
}

// Reached only through RefreshHatchingTime. The egg stays in its nest and in the saved record
// until Collect, so leaving the farm now does not lose it.
void SlimeEgg::Hatch() {
  IsHatched = true;
  CanDrag = IsHatching = false;
  SetActive(hatchingTimeGo, false);
  if (isOpenPop) ClosePop();
  Play(hatchingSlow, false);
  Play(hatchingFast, false);
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Hatching", false);
    a->SetBool("FastHatching", false);
    a->SetBool("Hatched", true);
  }
  Play(hatched, true);
  // The collecting lesson is offered on each hatching until that step of the game is recorded as
  // finished.
  if (!GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishCollectEgg))
    if (MergeGuide* g = GuideOf(mergeControl)) g->StartGuideCollectEgg(this);
}

// --- the finger ------------------------------------------------------------------------------

void SlimeEgg::OnColliderPointerDown(const engine::ColliderPointerEvent&) {
  if (!farmAllows()) return;
  // The order matters: a hatched egg is collected and a hatching one offers a speed-up, so only an
  // egg on the ground gets as far as the drag.
  if (IsHatched) {
    Collect();
    return;
  }
  if (IsHatching) {
    OpenSpeedUpPop();
    return;
  }
  if (!CanDrag) return;
  isTouch = true;
  // Where the egg returns to if the drop fails or the swap is refused.
  savePos = transform().position();
  // Only the model is lifted; the root stays on the drag plane, and the sphere cast for nests
  // starts from the root.
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::LocalMoveY(m, 2, 0.1f).SetTarget(m);
  if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(false);
  ShowMergeTip();
  if (MergeControl* c = mergeControl.Get()) c->ShowNestTip();
}

// Returns the nest owning the first reported hit; other hits are not examined. The component may
// sit on a parent of the collider, and triggers count as well.
SlimeNest* SlimeEgg::NestBelow(int layer) const {
  engine::RaycastHit hits[kHitCapacity];
  // Layer 3 gives the mask 8. A layer outside 0 to 31 gives an empty mask, since shifting by such
  // a number is undefined.
  const uint32_t mask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
  const int n = engine::Physics::SphereCastNonAlloc(transform().position(), kCastRadius, engine::Vec3(0, -1, 0), hits, kHitCapacity,
                                                    kCastDistance, mask, engine::QueryTriggers::Collide);
  if (n <= 0 || !hits[0].collider) return nullptr;
  return hits[0].collider->object().GetComponentInParent<SlimeNest>(true);
}

void SlimeEgg::OnColliderPointerDrag(const engine::ColliderPointerEvent& e) {
  if (!isTouch || !CanDrag || !farmAllows()) return;
  engine::Vec3 hit;
  if (MergeControl::DragPlaneHit(e.position, hit)) transform().SetPosition(hit);
  SlimeNest* nest = NestBelow(GameConstant::LayerMask_Collect);
  if (nest) {
    // Still over the same nest: returning here avoids restarting the highlight tweens on every
    // drag event.
    if (nest == hitSlimeNest.Get()) return;
    if (SlimeNest* old = hitSlimeNest.Get()) old->NormalTip();
    hitSlimeNest = nest;
    nest->QuickTip();
    QuickTip();
    return;
  }
  if (SlimeNest* old = hitSlimeNest.Get()) old->NormalTip();
  hitSlimeNest.Reset();
  NormalTip();
}

void SlimeEgg::OnColliderPointerUp(const engine::ColliderPointerEvent&) {
  // An egg that was pressed but not dragged passes here too and is handled as a drop at its own
  // place.
  if (!isTouch || !CanDrag) return;
  isTouch = false;
  if (MergeControl* c = mergeControl.Get()) c->HideNestTip();
  if (SlimeNest* old = hitSlimeNest.Get()) old->NormalTip();
  hitSlimeNest.Reset();
  HideMergeTip();
  // The nest is looked up afresh on the Obstacle layer, whereas hovering uses the Collect layer,
  // so the highlighted nest does not decide the drop.
  SlimeNest* nest = NestBelow(engine::Layers::NameToLayer("Obstacle"));
  if (nest && nest->IsUnlock()) {
    if (nest->IsNestEmpty()) {
      PlaceInNest(nest, false);
      return;
    }
    MergeControl* c = mergeControl.Get();
    EggChangePanel* panel = c ? c->eggChangePanel.Get() : nullptr;
    SlimeEgg* old = nest->hatchingEgg.Get();
    if (panel && old) {
      // The answer comes later, when either object may be gone, so the callback holds handles.
      // Until then the egg stays where it was dropped, with its obstacle off.
      panel->ShowChangePanel(old->eggLevel, eggLevel,
                             [self = engine::Ref<SlimeEgg>(this), ref = engine::Ref<SlimeNest>(nest)](bool yes) {
                               if (SlimeEgg* e = self.Get()) e->SwapAnswered(yes, ref.Get());
                             });
      return;
    }
    ReturnToSavePos();
    return;
  }
  // A locked nest, none, or nothing: put down where it is when the mesh is near.
  const engine::Vec3 p = transform().position();
  engine::NavMeshHit hit;
  engine::Transform* t = &transform();
  auto obstacleOn = [self = engine::Ref<SlimeEgg>(this)] {
    if (SlimeEgg* e = self.Get())
      if (engine::NavMeshObstacle* o = e->obstacle.Get()) o->SetEnabled(true);
  };
  // The height is set to zero before looking for mesh within 2. On success the found point becomes
  // the new savePos, so later failed drops return here.
  if (engine::NavMesh::SamplePosition(engine::Vec3(p.x, 0, p.z), hit, 2)) {
    savePos = hit.position;
    engine::Tween::Move(t, savePos, 0.1f).SetTarget(t).OnComplete(obstacleOn);
    if (engine::Transform* m = modelTrans.Get()) engine::Tween::LocalMoveY(m, 0, 0.1f).SetTarget(m);
  } else {
    ReturnToSavePos();
  }
}

// The root slides home in 0.2 seconds while the model waits 0.1 and sinks for 0.1, so both finish
// together. The obstacle comes back only on arrival.
void SlimeEgg::ReturnToSavePos() {
  engine::Transform* t = &transform();
  engine::Tween::Move(t, savePos, 0.2f).SetTarget(t).OnComplete([self = engine::Ref<SlimeEgg>(this)] {
    if (SlimeEgg* e = self.Get())
      if (engine::NavMeshObstacle* o = e->obstacle.Get()) o->SetEnabled(true);
  });
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::LocalMoveY(m, 0, 0.1f).SetDelay(0.1f).SetTarget(m);
}

void SlimeEgg::SwapAnswered(bool yes, SlimeNest* nest) {
  // The answer may come after the egg was put into another nest, or the nest was freed.
  if (!CanDrag || IsHatching || IsHatched) return;
  // The nest is checked again because it may have vanished or changed since the question was
  // asked.
  if (!yes || !nest || !nest->IsUnlock()) {
    ReturnToSavePos();
    return;
  }
  PlaceInNest(nest, true);
}

// Moves this egg into the nest and records it. With swap set, the egg already there is cleared
// first, so its link is free to be overwritten below.
void SlimeEgg::PlaceInNest(SlimeNest* nest, bool swap) {
  MergeControl* c = mergeControl.Get();
  if (!c) return;
  // The old egg leaving, the new one and its record entry commit together.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  if (swap) {
    SlimeEgg* old = nest->hatchingEgg.Get();
    GameData::SendAnalyticsEvent("EggChange", {{"oldLevel", old ? old->eggLevel : 0}, {"newLevel", eggLevel}});
    // The lesson pointing at a hatched egg swapped away ends with it.
    if (old && old->IsHatched)
      if (MergeGuide* g = c->mergeGuide.Get()) g->EndGuideCollectEgg();
    nest->ClearNest();
  }
  // A put-down or return tween still running would keep dragging the egg out of the nest after the
  // new parent is set.
  engine::Tween::KillTarget(&transform());
  engine::SceneObject* place = nest->HatchPlaceGo.Get() ? nest->HatchPlaceGo.Get() : &nest->object();
  transform().SetParent(&place->transform(), false);
  transform().SetLocalPosition(engine::Vec3(0));
  transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  if (engine::Transform* m = modelTrans.Get()) {
    engine::Tween::KillTarget(m);
    engine::Tween::LocalMoveY(m, 0, 0.2f).SetTarget(m);
    // The tween just killed may have been the pop-in or a highlight, leaving the scale anywhere
    // between 0 and 1.1, so it is set outright.
    m->SetLocalScale(engine::Vec3(1));
  }
  const HatchingEggData entry{nest->nestNo, eggLevel, MergeResCreateSO::Instance().GetBornDateTime(eggLevel)};
  _slimeNest = nest;
  nest->hatchingEgg = this;
  EggInNest(entry);
  // Old and new entries share the nest number, so the removal has to come before the addition.
  if (swap) c->_mergeGameData.RemoveNestData(nest->nestNo);
  c->_mergeGameData.AddNestData(entry);
  if (MergeGuide* g = c->mergeGuide.Get()) g->EndGuideEgg();
  if (!swap) GameData::SendAnalyticsEvent("AddEgg", {{"eggLevel", eggLevel}});
}

// Turns the hatched egg into a slime of the same level that leaves by the nest's path; without a
// nest it is added with no path.
void SlimeEgg::Collect() {
  MergeControl* c = mergeControl.Get();
  if (!c || destroyed()) return;
  SlimeNest* nest = _slimeNest.Get();
  {
    // The slime joining the farm and the egg leaving its nest commit together.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    c->AddHatchedSlime(eggLevel, nest ? nest->OutPath.Get() : nullptr);
    c->_mergeGameData.RemoveNestData(_hatchingEggData.nestNo);
  }
  // With all three state flags now false, another press on the egg does nothing.
  IsHatched = false;
  Sound2D::PlayEffect("Audio/buy/buy_gooler");
  GameData::SendAnalyticsEvent("HatchedEgg", {{"eggLevel", eggLevel}});
  if (MergeGuide* g = c->mergeGuide.Get()) g->EndGuideCollectEgg();
  // The link is cleared only if it still points here, so a nest that has taken another egg keeps
  // it.
  if (nest && nest->hatchingEgg.Get() == this) nest->hatchingEgg.Reset();
  world().Destroy(&object());
}

// --- highlights ------------------------------------------------------------------------------

void SlimeEgg::ShowMergeTip() {
  if (isShowMergeTip) return;
  isShowMergeTip = true;
  SetActive(mergeTipGo, true);
  NormalTip();
}

void SlimeEgg::HideMergeTip() {
  if (!isShowMergeTip) return;
  isShowMergeTip = false;
  SetActive(mergeTipGo, false);
  NormalTip();
}

// Also undoes QuickTip: the scale goes back from 1.1 to 1 and the plain material returns.
void SlimeEgg::NormalTip() {
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::Scale(m, 1, 0.2f).SetTarget(m);
  if (engine::Renderer* r = tipRenderer.Get()) r->material = normalTipMat;
}

void SlimeEgg::QuickTip() {
  if (engine::Transform* m = modelTrans.Get()) engine::Tween::Scale(m, 1.1f, 0.2f).SetTarget(m);
  if (engine::Renderer* r = tipRenderer.Get()) r->material = mergeTipMat;
}

// --- the speed-up pop-up ---------------------------------------------------------------------

bool SlimeEgg::IsFreeSpeedUpDue() const {
  // With no stamp, or the minimum one, no free speed-up has been used yet, so it is due at once.
  if (!engine::Prefs::HasKey(PrefsKeys::FreeSpeedUpTime)) return true;
  const int64_t stamp = DateUtils::GetTimeByKey(PrefsKeys::FreeSpeedUpTime);
  if (stamp == engine::DateTime::kMinTicks) return true;
  // A clock gone back (before the stamp) reads as not yet due.
  return DateUtils::GetTimeDiff(stamp, DateUtils::GetDateTimeNowCheckCheat()) >= freeSpeedUpTime;
}

void SlimeEgg::RefreshPopButtons() {
  const bool free = IsFreeSpeedUpDue();
  // One offer at a time: a free speed-up due shows only the free button.
  const bool cards = !free && GameData::Instance().GetResourceByType(ResType::Card) >= cardPrice;
  // The advertisement is the fallback. With a price of 3 and no free turn due, 5 cards show the
  // card button and 2 cards show this one.
  const bool ad = !free && !cards;
  ShowButton(freeSpeedUpBtn, free);
  ShowButton(freeSpeedUpRightBtn, free);
  ShowButton(cardSpeedUpBtn, cards);
  ShowButton(cardSpeedUpRightBtn, cards);
  ShowButton(speedUpBtn, ad);
  ShowButton(speedUpRightBtn, ad);
  ShowButton(hiddenBtn, false);
  ShowButton(hiddenRightBtn, false);
}

// Opens towards the middle of the farm: an egg at x above 0 uses the left pop-up, any other the
// right one.
void SlimeEgg::OpenSpeedUpPop() {
  if (isOpenPop || isSpeedUpAniRefreshing) return;
  cardPrice = MergeResCreateSO::Instance().FastHatchCardPrice;
  const bool left = transform().position().x > 0;
  engine::SceneObject* open = left ? speedUpLeftPopGo.Get() : speedUpRightPopGo.Get();
  engine::SceneObject* other = left ? speedUpRightPopGo.Get() : speedUpLeftPopGo.Get();
  if (other) other->SetActive(false);
  if (open) {
    open->SetActive(true);
    // A closing tween may still be shrinking this pop-up and would fight the opening one.
    engine::Tween::KillTarget(&open->transform());
    open->transform().SetLocalScale(engine::Vec3(0));
    engine::Tween::Scale(&open->transform(), 1.5f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&open->transform());
  }
  for (engine::Text* t : {cardPriceText.Get(), cardPriceRightText.Get()})
    if (t) t->SetText(std::to_string(cardPrice));
  RefreshPopButtons();
  showFrame = world().time().frameCount();
  isOpenPop = true;
}

// The pop-up shrinks to nothing but stays active; only opening the opposite side deactivates it.
void SlimeEgg::ClosePop() {
  isOpenPop = false;
  for (engine::SceneObject* pop : {speedUpLeftPopGo.Get(), speedUpRightPopGo.Get()})
    if (pop && pop->activeSelf()) {
      engine::Tween::KillTarget(&pop->transform());
      engine::Tween::Scale(&pop->transform(), 0, 0.5f).SetEase(engine::Ease::InBack).SetTarget(&pop->transform());
    }
}

// The common condition of all three offers, asked again when an advertisement ends. It refuses a
// second speed-up while the first is still counting down.
bool SlimeEgg::CanSpeedUp() const { return IsHatching && !IsHatched && !isSpeedUpAniRefreshing && !destroyed(); }

void SlimeEgg::OnSpeedUpClick() {
  if (!QuindleUtils::CanClick("SpeedUpClick", 0.25f) || !CanSpeedUp()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // The egg may hatch, be swapped away or the farm left before the advertisement ends.
  ads->ShowIncentivizedAd("EggSpeedUp", [self = engine::Ref<SlimeEgg>(this)](bool) {
    if (SlimeEgg* e = self.Get(); e && e->CanSpeedUp()) e->SpeedUp();
  });
}

// The price is the one shown when the pop-up opened. Spending the cards and moving the due time
// share one write group, so neither is saved without the other.
void SlimeEgg::OnCardSpeedUpClick() {
  if (!QuindleUtils::CanClick("SpeedUpClick", 0.25f) || !CanSpeedUp()) return;
  GameData& data = GameData::Instance();
  if (data.GetResourceByType(ResType::Card) < cardPrice) return;
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  data.UseResourceByType(ResType::Card, cardPrice);
  SpeedUp();
}

void SlimeEgg::OnFreeSpeedUpClick() {
  if (!QuindleUtils::CanClick("freespeedup", 0.25f) || !CanSpeedUp() || !IsFreeSpeedUpDue()) return;
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  SpeedUp();
  // The stamp starts the wait of freeSpeedUpTime seconds and is written in the same group as the
  // speed-up it pays for.
  DateUtils::SaveTimeNow(PrefsKeys::FreeSpeedUpTime);
}

// Callers must have checked CanSpeedUp. The group below also covers the advertisement route, whose
// caller opens none.
void SlimeEgg::SpeedUp() {
  MergeControl* c = mergeControl.Get();
  // Takes off the time left but at most kMaxSpeedUp. With 50.7 seconds left and a larger cap, x is
  // 50.7, the display counts from 50 to 0 and the egg then hatches.
  const double x = std::min(leftHatchingTime, kMaxSpeedUp);
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  bornTime = engine::DateTime::AddSeconds(bornTime, -x);
  _hatchingEggData.bornDateTime = bornTime;
  if (c) {
    // The saved entry is replaced at once, before the animation, so quitting during the count does
    // not lose the speed-up.
    c->_mergeGameData.RemoveNestData(_hatchingEggData.nestNo);
    c->_mergeGameData.AddNestData(_hatchingEggData);
  }
  engine::Log::Info("bornTime:{} leftHatchingTime:{}", engine::DateTime::FormatStamp(bornTime), leftHatchingTime);
  // Set before the tween starts: it stops the regular ticks, a further speed-up and opening the
  // pop-up until the count is over.
  isSpeedUpAniRefreshing = true;
  Play(hatchingSlow, false);
  Play(hatchingFast, true);
  if (engine::Animator* a = animator.Get()) a->SetBool("FastHatching", true);
  const int from = static_cast<int>(leftHatchingTime);
  const int to = static_cast<int>(leftHatchingTime - x);
  engine::Tween::Int(from, to, kCountSeconds, [self = engine::Ref<SlimeEgg>(this)](int v) {
    if (SlimeEgg* e = self.Get()) {
      e->SetCountdown(v);
      // The free turn or the cards may have been used up by this speed-up, so an open pop-up keeps
      // its buttons current.
      if (e->isOpenPop) e->RefreshPopButtons();
    }
  })
      .SetTarget(&object())
      .OnComplete([self = engine::Ref<SlimeEgg>(this)] {
        SlimeEgg* e = self.Get();
        if (!e) return;
        Play(e->hatchingSlow, true);
        Play(e->hatchingFast, false);
        // Must be cleared before RefreshHatchingTime, which returns at once while it is set. That
        // call then computes the real time left and either resumes the countdown or hatches the
        // egg.
        e->isSpeedUpAniRefreshing = false;
        if (engine::Animator* a = e->animator.Get()) a->SetBool("FastHatching", false);
        e->RefreshHatchingTime();
      });
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFastHatch);
  GameData::SendAnalyticsEvent("EggSpeedUp", {{"eggLevel", eggLevel}});
}

}  // namespace game
