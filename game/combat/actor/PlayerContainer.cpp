/*
 * Keeps a breadcrumb trail behind the leading body, walks the followers along it, and carries
 * slime levels between scenes in a comma-separated prefs string. Awake registers the container
 * with its world and sizes the trail; Start then lays the trail on the hero and spawns the carried
 * slimes, using the origin if MasterPlayer is not set by then. Update and FixedUpdate both advance
 * the same trail. SendFollowerToMerge takes the normal followers out of the chain, adds their
 * levels to the pocket and empties the stored string.
 */
#include "game/combat/actor/PlayerContainer.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/HostageBase.h"
#include "game/base/HostageSlime.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/skills/ISkillControl.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/ui/hud/stage/ICollectSlimeUI.h"

#include <algorithm>
#include <charconv>

namespace game {

static const bool kPlayerContainerReg = engine::RegisterComponent<PlayerContainer>("PlayerContainer");

namespace {
struct Cached {
  engine::Ref<PlayerContainer> live;
};
}  // namespace

void PlayerContainer::Fields(engine::FieldList<PlayerContainer>& f) {
  f.Field("virtualCamera", &PlayerContainer::virtualCamera)
      .Field("separeteTime", &PlayerContainer::separeteTime)
      .Field("maxFollowerCount", &PlayerContainer::maxFollowerCount);
}

// Answers from the per-world cache while that reference is live, otherwise searches the scene and
// caches the result. Callers must handle null: there may be no Cached entry for the current world,
// or no container in the scene, in which case the next call searches again.
PlayerContainer* PlayerContainer::Instance() {
  Cached* c = WorldStatics::Current<Cached>();
  if (!c) return nullptr;
  if (PlayerContainer* live = c->live.Get()) return live;
  PlayerContainer* found = engine::World::Current()->FindObjectOfType<PlayerContainer>();
  c->live = found;
  return found;
}

void PlayerContainer::Awake() {
  WorldStatics::For<Cached>(world()).live = this;
  IsPlayerDebug = false;
  IsAttackDisable = false;
  m_savedHostageSlime.clear();
  m_followItems.clear();
  // One point per step for a full chain, plus the newest one: 10 * 30 + 1 = 301, so the 30th
  // follower's index 300 still exists. The max keeps at least one point when the fields multiply
  // to zero or less.
  const int points = separeteTime * maxFollowerCount + 1;
  m_followPos.assign(static_cast<size_t>(std::max(points, 1)), engine::Vec3(0));
  prevPos = engine::Vec3(0);
  ISkillControl::Instance().LoadSkill();
}

void PlayerContainer::OnDestroy() {
  Cached& c = WorldStatics::For<Cached>(world());
  // Clears the cache only if it still points here, so destroying an old container does not
  // unregister another that has taken its place.
  if (c.live.Get() == this) c.live.Reset();
}

void PlayerContainer::Start() {
  ResetFollowerPos();
  LoadFollower();
}

engine::Transform* PlayerContainer::ControlledPlayerTrans() const { return _controlledPlayerTrans.Get(); }

// The reference is stored in every game type, but the virtual camera is retargeted only in
// CrazyStage.
void PlayerContainer::SetControlledPlayerTrans(engine::Transform* t) {
  _controlledPlayerTrans = t;
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage)
    if (engine::VirtualCamera* cam = virtualCamera.Get()) {
      cam->follow = t;
      cam->lookAt = t;
    }
}

// True only while a taken-over body is set; steering the hero itself does not count.
bool PlayerContainer::IsControlled() const { return static_cast<bool>(SlavePlayer); }

void PlayerContainer::ResetFollowerPos() {
  const engine::Vec3 p = MasterPlayer ? MasterPlayer->transform().position() : engine::Vec3(0);
  std::fill(m_followPos.begin(), m_followPos.end(), p);
}

