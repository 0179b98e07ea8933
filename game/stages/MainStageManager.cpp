/*
 * Turns the saved level into a built stage and tracks its battle parts until the win raises that
 * level. CreateStage looks up the row, instantiates its prefab, collects the parts and only then
 * places the hero, since the stand point comes from the first part found. Activation and clear
 * calls turn a part into its index among the battle parts, which is also its mark on the progress
 * bar. The level is cached in memory and written to the preferences at each change. Enemies and
 * offered bodies read the current row through the seams registered in Awake.
 */
#include "game/stages/MainStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/HostageSlime.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/ui/hud/stage/CollectSlimeUI.h"
#include "game/ui/hud/stage/StageProgress.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

namespace {

// Decides which parts get a progress mark and count in battlePartCount; parts of other types are
// kept in levelParts only.
bool IsBattle(PartType t) { return t == PartType::BattlePart || t == PartType::BossPart || t == PartType::BonusPart; }

// Moves a body at once: transform and rigid body get the same position, old speed is dropped, and
// the sync makes physics see the change before the caller goes on.
void PlaceBody(PlayerBase& body, const engine::Vec3& pos) {
  body.transform().SetPosition(pos);
  if (auto* rb = body.GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(pos);
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
}

}  // namespace

void MainStageManager::Awake() {
  SeamSlot<IStageManager>::Register(this);
  SeamSlot<IOfferedEnemyStage>::Register(this);
  StageGiveUp::Register(static_cast<IMainStageGiveUp*>(this));
  // Looks the manager up at each call instead of capturing this, so the link answers 1 when there
  // is no instance.
  GameDataLinks::mainStageLevel = [] {
    MainStageManager* m = MainStageManager::Instance();
    return m ? m->GetCurrentStageLevel() : 1;
  };
}

void MainStageManager::OnDestroy() {
  SeamSlot<IStageManager>::Unregister(this);
  SeamSlot<IOfferedEnemyStage>::Unregister(this);
  GameDataLinks::mainStageLevel = nullptr;
  Singleton<MainStageManager>::OnDestroy();
}

int MainStageManager::GetCurrentStageLevel() const {
  // A negative cache means the preference has not been read. The stored number is clamped, so 0
  // gives 1 and 421 gives 420.
  if (currentStageLevel < 0) {
    // A damaged value below 1 would build no stage: it reads as the first.
    const int stored = engine::Prefs::GetInt(kStageLevelKey, 1);
    const_cast<MainStageManager*>(this)->currentStageLevel = std::clamp(stored, 1, maxMainLevel);
  }
  // currentStageLevel is a public field, so a value written to it directly is clamped here too.
  return std::clamp(currentStageLevel, 1, maxMainLevel);
}

// The cache takes the clamped level while the preference takes the number as given: 500 is stored
// as 500, plays as 420 now and reads back as 420 later.
void MainStageManager::SetStageLevel(int level) {
  currentStageLevel = std::clamp(level, 1, maxMainLevel);
  engine::Prefs::SetInt(kStageLevelKey, level);
}

void MainStageManager::AddStageLevel() {
  // A win at 420 still writes 421, which reads back as 420.
  const int next = GetCurrentStageLevel() + 1;
  engine::Prefs::SetInt(kStageLevelKey, next);
  // From 419 both the store and the cache become 420; from 420 the cache stays at 420, so the last
  // stage repeats.
  currentStageLevel = std::min(next, maxMainLevel);
}

std::string MainStageManager::GetCurrentStageShowName() const {
  const StringTemplate* row = StringTemplate::Tem("@stageName");
  if (!row) return fmt::format("Stage {}", GetCurrentStageLevel());
  // The row's text is used as a format pattern at run time with the level as its one argument. It
  // must be a valid fmt pattern, as fmt throws on a malformed one.
  return fmt::format(fmt::runtime(row->text), GetCurrentStageLevel());
}

std::string MainStageManager::GetChapterName() const {
  const StageTemplate* row = StageTemplate::Tem(GetCurrentStageLevel());
  return row && row->chapterName ? row->chapterName->text : std::string();
}

std::string MainStageManager::GetChapterImagePath() const {
  const StageTemplate* row = StageTemplate::Tem(GetCurrentStageLevel());
  // The image path is built from the chapter name's key, not its display text, so a change of
  // wording does not change the file looked up.
  return row && row->chapterName ? std::string(kMapImagePrefix) + row->chapterName->key : std::string();
}

// Collects the rows that share the given stage's chapter, in table order and including the stage
// itself. An unknown stage number gives an empty list.
std::vector<const StageTemplate*> MainStageManager::GetChapterInfo(int currentStageNo) const {
  std::vector<const StageTemplate*> out;
  const StageTemplate* current = StageTemplate::Tem(currentStageNo);
  if (!current) return out;
  for (const StageTemplate& row : StageTemplate::Dic())
    if (row.chapter == current->chapter) out.push_back(&row);
  return out;
}

bool MainStageManager::GetCurrentStageDifficulty(EnemyDifficulty& out) const {
  if (!CurrentStageConfig) return false;
  out = EnemyDifficulty::From(*CurrentStageConfig);
  return true;
}

// Returns false and leaves out untouched until a stage row has been set.
bool MainStageManager::OfferedAdCharacter(std::string& out) const {
  if (!CurrentStageConfig) return false;
  out = CurrentStageConfig->adCharacter;
  return true;
}

bool MainStageManager::CreateStage(int stageNo, engine::SceneObject& rootGo) {
  GameData::Instance().CurrentGameType = GameType::MainStage;
  const StageTemplate* row = StageTemplate::Tem(stageNo);
  if (!row) {
    engine::Log::Error("Stage Config Error{}", stageNo);
    return false;
  }
  // Set only after the row was found, so an unknown stage number leaves the previous row and
  // number in place.
  CurrentStageConfig = row;
  CurrentStageNo = stageNo;
  // Another mode's manager may have answered the enemies since this one was created.
  SeamSlot<IStageManager>::Register(this);
  const std::string path = row->path + row->prefab;
  engine::World::InstantiateOptions options;
  options.parent = &rootGo.transform();
  engine::SceneObject* stage = world().Instantiate(path, options);
  if (!stage) {
    engine::Log::Error("Stage Config Error{}: no stage object at {}", stageNo, path);
    return false;
  }
  stage->SetName(path);
  // The stage stands only now, after its scene loaded: its floors join the navigation mesh.
  if (auto* surface = world().FindObjectOfType<engine::NavMeshSurface>()) surface->BuildNavMesh();
  // Must run before the first part is read below, because it replaces the previous stage's entries
  // in levelParts.
  InitStageInfo(*stage);
  // The manager outlives the scene, so the clock has to be zeroed for each new stage.
  stageTime = 0;
  GameData::SendAnalyticsEvent("MainStageStart", {{"stageNo", GetCurrentStageLevel()}});

  PlayerContainer* pc = PlayerContainer::Instance();
  LevelPart* first = levelParts.empty() ? nullptr : levelParts.front().Get();
  LogicWallControl* control = first ? first->logicWallControl.Get() : nullptr;
  engine::Transform* stand = control ? control->standPointTrans.Get() : nullptr;
  if (!stand) {
    engine::Log::Error("Stage Config Error{}: its first part has no stand point", stageNo);
    // A missing stand point is logged but the stage still counts as built: the hero stays where it
    // is and no rocket is spawned.
    return true;
  }
  const engine::Vec3 at = stand->position();
  if (pc) {
    if (PlayerBase* hero = pc->MasterPlayer.Get()) PlaceBody(*hero, at);
    pc->ResetFollowerPos();
    engine::World::InstantiateOptions rocket;
    rocket.parent = &pc->transform();
    // position holds a pointer to the local at, which stays alive until Instantiate has returned.
    rocket.position = &at;
    world().Instantiate(kRocketFall, rocket);
  }
  return true;
}

// Rebuilds the part lists from the stage's children. With a BattlePart, a part of another type and
// a BossPart, levelParts gets three entries, battleLevelParts two, and the BossPart has battle
// index 1.
void MainStageManager::InitStageInfo(engine::SceneObject& stage) {
  levelParts.clear();
  battleLevelParts.clear();
  battlePartCount = 0;
  currentBattlePartIndex = 0;
  std::vector<ILevelPart*> marks;
  for (LevelPart* part : stage.GetComponentsInChildren<LevelPart>(false)) {
    levelParts.emplace_back(part);
    if (IsBattle(part->mPartType)) {
      battleLevelParts.emplace_back(part);
      marks.push_back(part);
      ++battlePartCount;
    }
  }
  // marks is filled in step with battleLevelParts, so an index from BattleIndexOf names the same
  // part on the progress bar.
  if (StageProgress* progress = StageProgress::Instance()) progress->InitByStage(marks);
  const int slimes = static_cast<int>(stage.GetComponentsInChildren<HostageSlime>(false).size());
  if (CollectSlimeUI* ui = CollectSlimeUI::GetSlimeUI()) ui->SetTotalSlimeNumber(slimes);
}

// Gives the part's place among the battle parts, or -1 for a part that is not one of them; callers
// must check for that before using it as an index.
int MainStageManager::BattleIndexOf(const LevelPart* part) const {
  for (size_t i = 0; i < battleLevelParts.size(); ++i)
    if (battleLevelParts[i].Get() == part) return static_cast<int>(i);
  return -1;
}

void MainStageManager::ActiveLevelPart(LevelPart* levelPart) {
  const int index = BattleIndexOf(levelPart);
  if (index < 0) {
    // Only battle parts have a progress mark.
    engine::Log::Warn("ActiveLevelPart: the part is none of the stage's battle parts");
    return;
  }
  currentBattlePartIndex = index;
  if (StageProgress* progress = StageProgress::Instance()) progress->ActiveLevelPartByNo(index);
  // The event counts parts from 1, so the first battle part, index 0, is reported as 1.
  GameData::SendAnalyticsEvent("MainStageProgress", {{"stageNo", CurrentStageNo}, {"partNo", index + 1}});
}

void MainStageManager::LevelClear(LevelPart* levelPart) {
  const int index = BattleIndexOf(levelPart);
  if (index < 0) {
    engine::Log::Warn("LevelClear: the part is none of the stage's battle parts");
    return;
  }
  currentBattlePartIndex = index;
  if (StageProgress* progress = StageProgress::Instance()) progress->LevelClear(index);
}

void MainStageManager::HideAllWall() {
  // Goes through all parts rather than the battle parts alone, and skips references whose part is
  // gone.
  for (const auto& ref : levelParts)
    if (LevelPart* part = ref.Get()) part->HideAllWall();
}

void MainStageManager::StageFinish(bool useDouble) {
  PlayerContainer* pc = PlayerContainer::Instance();
  if (pc) pc->SaveFollower();
  // Read before AddStageLevel, so the event and the flags name the stage just won: winning stage 2
  // reports 2 and then stores 3. Each call raises the level, so call it once per win.
  const int level = GetCurrentStageLevel();
  GameData::SendAnalyticsEvent("MainStageFinish", {{"stageNo", level},
                                                   {"stageTime", static_cast<int>(stageTime)},
                                                   {"isDouble", useDouble},
                                                   {"quitCount", pc ? pc->manualQuitCount : 0},
                                                   {"hitCount", pc ? pc->playerHitCount : 0}});
  if (level == 2) GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishSecondStage);
  else if (level == 1) GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFirstStage);
  AddStageLevel();
}

void MainStageManager::Update() {
  // Keeps adding in whatever scene the manager lives through; the value means a stage's time only
  // because CreateStage resets it.
  stageTime += world().time().deltaTime();
  if (developerKeys) DeveloperKeys();
}

void MainStageManager::DeveloperKeys() {
  const engine::Input* input = world().FindService<engine::Input>();
  if (!input) return;
  if (input->GetKeyDown(engine::Key::Num2)) {
    AddStageLevel();
  } else if (input->GetKeyDown(engine::Key::Num1)) {
    SetStageLevel(std::max(GetCurrentStageLevel() - 1, 1));
  } else {
    // With neither key pressed it leaves here, so the reload below runs only after a level change
    // request. If both go down in one frame, "2" wins.
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("MainStage", "LoadingScene");
}

}  // namespace game
