/*
 * Keeps two views of the companions in step: m_followItems lists them in joining order, and
 * slotWeaponLevelDict points at one only while it carries a weapon, both by slot number. Awake
 * sets up empty slots, the delayed part of Start loads companions and saved weapons, and later
 * pickups, cards and merges look up a slot here and then act on its companion. Levels are read
 * from the companion itself, not stored in the dictionary. Code that fills or empties a slot must
 * change the entry and currentSlotNumber together, because CheckEmptySlot looks at the count
 * alone.
 */
#include "game/combat/companions/SonSlimeContainer.h"

#include "game/base/HostageBase.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/skills/SkillControl.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/SeamSlot.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

static const bool kSonSlimeContainerReg = engine::RegisterComponent<SonSlimeContainer>("SonSlimeContainer");

void SonSlimeContainer::Fields(engine::FieldList<SonSlimeContainer>& f) {
  f.Field("FollowGroup", &SonSlimeContainer::FollowGroup).Field("GoolerSlotControl", &SonSlimeContainer::GoolerSlotControl);
}

namespace {
int MaxLevel() { return GameConfig::Instance().weaponSlimeMaxLevel; }

engine::Transform* Controlled() {
  PlayerContainer* pc = PlayerContainer::Instance();
  return pc ? pc->ControlledPlayerTrans() : nullptr;
}

engine::Transform* Hero() {
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
  return hero ? &hero->transform() : nullptr;
}
}  // namespace

SonSlimeContainer* SonSlimeContainer::Instance() {
  // The cast gives null when the seam is empty or holds another implementation; the scene is then
  // searched. A container found that way is registered, so the next call takes the short path.
  if (auto* live = dynamic_cast<SonSlimeContainer*>(SeamSlot<ISonSlimeContainer>::Get())) return live;
  engine::World* world = engine::World::Current();
  if (!world || world->isQuitting()) return nullptr;
  SonSlimeContainer* found = world->FindObjectOfType<SonSlimeContainer>();
  if (found) SeamSlot<ISonSlimeContainer>::Register(found);
  return found;
}

void SonSlimeContainer::Awake() {
  SeamSlot<ISonSlimeContainer>::Register(this);
  SkillControl* skills = SkillControl::Instance();
  // Without a SkillControl there are zero slots, so HaveSlot and CheckEmptySlot both answer false.
  MaxSlotNumber = skills ? skills->GetSlotNumber() : 0;
  currentSlotNumber = 0;
  m_followItems.clear();
  slotWeaponLevelDict.clear();
  // Null entries are added up front because FirstEmptySlot can find only keys that are in the map.
  // Three slots give the keys 0, 1 and 2.
  for (int slot = 0; slot < MaxSlotNumber; ++slot) slotWeaponLevelDict.emplace(slot, nullptr);
  CurrentKillNumberBeforeDrop = GameConfig::Instance().FirstSmallWeaponCount;
  // What the loot table asks of the slots, answered by whichever container is live.
  GameDataLinks::haveSlot = [] {
    SonSlimeContainer* c = Instance();
    return c && c->HaveSlot();
  };
  GameDataLinks::checkEmptySlot = [] {
    SonSlimeContainer* c = Instance();
    return c && c->CheckEmptySlot();
  };
  GameDataLinks::smallWeaponTypes = [] {
    SonSlimeContainer* c = Instance();
    return c ? c->GetSmallWeaponTypes() : std::vector<LootObject>{};
  };
}

void SonSlimeContainer::Start() {
  QuindleUtils::DelayAction(
      [this] {
        const std::string& scene = world().scenes().activeSceneName();
        const bool mainStage = scene.find("MainStage") != std::string::npos;
        if (scene.find("Mainbase") != std::string::npos) {
          LoadSonSlimes();
        } else if (!mainStage) {
          // Companions come first: LoadDefaultSlimeWeapons looks each one up in m_followItems and
          // skips a slot that has none.
          LoadSonSlimes();
          LoadDefaultSlimeWeapons();
        }
        // The main stage places its companions when the rocket has landed.
        if (mainStage) return;
        PlayerFollowGroup* group = FollowGroup.Get();
        engine::Transform* hero = Hero();
        if (group && hero) {
          group->SetPos(hero->position());
          group->UpdatePosition();
        }
      },
      0.1f, &object());
}

void SonSlimeContainer::FixedUpdate() {
  PlayerFollowGroup* group = FollowGroup.Get();
  engine::Transform* body = Controlled();
  if (group && body) group->SetPos(body->position());
}

