/*
 * Runs the merge farm, keeping the living slimes and droppings in step with the saved record.
 * Awake binds buttons, events and the walking area; Start loads and cleans the record, fills the
 * scene and schedules the offline droppings; Update then releases pocket slimes, steps the hints
 * and pairs slimes while automatic merging is on. Adding, merging or selling a slime edits both
 * mergeSlimeLists and _mergeGameData.slimeLevelList before SaveData. Where several saves belong
 * together, a WriteGroup is opened ahead of the first one so that they commit as one.
 */
#include "game/base/farm/MergeControl.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/base/farm/SlimeNest.h"
#include "game/base/farm/SlimeShit.h"
#include "game/combat/skills/SkillBase.h"
#include "game/combat/skills/SkillControl.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/DataManager.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/SeamSlot.h"
#include "game/framework/core/TipSink.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/loot/LootControl.h"
#include "game/ui/screens/skin/EggChangePanel.h"
#include "game/ui/screens/skin/NewSkinPanel.h"
#include "game/ui/screens/skin/SkinPanel.h"
#include "game/ui/screens/skin/SlimeRecyclePanel.h"

#include "engine/platform/Device.h"

#include <algorithm>
#include <map>
#include <string>

namespace game {

static const bool kMergeControlReg = engine::RegisterComponent<MergeControl>("MergeControl");

void MergeControl::Fields(engine::FieldList<MergeControl>& f) {
  f.Field("buySlimeBtn", &MergeControl::buySlimeBtn)
      .Field("buyLevelUpBtn", &MergeControl::buyLevelUpBtn)
      .Field("buyLevelDownBtn", &MergeControl::buyLevelDownBtn)
      .Field("buySlimeIcon", &MergeControl::buySlimeIcon)
      .Field("buySlimeBtnAnimator", &MergeControl::buySlimeBtnAnimator)
      .Field("buySlimeDiamondText", &MergeControl::buySlimeDiamondText)
      .Field("buyLevelText", &MergeControl::buyLevelText)
      .Field("skinBtn", &MergeControl::skinBtn)
      .Field("skinNewGo", &MergeControl::skinNewGo)
      .Field("slimeRoot", &MergeControl::slimeRoot)
      .Field("eggRootGo", &MergeControl::eggRootGo)
      .Field("bornPath", &MergeControl::bornPath)
      .Field("surface", &MergeControl::surface)
      .Field("showSlimeStandPoint", &MergeControl::showSlimeStandPoint)
      .Field("skillPoint", &MergeControl::skillPoint)
      .Field("slimeNameTMP", &MergeControl::slimeNameTMP)
      .Field("newSkinPanel", &MergeControl::newSkinPanel)
      .Field("skinPanel", &MergeControl::skinPanel)
      .Field("eggChangePanel", &MergeControl::eggChangePanel)
      .Field("recyclePanel", &MergeControl::recyclePanel)
      .Field("HomeBtnRedDot", &MergeControl::HomeBtnRedDot)
      .Field("mergeGuide", &MergeControl::mergeGuide)
      .Field("BuyNewSlimeEffect", &MergeControl::BuyNewSlimeEffect)
      .Field("BuyNewSlimeAnimator", &MergeControl::BuyNewSlimeAnimator)
      .Field("freeAddTimeInterval", &MergeControl::freeAddTimeInterval)
      .Field("isBatchAddSlimes", &MergeControl::isBatchAddSlimes)
      .Field("hideLevelTime", &MergeControl::hideLevelTime)
      .Field("maxShitCount", &MergeControl::maxShitCount);
}

namespace {

constexpr std::string_view kFinishLearnMerge = "Process_FinishLearnMerge";
// Names the farm's record both when LoadSlimes reads it and when SaveData writes it; another text
// here would leave existing saves unread.
constexpr std::string_view kFarmKey = "MergeGameData";

// Moves a point onto walkable mesh no farther away than `within`. On a miss the result is the
// world origin, not the point passed in.
engine::Vec3 OnMesh(const engine::Vec3& p, float within) {
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(p, hit, within, 1u << engine::NavMesh::kWalkable)) return hit.position;
  return engine::Vec3(0);
}

// Removes one match at most: taking 3 from 3, 3, 5 leaves 3, 5. The level lists hold one number
// per slime or dropping, so erasing every equal value would drop the records of others at that
// level.
template <class T>
void EraseOne(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

// Resources other than these three become None, which ThrowResMerge takes as nothing to throw.
LootObject LootOf(ResType type) {
  switch (type) {
    case ResType::Coin: return LootObject::Coin;
    case ResType::Diamond: return LootObject::Diamond;
    case ResType::Card: return LootObject::Card;
    default: return LootObject::None;
  }
}

}  // namespace

// Null without a current world or without a farm in it, so callers have to test the result.
MergeControl* MergeControl::Find() {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  return w->FindObjectOfType<MergeControl>();
}

bool MergeControl::DragPlaneHit(engine::Vec2 screen, engine::Vec3& hit) {
  engine::World* w = engine::World::Current();
  engine::Camera* cam = w ? engine::Camera::Main(*w) : nullptr;
  if (!cam) return false;
  const engine::Camera::Ray ray = cam->ScreenPointToRay(screen);
  // A ray almost parallel to the ground would divide by nearly zero.
  if (std::abs(ray.direction.y) < 1e-6f) return false;
  const float d = -ray.origin.y / ray.direction.y;
  // A negative distance means that the plane lies behind the ray's origin.
  if (d < 0) return false;
  hit = ray.GetPoint(d);
  // Clears the rounding error left by the multiplication, so the point lies exactly on the plane.
  hit.y = 0;
  return true;
}

// --- creation and the first frame ------------------------------------------------------------

void MergeControl::Awake() {
  SeamSlot<IMergeResCreate>::Register(this);
  SeamSlot<ILootThrow>::Register(this);
  if (engine::NavMeshSurface* s = surface.Get()) {
    // The limits for GetRandomPoint are the surface's box in world space: with the object at x =
    // 2, a centre of 0 and a width of 20, x runs from -8 to 12. Without a surface both ranges keep
    // their former values.
    const engine::Vec3 p = s->transform().position();
    leftRightRange = engine::Vec2(p.x + s->center.x - s->size.x / 2, p.x + s->center.x + s->size.x / 2);
    topDownRange = engine::Vec2(p.z + s->center.z - s->size.z / 2, p.z + s->center.z + s->size.z / 2);
  }
  if (engine::Button* b = buyLevelUpBtn.Get()) b->onClick.AddListener([this] { BuyLevelUp(); });
  if (engine::Button* b = buyLevelDownBtn.Get()) b->onClick.AddListener([this] { BuyLevelDown(); });
  if (engine::Button* b = skinBtn.Get()) b->onClick.AddListener([this] { OpenSkin(); });
  // The purchase arrives as a message by name, unlike the three buttons above, which get click
  // listeners; renaming the string would cut the sender off.
  RegisterMessage("BuyNewSlime", [this](const engine::MessageArg&) { BuyNewSlime(); });
  // Both listeners must be removed with the same object and method in OnDestroy, or the event
  // manager would keep callbacks to a farm that is gone.
  EventManager::StartListening(EventNames::EVENT_MERGE_TOPLEVEL_CHANGE, Callback<>(this, &MergeControl::OnTopLevelChange));
  EventManager::StartListening(EventNames::EVENT_SLIME_SKIN_CHANGE, Callback<>(this, &MergeControl::RefreshShowSlime));
  // The building's level sets the highest slime on sale, and the shop opens on that highest one.
  // Zero means that nothing is sold: Start then hides the buy button and BuyNewSlime refuses.
  topBuySlimeLevel = currentBuySlimeLevel =
      MergeResCreateSO::Instance().GetMaxSlimeBuyLevel(GameData::Instance().GetMergeBuildingLevel());
  RefreshBuy();
  if (SkillControl* skills = SkillControl::Instance()) skills->LoadSkill();
  if (LootControl* loot = LootControl::Instance()) loot->InitMerge(showSlimeStandPoint.Get());
}

engine::Vec3 MergeControl::SurfaceCentre() const {
  engine::NavMeshSurface* s = surface.Get();
  return s ? s->center : engine::Vec3(0);
}

engine::Vec3 MergeControl::RandomPointAroundCentre(float radius) {
  return OnMesh(SurfaceCentre() + QuindleUtils::RandomOnSphere(radius, true), 15);
}

void MergeControl::CleanLoadedData() {
  // Runs straight after loading, before anything is created from the lists, because levels are
  // turned into prefab names. Slimes, droppings and the pocket are held to 1..MaxSlimeLevel.
  const int max = MergeResCreateSO::Instance().MaxSlimeLevel;
  auto bad = [max](int level) { return level < 1 || level > max; };
  MergeGameData& pocket = GameData::Instance().GetMergeInPocketData();
  const size_t before = _mergeGameData.slimeLevelList.size() + _mergeGameData.shitLevelList.size() + pocket.slimeLevelList.size();
  std::erase_if(_mergeGameData.slimeLevelList, bad);
  std::erase_if(_mergeGameData.shitLevelList, bad);
  const size_t pocketBefore = pocket.slimeLevelList.size();
  std::erase_if(pocket.slimeLevelList, bad);
  // An egg no nest can hold: a number outside 1..8, a nest named twice (the first stays).
  std::vector<int> nests;
  const size_t eggsBefore = _mergeGameData.hatchingEggDatas.size();
  std::erase_if(_mergeGameData.hatchingEggDatas, [&](const HatchingEggData& e) {
    // A nest number is noted only once its egg is accepted, so an egg with a bad level does not
    // block a good one in the same nest. Eggs for nests 2, 2, 9 leave just the first.
    if (bad(e.eggLevel) || e.nestNo < 1 || e.nestNo > SlimeNest::kMaxNests) return true;
    if (std::find(nests.begin(), nests.end(), e.nestNo) != nests.end()) return true;
    nests.push_back(e.nestNo);
    return false;
  });
  // Entries before minus entries after, over all four lists: 12 levels that shrink to 11 and 3
  // eggs that shrink to 2 give 2 dropped. With zero dropped nothing is written.
  const size_t dropped = before - (_mergeGameData.slimeLevelList.size() + _mergeGameData.shitLevelList.size() + pocket.slimeLevelList.size()) +
                         eggsBefore - _mergeGameData.hatchingEggDatas.size();
  if (dropped == 0) return;
  engine::Log::Warn("MergeGameData: {} entries outside levels 1..{} or nests 1..{} dropped", dropped, max, SlimeNest::kMaxNests);
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  SaveData();
  // The pocket is a record of its own and is written only when one of its own entries went.
  if (pocket.slimeLevelList.size() != pocketBefore) pocket.SaveData();
}

void MergeControl::LoadSlimes() {
  // The record has to be loaded and cleaned before the loop, which creates one slime per level.
  // The levels are already in the record, so nothing is pushed back to it here, unlike in
  // AddNewSlime.
  _mergeGameData = DataManager::LoadDataWithDict<MergeGameData>(std::string(kFarmKey));
  CleanLoadedData();
  engine::Random& r = world().random();
  for (int level : _mergeGameData.slimeLevelList) {
    const engine::Quat yaw = engine::math::Euler(0, static_cast<float>(r.Range(0, 360)), 0);
    if (game::MergeSlime* s = CreateSlime(level, RandomPointAroundCentre(4), yaw)) {
      s->GotoNextPlace();
      mergeSlimeLists.emplace_back(s);
    }
  }
}

void MergeControl::Start() {
  // First, because the starter gift below counts the saved slimes and the eggs come from the same
  // record.
  LoadSlimes();
  GameData& data = GameData::Instance();
  MergeGameData& pocket = data.GetMergeInPocketData();
  const bool learnt = data.IsGameProcessFinish(kFinishLearnMerge);
  // Until merging has been learnt a player needs two equal slimes to try it. With one slime or
  // none in farm and pocket together, two of level 1 are added; the new total is above 1, so the
  // next start adds no more.
  if (!learnt && _mergeGameData.slimeLevelList.size() + pocket.slimeLevelList.size() <= 1) {
    pocket.slimeLevelList.push_back(1);
    pocket.slimeLevelList.push_back(1);
    pocket.SaveData();
  }
  if (engine::Button* b = buySlimeBtn.Get()) b->object().SetActive(topBuySlimeLevel > 0);
  RefreshShowSlime();
  CheckHomeBtnRedDot();
  // Merging is held back while the pocket is still being released; Update allows it again when it
  // starts the guide.
  if (!learnt && needUpdate) CanMerge = false;
  // Eggs already hatching go back to their nests first; LayEggs then puts new ones on the ground.
  for (const HatchingEggData& egg : _mergeGameData.hatchingEggDatas) SlimeEgg::CreateEggInNest(this, egg);
  LayEggs();
  // The call holds a Ref rather than a bare pointer, so a farm destroyed during the delay is
  // skipped. In that case offlineDone stays false, which OnDestroy relies on.
  engine::Tween::DelayedCall(kOfflineDelay, [self = engine::Ref<MergeControl>(this)] {
    if (MergeControl* c = self.Get()) c->MakeOfflineShit();
  }, engine::TweenClock::Scaled).SetTarget(&object());
}

void MergeControl::LayEggs() {
  GameData& data = GameData::Instance();
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  const int top = data.GetMergeTopLevel();
  if (top < so.StartMergeLevel) return;
  // Until the first egg has been collected, the ground gets a single egg of a fixed level along
  // with its guide, and no random ones.
  if (!data.IsGameProcessFinish(PrefsKeys::Process_FinishGetEgg)) {
    SlimeEgg::CreateEggInGround(this, kFirstEggLevel);
    if (MergeGuide* g = mergeGuide.Get()) g->StartGuideEgg();
    return;
  }
  const int busy = static_cast<int>(_mergeGameData.hatchingEggDatas.size());
  // Enough eggs for the free nests plus one spare, never more than two: 3 nests with 2 hatching
  // give 2, 1 nest with 1 hatching gives 1, and 1 nest with 2 hatching gives 0 instead of a
  // negative count.
  const int n = std::clamp(data.GetMergeNestCount() + 1 - busy, 0, 2);
  engine::Log::Info("Prepare Create Egg:{}", n);
  // A drawn level of zero or less makes no egg, so fewer than n may appear.
  for (int i = 0; i < n; ++i)
    if (const int level = so.GetRandomEggByTopLevel(top); level > 0) SlimeEgg::CreateEggInGround(this, level);
}

void MergeControl::MakeOfflineShit() {
  // The restored droppings, the new ones and the time stamp commit together. A stamp saved without
  // its droppings would lose that time, and droppings saved without the stamp would be earned
  // twice.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  // The saved levels are moved out before the droppings are made again, since AddShitData appends
  // the level of each dropping it is given; left in place, those levels would be recorded twice.
  const std::vector<int> saved = std::move(_mergeGameData.shitLevelList);
  _mergeGameData.shitLevelList.clear();
  for (int level : saved) SlimeShit::CreateShit(level, RandomPointAroundCentre(4.5f));
  // With no stamp yet there is no time away to pay for. OnDestroy writes the first one when the
  // player leaves.
  if (engine::Prefs::HasKey(kLastMakeShitTime)) {
    const int64_t stamp = DateUtils::GetTimeByKey(kLastMakeShitTime);
    // The stamp is on the trusted clock; the time away runs to the device's own now.
    double t = DateUtils::GetTimeDiff(stamp, engine::Device::Current().LocalNowTicks());
    const MergeResCreateSO& so = MergeResCreateSO::Instance();
    // With no weight at all no draw can ever yield: years away would only spin.
    const bool canYield = so.SumWeight(_mergeGameData.slimeLevelList) > 0;
    // Spends the time away one wait at a time. With 100 left and waits of 40, the remainders are
    // 60, 20 and -20, so two droppings appear and the third wait ends the loop. Restored droppings
    // count towards maxShitCount as well, which bounds the loop after a long absence.
    while (canYield && t > 0 && static_cast<int>(_mergeGameData.shitLevelList.size()) < maxShitCount) {
      t -= so.GetNextOfflineWaitTime();
      if (t <= 0) break;
      SlimeShit::CreateRandomShit(_mergeGameData.slimeLevelList, RandomPointAroundCentre(4));
    }
    DateUtils::SaveTimeNow(kLastMakeShitTime);
  }
  SaveData();
  // From here on OnDestroy may move the stamp forward.
  offlineDone = true;
}

// --- every frame -----------------------------------------------------------------------------

void MergeControl::Update() {
  const float dt = world().time().deltaTime();
  playTime += dt;
  // Checks the pocket once per freeAddTimeInterval. An empty pocket ends the checks by clearing
  // needUpdate.
  if (needUpdate) {
    time += dt;
    if (time > freeAddTimeInterval) {
      MergeGameData& pocket = GameData::Instance().GetMergeInPocketData();
      if (pocket.slimeLevelList.empty()) {
        needUpdate = false;
        // The guide waits until the pocket is empty and at least two slimes are on the farm, so
        // there is something to merge when CanMerge is given back.
        if (!GameData::Instance().IsGameProcessFinish(kFinishLearnMerge) && mergeSlimeLists.size() > 1) {
          if (MergeGuide* g = mergeGuide.Get()) g->StartGuide();
          CanMerge = true;
        }
      } else {
        if (isBatchAddSlimes) ReleaseAll();
        else ReleaseOne();
        // Reset even when ReleaseOne declined, so the next attempt is a full interval away.
        time = 0;
      }
    }
  }
  UpdateTips();
  if (IsAutoMergeEnable) UpdateAutoMerge();
}

void MergeControl::ReleaseOne() {
  if (!QuindleUtils::CanClick("AddSlime", freeAddTimeInterval)) return;
  MergeGameData& pocket = GameData::Instance().GetMergeInPocketData();
  if (pocket.slimeLevelList.empty()) return;
  // The slime leaves the pocket and joins the farm in one commit.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  const int level = pocket.slimeLevelList.front();
  // Slimes leave in the order in which they entered, from the front.
  pocket.slimeLevelList.erase(pocket.slimeLevelList.begin());
  pocket.SaveData();
  if (engine::Button* b = buySlimeBtn.Get()) b->object().SetActive(topBuySlimeLevel > 0);
  AddNewSlime(level);
}

void MergeControl::ReleaseAll() {
  // Both records are written inside one group: the farm gains the slimes and the pocket is emptied
  // in the same commit, so an interruption can neither double nor lose them.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  MergeGameData& pocket = GameData::Instance().GetMergeInPocketData();
  engine::Random& r = world().random();
  for (int level : pocket.slimeLevelList) {
    const engine::Quat yaw = engine::math::Euler(0, static_cast<float>(r.Range(0, 360)), 0);
    game::MergeSlime* s = CreateSlime(level, RandomPointAroundCentre(4), yaw);
    if (!s) continue;
    // These slimes start at random points and walk at once; only the single release in AddNewSlime
    // uses an entry path.
    s->GotoNextPlace();
    s->Born();
    mergeSlimeLists.emplace_back(s);
    _mergeGameData.slimeLevelList.push_back(level);
  }
  Touched(nullptr);
  DelayedRelease();
  CheckHomeBtnRedDot();
  SaveData();
  // Cleared after the loop, which is still reading this list.
  pocket.slimeLevelList.clear();
  pocket.SaveData();
  if (engine::Button* b = buySlimeBtn.Get()) b->object().SetActive(topBuySlimeLevel > 0);
}

void MergeControl::DelayedRelease() {
  // Ends the touch that Touched(nullptr) pretended. Those 0.1 seconds of isTouch let UpdateTips
  // bring the level labels back for the new slime, after which the count to hide them starts
  // again.
  engine::Tween::DelayedCall(0.1f, [self = engine::Ref<MergeControl>(this)] {
    if (MergeControl* c = self.Get()) c->Released();
  }).SetTarget(&object());
}

game::MergeSlime* MergeControl::CreateSlime(int level, const engine::Vec3& position, const engine::Quat& rotation) {
  const std::string path = std::string(kSlimePrefix) + std::to_string(level);
  // The level is part of the prefab's path, and the slime hangs under slimeRoot, or under this
  // object when no root is set.
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(path, position, rotation, slimeRoot.Get() ? slimeRoot.Get() : &transform());
  game::MergeSlime* s = go ? go->GetComponent<game::MergeSlime>() : nullptr;
  // A prefab without the component is destroyed again, so callers get either a complete slime or
  // null and no stray object stays in the scene.
  if (!s && go) {
    engine::Log::Error("{} carries no MergeSlime", path);
    world().Destroy(go);
  }
  return s;
}

void MergeControl::AddNewSlime(int level) {
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  PatrolPath* path = GetNextPath();
  // Starts 0.2 behind the path's own position on z, or at the surface's centre when there is no
  // path.
  const engine::Vec3 at = path ? path->transform().position() - engine::Vec3(0, 0, 0.2f) : SurfaceCentre();
  game::MergeSlime* s = CreateSlime(level, at, engine::Quat(1, 0, 0, 0));
  // Returns before either list is touched, so a failed creation leaves no level without a slime.
  if (!s) return;
  s->GotoMergePlace(path);
  mergeSlimeLists.emplace_back(s);
  _mergeGameData.slimeLevelList.push_back(level);
  SaveData();
  Touched(nullptr);
  DelayedRelease();
  CheckHomeBtnRedDot();
}

void MergeControl::AddHatchedSlime(int eggLevel, PatrolPath* path) {
  // Does the work of AddNewSlime for an egg, but on the path given by the caller, and also reports
  // the level as a top level and finishes the egg step of the tutorial. All of it is in one group,
  // so the slime and the progress commit together.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  const engine::Vec3 at = path ? path->transform().position() - engine::Vec3(0, 0, 0.2f) : SurfaceCentre();
  game::MergeSlime* s = CreateSlime(eggLevel, at, engine::Quat(1, 0, 0, 0));
  if (!s) return;
  s->GotoMergePlace(path);
  mergeSlimeLists.emplace_back(s);
  _mergeGameData.slimeLevelList.push_back(eggLevel);
  SaveData();
  Touched(nullptr);
  DelayedRelease();
  CheckHomeBtnRedDot();
  GameData::Instance().SetMergeTopLevel(eggLevel);
  GameData::Instance().FinishGameProcess("Process_FinishCollectEgg");
}

// --- merging ---------------------------------------------------------------------------------

bool MergeControl::IsListed(const game::MergeSlime* slime) const {
  // Membership is the test that a slime still counts: MergeSlime and SellSlime take theirs off the
  // list before destroying them, so a late call with the same slime gets false.
  if (!slime || slime->destroyed()) return false;
  for (const auto& r : mergeSlimeLists)
    if (r.Get() == slime) return true;
  return false;
}

void MergeControl::MergeSlime(game::MergeSlime* first, game::MergeSlime* second) {
  // Turns away a slime dropped on itself and one already merged or sold, for instance when the
  // finger and automatic merging reach the same pair in one frame. Without this a single slime
  // could be used up twice.
  if (first == second || !IsListed(first) || !IsListed(second)) return;
  if (first->mergeLevel != second->mergeLevel || first->isSelling || second->isSelling) return;
  // The top level has no next prefab, so two such slimes stay as they are.
  if (first->mergeLevel >= MergeResCreateSO::Instance().MaxSlimeLevel) return;
  // The record, the new slime's dropping, the top level and the skin commit together.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  const int level = first->mergeLevel + 1;
  const engine::Vec3 at = first->transform().position();
  game::MergeSlime* merged = CreateSlime(level, at, first->transform().rotation());
  // The new slime is created before the old ones are removed; if that fails, both stay and the
  // record is unchanged.
  if (!merged) return;
  QuindleUtils::InstantiatePrefab(kMergeEffect, at, engine::Quat(1, 0, 0, 0), nullptr);
  // Two single removals and one addition: 3, 3, 5 becomes 5, 4. Calling EraseOne twice is needed
  // because each call takes just one entry.
  EraseOne(_mergeGameData.slimeLevelList, first->mergeLevel);
  EraseOne(_mergeGameData.slimeLevelList, second->mergeLevel);
  _mergeGameData.slimeLevelList.push_back(level);
  // Read now, while both slimes are still at hand; it is used only after they have been replaced
  // in the list.
  const bool wasHeld = first->isTouch || second->isTouch;
  std::erase_if(mergeSlimeLists, [&](const engine::Ref<game::MergeSlime>& r) { return r.Get() == first || r.Get() == second; });
  mergeSlimeLists.emplace_back(merged);
  first->CanMerge = second->CanMerge = false;
  world().Destroy(&first->object());
  world().Destroy(&second->object());
  // A slime held by the finger that a walker merged ends the touch.
  if (wasHeld) Released();
  merged->GotoNextPlace();
  merged->BigScale();
  // Comes before SaveData so that a dropping registered through AddShitData goes into the same
  // write.
  SlimeShit::CreateShitBySlime(merged);
  SaveData();
  GameData::Instance().SetMergeTopLevel(level);
  CheckHomeBtnRedDot();
  ++mergeCount;
  Sound2D::PlayEffect("Audio/slime/merge_leave");
  GameData::Instance().FinishGameProcess(kFinishLearnMerge);
}

void MergeControl::OfferSale(game::MergeSlime* slime) {
  // Without a panel or a listed slime there is nobody to answer, so the slime is put down at once
  // instead of staying in the hand.
  SlimeRecyclePanel* panel = recyclePanel.Get();
  if (!panel || !IsListed(slime)) {
    if (slime) slime->PutDown();
    return;
  }
  // Keeps MergeSlime from using the slime while the question is open. The answer comes through a
  // Ref because the slime may be gone by then.
  slime->isSelling = true;
  const engine::Vec3 p = slime->transform().position();
  panel->ShowRecyclePanel(slime->mergeLevel, engine::Vec3(p.x, 0.5f, p.z),
                          [ref = engine::Ref<game::MergeSlime>(slime)](bool yes) {
                            if (game::MergeSlime* s = ref.Get()) s->SaleAnswered(yes);
                          });
}

bool MergeControl::SellSlime(game::MergeSlime* slime) {
  // Pays nothing itself. True is returned once per slime, since the first call unlists it and a
  // second one ends here.
  if (!IsListed(slime)) return false;
  GameData::SendAnalyticsEvent("recycleSlime", {{"slimeLevel", slime->mergeLevel}});
  EraseOne(_mergeGameData.slimeLevelList, slime->mergeLevel);
  SaveData();
  std::erase_if(mergeSlimeLists, [&](const engine::Ref<game::MergeSlime>& r) { return r.Get() == slime; });
  slime->CanMerge = false;
  world().Destroy(&slime->object());
  CheckHomeBtnRedDot();
  return true;
}

// --- droppings, points, paths ----------------------------------------------------------------

void MergeControl::SaveData() {
  // The key is set before each write, so a record that was loaded without one still lands where
  // LoadSlimes looks.
  _mergeGameData.DataKey = std::string(kFarmKey);
  _mergeGameData.SaveDataWithDict();
}

void MergeControl::AddShitData(SlimeShit* shit) {
  // Changes memory only; MergeSlime and MakeOfflineShit save once afterwards instead of once per
  // dropping.
  if (!shit) return;
  slimeShitList.emplace_back(shit);
  _mergeGameData.shitLevelList.push_back(shit->Level);
}

bool MergeControl::RemoveShitData(SlimeShit* shit) {
  auto it = std::find_if(slimeShitList.begin(), slimeShitList.end(), [shit](const engine::Ref<SlimeShit>& r) { return r.Get() == shit; });
  // A null argument could match a dead reference in the list, so the pointer is tested as well as
  // the search result.
  if (!shit || it == slimeShitList.end()) return false;
  slimeShitList.erase(it);
  // Removes one entry of that level and saves at once. False tells the caller that the dropping
  // was already taken.
  EraseOne(_mergeGameData.shitLevelList, shit->Level);
  SaveData();
  return true;
}

engine::Vec3 MergeControl::GetRandomPoint() {
  engine::Random& r = world().random();
  // Any point of the box measured in Awake, then moved onto the mesh within 15 units, because the
  // box may cover places where nothing can walk.
  const engine::Vec3 p(r.Range(leftRightRange.x, leftRightRange.y), 0, r.Range(topDownRange.x, topDownRange.y));
  return OnMesh(p, 15);
}

PatrolPath* MergeControl::GetNextPath() {
  if (bornPath.empty()) return nullptr;
  // Hands the paths out in turn: three paths give 0, 1, 2, 0. The remainder is taken before
  // indexing too, so an index left from a longer list stays in range. The entry itself may be
  // null.
  pathIndex %= static_cast<int>(bornPath.size());
  PatrolPath* p = bornPath[static_cast<size_t>(pathIndex)].Get();
  pathIndex = (pathIndex + 1) % static_cast<int>(bornPath.size());
  return p;
}

bool MergeControl::CheckCanDoSomething() {
  GameData& data = GameData::Instance();
  // One of three is enough: a slime waiting in the pocket, diamonds for the configured price, or a
  // pair in the record.
  return !data.GetMergeInPocketData().slimeLevelList.empty() ||
         data.GetResourceByType(ResType::Diamond) >= GameConfig::Instance().mergeAddSlimePrice || _mergeGameData.CanPair();
}

void MergeControl::CheckHomeBtnRedDot() {
  // The dot lights when nothing is left to do on the farm, so it has to be refreshed after each
  // change of the slimes.
  if (engine::SceneObject* dot = HomeBtnRedDot.Get()) dot->SetActive(!CheckCanDoSomething());
}

// --- touches, labels and the pair hint -------------------------------------------------------

void MergeControl::Touched(game::MergeSlime* slime) {
  // Null stands for a touch without a slime, used when one arrives: the labels react but no
  // partners are marked.
  isTouch = true;
  tipTimeCount = 0;
  if (slime) ShowMergeTip(slime);
}

void MergeControl::Released() {
  isTouch = false;
  tipTimeCount = 0;
  HideMergeTip();
}

void MergeControl::ShowMergeTip(game::MergeSlime* slime) {
  // Marks each slime of the same level, the touched one included.
  for (const auto& r : mergeSlimeLists)
    if (game::MergeSlime* s = r.Get(); s && s->mergeLevel == slime->mergeLevel) s->ShowMergeTip();
}

void MergeControl::HideMergeTip() {
  for (const auto& r : mergeSlimeLists)
    if (game::MergeSlime* s = r.Get()) s->HideMergeTip();
}

void MergeControl::ShowNestTip() {
  for (const auto& r : SlimeNests)
    if (SlimeNest* n = r.Get()) n->ShowMergeTip();
}

void MergeControl::HideNestTip() {
  for (const auto& r : SlimeNests)
    if (SlimeNest* n = r.Get()) n->HideMergeTip();
}

void MergeControl::UpdateTips() {
  // The hints alternate between level labels and a single emoji. A touch during the emoji phase
  // switches to labels; once the touch has ended and hideLevelTime has passed, the labels give way
  // to the emoji. While touched, the count does not advance.
  if (isTouch) {
    if (isShowEmoji) {
      HideEmojiHint();
      isShowLevel = true;
      for (const auto& r : mergeSlimeLists)
        if (game::MergeSlime* s = r.Get()) s->ShowLevel();
    }
    return;
  }
  if (!isShowLevel) return;
  tipTimeCount += world().time().deltaTime();
  if (tipTimeCount < hideLevelTime) return;
  tipTimeCount = 0;
  isShowLevel = false;
  for (const auto& r : mergeSlimeLists)
    if (game::MergeSlime* s = r.Get()) s->HideLevel();
  ShowEmojiHint();
}

void MergeControl::ShowEmojiHint() {
  // Set even when no pair exists and no emoji shows, because this flag is what lets the next touch
  // bring the labels back.
  isShowEmoji = true;
  if (mergeSlimeLists.size() < 2) return;
  std::map<int, int> counts;
  for (int level : _mergeGameData.slimeLevelList) ++counts[level];
  int best = 0;
  // The map runs from low to high and the last match wins, so 2, 2, 5, 5, 7 hints at level 5.
  // PickAutoPair takes the lowest pair instead.
  for (const auto& [level, n] : counts)
    if (n >= 2) best = level;
  if (best == 0) return;
  for (const auto& r : mergeSlimeLists)
    if (game::MergeSlime* s = r.Get(); s && s->mergeLevel == best) {
      s->ShowEmoji();
      showEmojiSlime = s;
      return;
    }
}

void MergeControl::HideEmojiHint() {
  isShowEmoji = false;
  // Only one slime carries the emoji; the Ref turns null if it was merged or sold meanwhile.
  if (game::MergeSlime* s = showEmojiSlime.Get()) s->HideEmoji();
  showEmojiSlime.Reset();
}

// --- automatic merging -----------------------------------------------------------------------

bool MergeControl::PickAutoPair(game::MergeSlime*& first, game::MergeSlime*& second) {
  int best = 0;
  std::map<int, int> counts;
  // Counts only slimes that can be paired now, so one that is unavailable does not make a level
  // look like a pair.
  for (const auto& r : mergeSlimeLists)
    if (game::MergeSlime* s = r.Get(); s && s->CanAutoMerge()) ++counts[s->mergeLevel];
  // Stops at the lowest level with two or more: 2, 2, 5, 5 gives 2. The first two such slimes in
  // list order become the pair.
  for (const auto& [level, n] : counts)
    if (n >= 2) {
      best = level;
      break;
    }
  if (best == 0) return false;
  first = second = nullptr;
  for (const auto& r : mergeSlimeLists) {
    game::MergeSlime* s = r.Get();
    if (!s || !s->CanAutoMerge() || s->mergeLevel != best) continue;
    if (!first) first = s;
    else {
      second = s;
      return true;
    }
  }
  return false;
}

void MergeControl::StartPair(game::MergeSlime* first, game::MergeSlime* second) {
  fromSlime = first;
  toSlime = second;
  // Both carry the flag while the pair is under way; UpdateAutoMerge takes a cleared flag on
  // either one as the end of the pair. Only the first is given the order to merge.
  first->IsAutoMerge = second->IsAutoMerge = true;
  first->AutoMerge(second);
}

void MergeControl::TryStartPair() {
  if (!QuindleUtils::CanClick("AutoMergeSlime", 0.5f)) return;
  game::MergeSlime *a = nullptr, *b = nullptr;
  if (PickAutoPair(a, b)) StartPair(a, b);
}

void MergeControl::UpdateAutoMerge() {
  // Drops pairs in which a slime is gone or has lost its flag, and clears the survivor's flag so
  // that it does not stay tied to a missing partner. Going backwards keeps the unvisited positions
  // valid while both lists shrink at the same index.
  for (size_t i = fromSlimeList.size(); i-- > 0;) {
    game::MergeSlime* a = fromSlimeList[i].Get();
    game::MergeSlime* b = i < toSlimeList.size() ? toSlimeList[i].Get() : nullptr;
    if (a && b && a->IsAutoMerge && b->IsAutoMerge) continue;
    if (a) a->IsAutoMerge = false;
    if (b) b->IsAutoMerge = false;
    fromSlimeList.erase(fromSlimeList.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < toSlimeList.size()) toSlimeList.erase(toSlimeList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (fromSlimeList.size() <= 2) TryStartPair();
  game::MergeSlime* a = fromSlime.Get();
  game::MergeSlime* b = toSlime.Get();
  // The pair of StartPair has three outcomes: one slime missing frees the other, both flagged
  // means it is still under way and nothing more is done this frame, and a single lost flag frees
  // both. The first and last go on to look for a new pair.
  if (!a || !b) {
    if (a) a->IsAutoMerge = false;
    if (b) b->IsAutoMerge = false;
  } else if (a->IsAutoMerge && b->IsAutoMerge) {
    return;
  } else {
    a->IsAutoMerge = b->IsAutoMerge = false;
  }
  TryStartPair();
}

void MergeControl::AutoMergeSlimes() {
  // A new pair is allowed while the lists hold two or fewer, so up to three can be recorded. Both
  // lists grow together, as UpdateAutoMerge matches them by index.
  if (fromSlimeList.size() > 2 || toSlimeList.size() > 2) return;
  if (!QuindleUtils::CanClick("AutoMergeSlime", 0.5f)) return;
  game::MergeSlime *a = nullptr, *b = nullptr;
  if (!PickAutoPair(a, b)) return;
  StartPair(a, b);
  fromSlimeList.emplace_back(a);
  toSlimeList.emplace_back(b);
}

// --- the shop, the display slime, the skin ---------------------------------------------------

void MergeControl::RefreshBuy() {
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  if (engine::Text* t = buySlimeDiamondText.Get()) t->SetText(std::to_string(so.GetSlimePrice(currentBuySlimeLevel)));
  if (engine::Text* t = buyLevelText.Get()) t->SetText("Lv." + std::to_string(currentBuySlimeLevel));
  if (engine::Image* i = buySlimeIcon.Get()) i->sprite = std::string(kShopIconPrefix) + std::to_string(currentBuySlimeLevel);
  // The arrows show only where a step exists: with a top level of 3, level 3 shows down, level 2
  // shows both and level 1 shows up.
  if (engine::Button* b = buyLevelDownBtn.Get()) b->object().SetActive(topBuySlimeLevel >= 2 && currentBuySlimeLevel != 1);
  if (engine::Button* b = buyLevelUpBtn.Get()) b->object().SetActive(currentBuySlimeLevel < topBuySlimeLevel);
}

void MergeControl::BuyLevelUp() {
  if (!QuindleUtils::CanClick("Up", 0.1f)) return;
  // Held at the top level, since a click can still arrive before the arrow is hidden.
  currentBuySlimeLevel = std::min(currentBuySlimeLevel + 1, topBuySlimeLevel);
  RefreshBuy();
}

void MergeControl::BuyLevelDown() {
  if (!QuindleUtils::CanClick("Down", 0.1f)) return;
  currentBuySlimeLevel = std::max(currentBuySlimeLevel - 1, 1);
  RefreshBuy();
}

void MergeControl::BuyNewSlime() {
  if (topBuySlimeLevel <= 0 || !QuindleUtils::CanClick("AddSlime", 0.1f)) return;
  GameData& data = GameData::Instance();
  const int price = MergeResCreateSO::Instance().GetSlimePrice(currentBuySlimeLevel);
  if (price <= 0) return;  // a broken row, already reported
  // Checked before paying, so a refused purchase changes nothing. The tip has its own limit of one
  // per second, and its key is shown as text when the table has no such row.
  if (data.GetResourceByType(ResType::Diamond) < price) {
    if (QuindleUtils::CanClick("Tip:diamonds", 1)) {
      const StringTemplate* row = StringTemplate::Tem(std::string_view("Tip:diamonds"));
      TipSink::ShowFlyTip(row ? row->text : std::string("Tip:diamonds"));
    }
    return;
  }
  {
    // The diamonds and the new slime commit together.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    data.UseResourceByType(ResType::Diamond, price);
    AddNewSlime(currentBuySlimeLevel);
  }
  if (engine::ParticleSystem* fx = BuyNewSlimeEffect.Get()) fx->Play();
  // On the farm MergeBuildingLevel may have replaced this with the "house" animator of the model
  // on show.
  if (engine::Animator* a = BuyNewSlimeAnimator.Get()) a->SetTrigger("Buy");
  if (engine::Animator* a = buySlimeBtnAnimator.Get()) a->SetTrigger("Buy");
  Sound2D::PlayEffect("Audio/buy/buy_gooler");
}

void MergeControl::OpenSkin() {
  if (SkinPanel* p = skinPanel.Get()) p->Open();
  if (engine::SceneObject* n = skinNewGo.Get()) n->SetActive(false);
}

void MergeControl::OnTopLevelChange() {
  // The level is read when the half second is over, not when the event arrives, so a second rise
  // in that time is shown at its latest value.
  engine::Tween::DelayedCall(0.5f, [self = engine::Ref<MergeControl>(this)] {
    MergeControl* c = self.Get();
    if (!c) return;
    if (NewSkinPanel* p = c->newSkinPanel.Get()) p->ShowByLevel(GameData::Instance().GetMergeTopLevel());
  }).SetTarget(&object());
}

void MergeControl::RefreshShowSlime() {
  // The old display slime goes first and the reference is emptied, so a missing stand or prefab
  // leaves no slime on show instead of an outdated one.
  if (engine::SceneObject* old = showSlime.Get()) world().Destroy(old);
  showSlime.Reset();
  engine::Transform* stand = showSlimeStandPoint.Get();
  GameData& data = GameData::Instance();
  int level = data.GetSlimeSkinNo();
  // The skins past the farm's levels have no farm slime: the top level's stands in.
  if (level < 1 || level > MergeResCreateSO::Instance().MaxSlimeLevel) level = data.GetMergeTopLevel();
  if (stand) {
    engine::SceneObject* go = QuindleUtils::InstantiatePrefab(std::string(kSlimePrefix) + std::to_string(level), stand->position(),
                                                             stand->rotation(), stand);
    if (go) {
      showSlime = go;
      // It is never added to mergeSlimeLists, so it cannot be merged, sold or saved.
      if (auto* s = go->GetComponent<game::MergeSlime>()) s->StandOnly();
    }
  }
  if (engine::Text* name = slimeNameTMP.Get()) {
    const SlimeLevelTemplate* row = SlimeLevelTemplate::Tem(std::to_string(level));
    name->SetText(row && row->slimeName ? row->slimeName->text : std::string());
  }
  if (engine::SceneObject* root = skillPoint.Get()) {
    // Skills are rebuilt from nothing on each skin change; without the clearing they would pile
    // up. The configuration is loaded before the levels are read, and a skill at level 0 is left
    // out.
    QuindleUtils::DestoryAllChildren(root);
    if (SkillControl* skills = SkillControl::Instance()) {
      skills->LoadSkillConfig();
      for (SkillType type : {SkillType::Shield, SkillType::Wing})
        if (const int l = skills->GetSkillLevel(type); l > 0) SkillBase::CreateSkill(type, l, root);
    }
  }
}

// --- seams and leaving -----------------------------------------------------------------------

int MergeControl::GetSlimePrice(int slimeLevel) const { return MergeResCreateSO::Instance().GetSlimePrice(slimeLevel); }

void MergeControl::ThrowResMerge(ResType type, const engine::Vec3& position, int n, bool isSmall) {
  const LootObject loot = LootOf(type);
  if (loot == LootObject::None || n <= 0) return;
  if (LootControl* control = LootControl::Instance()) control->ThrowResMerge(loot, position, n, isSmall);
}

void MergeControl::OnDestroy() {
  SeamSlot<IMergeResCreate>::Unregister(this);
  SeamSlot<ILootThrow>::Unregister(this);
  EventManager::StopListening(EventNames::EVENT_MERGE_TOPLEVEL_CHANGE, Callback<>(this, &MergeControl::OnTopLevelChange));
  EventManager::StopListening(EventNames::EVENT_SLIME_SKIN_CHANGE, Callback<>(this, &MergeControl::RefreshShowSlime));
  // Leaving before the offline droppings ran keeps the old stamp: the time away is not lost.
  if (offlineDone) DateUtils::SaveTimeNow(kLastMakeShitTime);
  // The stamp above is written even when the game is closing; only the report of the visit is
  // skipped then.
  if (world().isQuitting()) return;
  GameData::SendAnalyticsEvent("MergeTime", {{"mergeTime", static_cast<int>(playTime)},
                                             {"mergeCount", mergeCount},
                                             {"collectCount", collectCount},
                                             {"toplevel", GameData::Instance().GetMergeTopLevel()}});
}

}  // namespace game
