#pragma once
// One gate-entered stage as "Config/Stage/StageControl" lists it: its gate's unlock state and
// pieces (kept in the preferences store), and how its level parts are built into the stage
// scene: the hand-made default stage until it has been finished once, then a random start part
// and first battle part, whose names are saved so that a resumed run gets the same parts.
//
//   StageConfig* c = StageControl::Instance()->CurrentStageConfig();
//   c->CreateDefaultStage(root);                       // a first run
//   const std::string parts = c->CreateRandomStage(root);  // "Start_A,Battle_part1"
//   c->LoadStageFromInfo(parts, root);                 // the same parts again
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

struct StageConfig {
  static constexpr std::string_view Prefix_StageUnlock = "StageUnlock_";
  static constexpr std::string_view Prefix_StagePiece = "StagePiece_";

  int stageNo = 0;
  std::string stageName;       // an editor label
  std::string bonusStageName;  // shown once the stage has been finished
  int stagePartNumber = 3;
  int unlockMapNeed = 100;     // pieces the gate needs to unlock
  // Lengths along +z (units) that a rebuild advances by, per list the part came from.
  int startPartLength = 50;
  int restPartLength = 25;
  int levelPartLength = 75;
  int endPartLength = 50;
  engine::PrefabRef DefaultStage;
  GameConstant::RoleType StageTheme = GameConstant::RoleType::Soldier;
  std::vector<engine::PrefabRef> startParts;
  std::vector<engine::PrefabRef> restParts;
  std::vector<engine::PrefabRef> levelParts;  // named "...part1", "...part2", ...
  std::vector<engine::PrefabRef> endParts;
  std::vector<engine::PrefabRef> allParts;  // the four lists joined, built once
  bool isInit = false;
  std::vector<engine::PrefabRef> supportEnemys;  // offered while only bosses are left
  std::vector<engine::PrefabRef> adEnemys;
  std::vector<engine::PrefabRef> rebornEnemys;
  // The start and rest parts as built, in stage order: a saved progress indexes them.
  std::vector<engine::Ref<engine::SceneObject>> currentRestParts;
  int isUnlocked = -1;     // -1: not read yet
  int _pieceNumbers = -1;  // -1: not read yet

  static void Fields(engine::FieldList<StageConfig>& f);
  // A template's name: the last segment of its resource path.
  static std::string_view TemplateName(const engine::PrefabRef& ref);

  void Init();
  bool IsUnlocked();
  void UnlockStage();
  int GetStagePiece();
  void AddStagePiece(int addPiece);
  std::string GetStageShowName() const;

  // Each builds under `rootGo` and refills currentRestParts.
  void CreateDefaultStage(engine::SceneObject& rootGo);
  // A random start part at z 0 and a random "part1" battle part after it; the names as
  // "<start>,<battle>" (the battle name missing when no template qualifies).
  std::string CreateRandomStage(engine::SceneObject& rootGo);
  void LoadStageFromInfo(std::string_view stageInfo, engine::SceneObject& rootGo);
  // The stand point of the start or rest part at `index` of currentRestParts; false when the
  // index holds none.
  bool GetStandPointPos(int index, engine::Vec3& out) const;

 private:
  engine::SceneObject* Place(const engine::PrefabRef& part, float z, engine::SceneObject& rootGo);
};

}  // namespace game