void SonSlimeContainer::AddWeaponSlime(HostageBase* slime) {
  // The position in this list is the slot number, so removing or reordering entries would shift
  // the slots. A hostage that is not a SonSlime still takes an index, but it does not join the
  // group and CompanionOf gives null for it.
  m_followItems.emplace_back(slime);
  if (PlayerFollowGroup* group = FollowGroup.Get())
    if (auto* son = dynamic_cast<SonSlime*>(slime)) group->AddWeaponSlime(son);
}

SonSlime* SonSlimeContainer::CompanionOf(int slot) const {
  SonSlime* s = nullptr;
  if (slot >= 0 && slot < static_cast<int>(m_followItems.size()))
    s = dynamic_cast<SonSlime*>(m_followItems[static_cast<size_t>(slot)].Get());
  if (!s) engine::Log::Error("没有空武器槽了");
  return s;
}

bool SonSlimeContainer::CanLootSmallWeapon(LootObject kind) const {
  if (CheckEmptySlot()) return true;
  for (const auto& [slot, ref] : slotWeaponLevelDict)
    if (const SonSlime* s = ref.Get(); s && s->LootObject == kind && s->GetWeaponLevel() <= 4) return true;
  return false;
}

std::vector<LootObject> SonSlimeContainer::GetSmallWeaponTypes() const {
  std::vector<LootObject> kinds;
  for (const auto& [slot, ref] : slotWeaponLevelDict) {
    const SonSlime* s = ref.Get();
    if (!s || s->GetWeaponLevel() == 5) continue;
    if (std::find(kinds.begin(), kinds.end(), s->LootObject) == kinds.end()) kinds.push_back(s->LootObject);
  }
  return kinds;
}

int SonSlimeContainer::LowestSlotOf(LootObject kind) const {
  int best = -1, bestLevel = 0;
  for (const auto& [slot, ref] : slotWeaponLevelDict) {
    const SonSlime* s = ref.Get();
    if (!s || s->LootObject != kind) continue;
    // The strict comparison keeps the earlier slot on a tie: levels 3, 1 and 1 in slots 0, 1 and 2
    // give slot 1.
    if (best < 0 || s->GetWeaponLevel() < bestLevel) {
      best = slot;
      bestLevel = s->GetWeaponLevel();
    }
  }
  return best;
}

int SonSlimeContainer::FirstEmptySlot() const {
  for (const auto& [slot, ref] : slotWeaponLevelDict)
    if (!ref) return slot;
  // A full container also gives 0, which looks like a free slot 0, so CheckEmptySlot has to be
  // asked first, as both callers of EquipEmptySlot do.
  return 0;
}

void SonSlimeContainer::EquipEmptySlot(LootObject kind) {
  const int slot = FirstEmptySlot();
  SonSlime* s = CompanionOf(slot);
  // Leaving here keeps the dictionary, the bar and the count as they were, so a missing companion
  // does not use up the slot.
  if (!s) return;
  engine::Transform* body = Controlled();
  s->GetSmallWeapon(kind, body ? body->position() : s->transform().position(), 1);
  slotWeaponLevelDict[slot] = s;
  // The member GoolerSlotControl hides the type of the same name inside the class, hence the
  // game:: prefix.
  if (game::GoolerSlotControl* bar = Bar()) bar->AddWeapon(slot, kind, 1);
  ++currentSlotNumber;
}

void SonSlimeContainer::LevelUpSlot(int slot) {
  SonSlime* s = slotWeaponLevelDict[slot].Get();
  if (!s) return;
  const int level = s->GetWeaponLevel();
  if (level >= MaxLevel()) return;  // the top level stays as it is
  if (game::GoolerSlotControl* bar = Bar()) bar->LevelUp(slot, level + 1);
  s->LevelUpSmallWeapon();
}

void SonSlimeContainer::AddWeaponFollower(LootObject kind, int /*level: a picked weapon starts at 1*/) {
  // Free slots win over upgrades: with a level 2 weapon of this kind and a free slot, the pickup
  // becomes a second weapon at level 1, which CheckAutoMergeWeapon can join later. With the slots
  // full and no weapon of the kind, nothing changes.
  if (CheckEmptySlot()) {
    EquipEmptySlot(kind);
    return;
  }
  if (const int slot = LowestSlotOf(kind); slot >= 0) LevelUpSlot(slot);
}

void SonSlimeContainer::AddWeaponOrLevelUp(LootObject kind, int /*level: a new weapon starts at 1*/) {
  // The reverse order of AddWeaponFollower: in the same situation the level 2 weapon rises to 3
  // and the free slot stays free.
  if (const int slot = LowestSlotOf(kind); slot >= 0) {
    LevelUpSlot(slot);
    return;
  }
  if (CheckEmptySlot()) EquipEmptySlot(kind);
}