void PlayerContainer::LoadFollower() {
  const std::string text = engine::Prefs::GetString(kHostageLevelKey, "");
  const engine::Vec3 pos = MasterPlayer ? MasterPlayer->transform().position() : engine::Vec3(0);
  size_t start = 0;
  // The <= lets the loop run once more at the very end, where the piece is empty and skipped.
  // "3,5," gives "3", "5" and an empty piece; an empty string gives one empty piece and spawns
  // nothing.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string_view piece(text.data() + start, comma - start);
    start = comma + 1;
    if (piece.empty()) continue;
    int level = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), level);
    // Only SaveFollower writes the key; anything else is skipped rather than spawned.
    if (ec != std::errc() || end != piece.data() + piece.size()) {
      engine::Log::Error("{}: \"{}\" is not a slime level", kHostageLevelKey, piece);
      continue;
    }
    HostageBase* hostage = HostageBase::LoadFollowHostage(HostageType::normal, pos);
    if (auto* slime = dynamic_cast<HostageSlime*>(hostage)) slime->SetSlimeLevel(level);
    // Carried slimes stay carried: a won stage writes them again with this scene's rescues.
    m_savedHostageSlime.push_back(level);
    // Counts the levels that came from the stored string, so AddSavedHostageSlime can leave them
    // out of the number it shows.
    ++loadedCount_;
  }
}

void PlayerContainer::AddFollower(HostageBase* hostage) {
  if (hostage) m_followItems.emplace_back(hostage);
}

// Erasing closes the gap: each later follower moves up one index and so heads for a trail point
// one step nearer the leader. An unknown hostage changes nothing.
void PlayerContainer::RemoveFollower(HostageBase* hostage) {
  auto it = std::find_if(m_followItems.begin(), m_followItems.end(),
                         [hostage](const engine::Ref<HostageBase>& r) { return r.Get() == hostage; });
  if (it != m_followItems.end()) m_followItems.erase(it);
}

int PlayerContainer::GetFollowerNumber() const { return static_cast<int>(m_followItems.size()); }

void PlayerContainer::AddSavedHostageSlime(int level) {
  m_savedHostageSlime.push_back(level);
  // The HUD counts this scene's rescues only: with 2 slimes loaded and a third just added, it
  // shows 3 - 2 = 1.
  ICollectSlimeUI::Instance().SetCurrentSlimeNumber(static_cast<int>(m_savedHostageSlime.size()) - loadedCount_);
}

// Writes each level followed by a comma, so {3, 5} becomes "3,5,", the form LoadFollower splits.
// An empty list stores an empty string.
void PlayerContainer::SaveFollower() {
  std::string text;
  for (int level : m_savedHostageSlime) {
    text += std::to_string(level);
    text += ',';
  }
  engine::Prefs::SetString(kHostageLevelKey, text);
}

// Empties the stored string only; the levels in m_savedHostageSlime stay in memory.
void PlayerContainer::ClearFollower() { engine::Prefs::SetString(kHostageLevelKey, ""); }

// Expects a non-null follower. A follower that is not a HostageSlime enters the pocket as level 1.
// It changes the pocket list in memory only, so the caller must call SaveData afterwards.
void PlayerContainer::SendHome(HostageBase* follower, const std::vector<engine::Vec3>& path, float delay, bool autoMove) {
  auto* slime = dynamic_cast<HostageSlime*>(follower);
  const int level = slime ? slime->SlimeLevel : 1;
  // Taken out of the chain before the patrol starts, otherwise the next UpdateFollower would send
  // it back to its trail point with MoveTo.
  RemoveFollower(follower);
  if (autoMove)
    if (engine::Animator* a = follower->animator.Get()) a->SetTrigger("AutoMove");
  follower->MoveWithPatrol(path, delay);
  GameData::Instance().GetMergeInPocketData().slimeLevelList.push_back(level);
}

void PlayerContainer::SendFollowerToMerge(const std::vector<engine::Vec3>& path) {
  if (m_followItems.empty()) return;
  // Collected into a separate list first, because SendHome erases from m_followItems and would
  // invalidate a loop running over it.
  std::vector<HostageBase*> slimes;
  for (auto& r : m_followItems)
    if (HostageBase* h = r.Get(); h && h->hostageType == HostageType::normal) slimes.push_back(h);
  if (slimes.empty()) return;
  // The pocket and the followers change in one commit: a crash never keeps a slime twice.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  for (HostageBase* h : slimes) SendHome(h, path, 0, false);
  GameData::Instance().GetMergeInPocketData().SaveData();
  ClearFollower();
}

