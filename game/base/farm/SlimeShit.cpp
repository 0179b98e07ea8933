/*
 * Creates the farm's droppings and turns them into loot. The other factories pick a level and
 * amounts and end in Create, which places the model and calls Init to list it with the farm. That
 * listing is the right to be paid: Collect goes on only if the farm could remove the entry, then
 * throws the loot, plays the effects and destroys the object.
 */
#include "game/base/farm/SlimeShit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeSlime.h"
#include "game/data/config/ConfigAssetLoader.h"  // the resource type's text form for the fields
#include "game/data/config/MergeResCreateSO.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"

#include <string>

namespace game {

static const bool kSlimeShitReg = engine::RegisterComponent<SlimeShit>("SlimeShit");

void SlimeShit::Fields(engine::FieldList<SlimeShit>& f) {
  f.Field("Price", &SlimeShit::Price).Field("ResType", &SlimeShit::ResType).Field("Level", &SlimeShit::Level);
}

void SlimeShit::Awake() {
  mergeControl = MergeControl::Find();
  world().Service<engine::ColliderPointer>();
}

// The height of the given position is dropped, so every dropping starts at y = 0. A farm without a
// ShitRoot child becomes the parent itself.
SlimeShit* SlimeShit::Create(int level, GameConstant::ResType resType, int resNumber, const engine::Vec3& position) {
  engine::World* w = engine::World::Current();
  MergeControl* farm = MergeControl::Find();
  if (!w || !farm) return nullptr;
  engine::SceneObject* root = QuindleUtils::FindGameObject(&farm->object(), "ShitRoot");
  const engine::Quat yaw = engine::math::Euler(0, static_cast<float>(w->random().Range(0, 360)), 0);
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(std::string(kPrefix) + std::to_string(level),
                                                           engine::Vec3(position.x, 0, position.z), yaw,
                                                           root ? &root->transform() : &farm->transform());
  SlimeShit* shit = go ? go->GetComponent<SlimeShit>() : nullptr;
  if (!shit) return nullptr;
  shit->Init(resType, resNumber, level);
  return shit;
}

SlimeShit* SlimeShit::CreateShit(int level, const engine::Vec3& position) {
  const MergeResCreateSO::MergeResData* row = MergeResCreateSO::Instance().GetMergeResData(level);
  if (!row) return nullptr;
  // Model and level come from the row's slimeLevel, not from the argument, and baseCount becomes
  // the Price.
  return Create(row->slimeLevel, row->resType, row->baseCount, position);
}

// Only this path plays the sound; droppings made through the other factories appear silently.
SlimeShit* SlimeShit::CreateShitBySlime(MergeSlime* slime) {
  if (!slime) return nullptr;
  SlimeShit* shit = CreateShit(slime->mergeLevel, slime->transform().position());
  if (shit) shit->PlaySound();
  return shit;
}

SlimeShit* SlimeShit::CreateRandomShit(const std::vector<int>& levels, const engine::Vec3& position) {
  const int level = MergeResCreateSO::Instance().DrawRandomShitLevel(levels);
  // A drawn level of zero or less means that nothing is laid this time.
  return level > 0 ? CreateShit(level, position) : nullptr;
}

// Needs the farm that Awake looked up. Without it the values are kept but the dropping is not
// listed, and Collect then pays nothing.
void SlimeShit::Init(GameConstant::ResType resType, int resNumber, int level) {
  Price = resNumber;
  ResType = resType;
  Level = level;
  if (MergeControl* c = mergeControl.Get()) c->AddShitData(this);
}

void SlimeShit::PlaySound() {
  if (auto* s = GetComponent<engine::AudioSource>()) s->Play();
}

void SlimeShit::OnColliderPointerOver(const engine::ColliderPointerEvent&) { Collect(); }

// An attempt turned away by the guide or by the farm's list leaves collected_ false, so the
// dropping can be tried again. The write group opened below lasts until the method returns, which
// puts the list removal and the loot in one commit.
void SlimeShit::Collect() {
  if (collected_ || destroyed()) return;
  MergeControl* c = mergeControl.Get();
  // A lesson at its touch, drag or egg step keeps the droppings for later.
  MergeGuide* guide = c ? c->mergeGuide.Get() : nullptr;
  if (guide && guide->BlocksCollecting()) return;
  // Only a dropping the farm lists pays: a finger and the sweeper in one frame pay once.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  if (!c || !c->RemoveShitData(this)) return;
  collected_ = true;
  const engine::Vec3 at = transform().position();
  using R = GameConstant::ResType;
  // A dropping of another type throws no loot, yet still bursts, counts and disappears.
  if (ResType == R::Coin || ResType == R::Diamond || ResType == R::Card) c->ThrowResMerge(ResType, at, Price, true);
  QuindleUtils::InstantiatePrefab(kBoomEffect, at, engine::Quat(1, 0, 0, 0), nullptr);
  if (guide) guide->EndGuideCollect();
  // Just the sound passes through the CanClick gate; the count and the haptic below follow for
  // every dropping collected.
  if (QuindleUtils::CanClick("getmoneySound", 0.1f)) Sound2D::PlayEffect("Audio/getmoney");
  ++c->collectCount;
  Haptics::Haptic(HapticTypes::LightImpact);
  world().Destroy(&object());
}

}  // namespace game