void SonSlimeContainer::CheckAutoMergeWeapon() {
  const int top = MaxLevel();
  for (const auto& [a, refA] : slotWeaponLevelDict) {
    SonSlime* sa = refA.Get();
    if (!sa || sa->GetWeaponLevel() >= top) continue;
    for (const auto& [b, refB] : slotWeaponLevelDict) {
      SonSlime* sb = refB.Get();
      if (b == a || !sb || sb->LootObject != sa->LootObject || sb->GetWeaponLevel() >= top) continue;
      // The levels add up instead of rising by one: 1 and 1 give 2, 2 and 2 give 4, and with a top
      // of 5, 3 and 4 give 5.
      const int toLevel = std::min(sa->GetWeaponLevel() + sb->GetWeaponLevel(), top);
      // Slot b's weapon goes with the merge, so the slot is emptied without a second destroy.
      sa->LevelUpByMerge(toLevel, sb->_smallWeaponBase.Get(), sb);
      if (game::GoolerSlotControl* bar = Bar()) bar->LevelUp(a, toLevel);
      // This also lowers currentSlotNumber, so a full container has room again after a merge. The
      // entry is reset, not erased, which keeps the map loops valid, and the return limits a call
      // to one merge.
      RemoveWeaponFollower(b, true);
      return;
    }
  }
}

void SonSlimeContainer::AddWeaponToSlot(int slot, LootObject kind, int weaponLevel) {
  if (slot < 0 || slot >= MaxSlotNumber) {
    engine::Log::Error("SonSlimeContainer: there is no slot {} ({} slots)", slot, MaxSlotNumber);
    return;
  }
  SonSlime* s = CompanionOf(slot);
  if (!s) return;
  // Out-of-range levels are pulled in, not refused: 0 becomes 1. std::clamp needs its upper bound
  // at or above the lower one, so the configured top level must be at least 1.
  const int level = std::clamp(weaponLevel, 1, MaxLevel());
  engine::Ref<SonSlime>& entry = slotWeaponLevelDict[slot];
  if (!entry) {
    ++currentSlotNumber;
    s->GetDefaultSmallWeapon(kind, level);
    if (game::GoolerSlotControl* bar = Bar()) bar->AddWeapon(slot, kind, level);
    entry = s;
    return;
  }
  // Replacing a weapon leaves the entry and the count alone, since the same companion already
  // fills the slot.
  s->DropSmallWeapon(false);
  if (game::GoolerSlotControl* bar = Bar()) bar->AddWeapon(slot, kind, level);
  s->GetDefaultSmallWeapon(kind, level);
}

void SonSlimeContainer::RemoveWeaponFollower(int slot, bool quickHide) {
  auto it = slotWeaponLevelDict.find(slot);
  SonSlime* s = it == slotWeaponLevelDict.end() ? nullptr : it->second.Get();
  if (!s) {
    engine::Log::Warn("SonSlimeContainer: slot {} holds no weapon to remove", slot);
    return;
  }
  s->DropSmallWeapon(quickHide);
  // Only the link goes; the companion stays in m_followItems, so a later weapon can arm it again.
  it->second.Reset();
  currentSlotNumber = std::max(0, currentSlotNumber - 1);
}

void SonSlimeContainer::LoadSonSlimes() {
  SkillControl* skills = SkillControl::Instance();
  const int count = skills ? skills->GetSlotNumber() : 0;
  engine::Transform* hero = Hero();
  const engine::Vec3 at = hero ? hero->position() : transform().position();
  for (int i = 0; i < count; ++i) HostageBase::LoadFollowHostage(HostageType::son, at);
}

// Expects empty slots: each weapon placed adds one to currentSlotNumber without a look at the
// entry.
void SonSlimeContainer::LoadDefaultSlimeWeapons() {
  SkillControl* skills = SkillControl::Instance();
  // The dictionary has the keys counted in Awake, so a higher slot number reported since then must
  // not add new ones.
  const int count = std::min(skills ? skills->GetSlotNumber() : 0, MaxSlotNumber);
  for (int n = 0; n < count; ++n) {
    const int saved = GameData::Instance().GetSonSlimeSlotLevel(n);
    if (saved <= 0) continue;
    const LootObject kind = SmallWeaponSO::Instance().GetRandomLootBySlotLevel(saved);
    if (kind == LootObject::None) continue;
    SonSlime* s = CompanionOf(n);
    if (!s) continue;
    // The kind was drawn with the uncapped saved level; the cap applies to the weapon alone. A
    // saved 7 with a top of 5 draws for 7 and equips at 5.
    const int level = std::min(saved, MaxLevel());
    ++currentSlotNumber;
    s->GetDefaultSmallWeapon(kind, level);
    if (game::GoolerSlotControl* bar = Bar()) bar->AddWeapon(n, kind, level);
    slotWeaponLevelDict[n] = s;
  }
}

}  // namespace game