void PlayerContainer::SendFollowerToMerge(const std::vector<std::vector<engine::Vec3>>& pathList) {
  std::vector<HostageBase*> slimes;
  for (auto& r : m_followItems)
    if (HostageBase* h = r.Get(); h && h->hostageType == HostageType::normal) slimes.push_back(h);
  // Must be declared before the writes and outlive them, so that the pocket save and the cleared
  // string stay in one group.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  for (HostageBase* h : slimes) {
    // Path and delay are drawn anew for each slime, so the group spreads out; a random value of
    // 0.5 gives 1 + 2 * 0.5 = 2 seconds.
    const std::vector<engine::Vec3> path = QuindleUtils::RandomList(pathList);
    const float delay = 1 + 2 * world().random().Value();
    SendHome(h, path, delay, true);
  }
  GameData::Instance().GetMergeInPocketData().SaveData();
  ClearFollower();
}

engine::Vec3 PlayerContainer::GetSkillFollowPos() const {
  if (m_followPos.empty()) return engine::Vec3(0);
  // With the default separeteTime of 10 this is index 10, the same point the first follower walks
  // to. The index is clamped to the last point when the trail is shorter.
  return m_followPos[std::min(static_cast<size_t>(std::max(separeteTime, 0)), m_followPos.size() - 1)];
}

// A taken-over body leads the chain before the hero does; null when neither is live.
PlayerBase* PlayerContainer::Leader() const {
  if (PlayerBase* slave = SlavePlayer.Get()) return slave;
  return MasterPlayer.Get();
}

void PlayerContainer::UpdateFollower() {
  PlayerBase* leader = Leader();
  if (!leader) return;
  engine::Vec3 p = leader->transform().position();
  // The trail is kept at height 0, so a leader that only moves up or down adds no points.
  p.y = 0;
  const engine::Vec3 d = p - prevPos;
  // A squared distance, so moves under about 0.00001 units add no point. This keeps a standing
  // leader from filling the trail with copies of one spot, which would pull the followers in on
  // top of it.
  if (glm::dot(d, d) >= 1e-10f) {
    const size_t followers = m_followItems.size();
    // The trail grows only when the chain needs it. With a spacing of 10 and 30 followers, grow is
    // 310, so the 301 initial points increase to 311 and then stay at that length.
    const size_t grow = std::max(static_cast<size_t>(separeteTime) * (followers + 1), size_t{5});
    if (m_followPos.size() <= grow) {
      m_followPos.insert(m_followPos.begin(), p);
    } else {
      // The length stays: shift by one, dropping the oldest point.
      std::move_backward(m_followPos.begin(), m_followPos.end() - 1, m_followPos.end());
      m_followPos.front() = p;
    }
    prevPos = p;
  }
  const size_t step = static_cast<size_t>(std::max(separeteTime, 1));
  for (size_t i = 0; i < m_followItems.size(); ++i) {
    // Index 0 is the leader's own newest point, so the first follower takes index 10 and the
    // second 20 at the default spacing. Followers beyond the end of the trail get no move order
    // until it is long enough.
    const size_t index = (i + 1) * step;
    if (index >= m_followPos.size()) break;
    if (HostageBase* h = m_followItems[i].Get()) h->MoveTo(m_followPos[index]);
  }
}

void PlayerContainer::DeveloperKeys() {
  if (!developerKeys) return;
  auto& input = world().Service<engine::Input>();
  if (input.GetKeyDown(engine::Key::Num9)) {
    PlayerBase* steered = ControlledPlayerBase.Get();
    // With no steered body, or with the hero steered, the Master class levels up; otherwise the
    // class belonging to the steered body's role type does.
    const RoleClass roleClass = (!steered || steered->IsMaster) ? RoleClass::Master
                                                                : RoleClassSO::Instance().GetRoleClassByRoleType(steered->roleType);
    GameData& data = GameData::Instance();
    data.SetRoleLevel(roleClass, data.GetRoleLevel(roleClass) + 1);
  } else if (input.GetKeyDown(engine::Key::Num8)) {
    EventManager::TriggerEvent(EventNames::EVENT_RESTORE_HP_FULL);
  }
}

void PlayerContainer::Update() {
  DeveloperKeys();
  UpdateFollower();
}

void PlayerContainer::FixedUpdate() { UpdateFollower(); }

}  // namespace game
