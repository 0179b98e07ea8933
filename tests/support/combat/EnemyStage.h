#pragma once
// A headless stage for enemy tests: a fresh install (GameHarness), a scene of the chosen name
// and mode with the event bus, one level part holding an enemy container, and recording
// stand-ins for everything the enemies call of the stages, the loot and the screen (level
// part, stage manager, stage registry, loot control, boss bar, companion container), and an
// empty player container.
//
//   EnemyStage stage;                                  // "MainStage", mode MainStage, Playing
//   EnemyBase* e = stage.AddEnemy({.position = {0, 0, 5}, .hp = 3});
//   stage.Activate();                                  // the part wakes its enemies
//   e->TakeDamage(stage.Hit(3));
//   stage.loot->throws;  stage.killEvents;  stage.part->levelClearCount;
//
// Enemies are built as the templates are: a wrapper root carrying EnemyRoot, the enemy below
// it with its PropHolder (Hp, MoveSpeed, SearchRange, AttackRange curves), a 1 × 2 × 1 box
// collider standing on its feet on the "Enemy" layer, and the enemy component.
#include "engine/core/Math.h"
#include "game/combat/actor/HitBoxData.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/ISonSlimeContainer.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameState.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/ILootControl.h"
#include "game/stages/IStageManager.h"
#include "game/ui/hud/stage/IHpBarControl.h"
#include "tests/support/GameHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class FakeLevelPart : public engine::Component, public game::ILevelPart {
 public:
  game::PartType type = game::PartType::BattlePart;
  bool isBossPart = false;
  bool finishDoorOpen = true;
  int levelClearCount = 0;
  bool IsRestPart() const override { return type == game::PartType::RestPart; }
  bool IsBossPart() const override { return isBossPart; }
  game::PartType partType() const override { return type; }
  void SetIsBossPart(bool v) override { isBossPart = v; }
  void SetIsFinshDoorOpen(bool v) override { finishDoorOpen = v; }
  // As the stage's part does: the first clear of an activation disables its container.
  void LevelClear() override;
  // The container below the part.
  game::EnemyContainer* GetEnemyContainer() const override;
};

class FakeLootControl : public engine::Component, public game::ILootControl {
 public:
  enum class Kind { Res, Item, Weapon, WeaponBox };
  struct Throw {
    Kind kind;
    game::LootObject loot;
    engine::Vec3 position;
    int number;
    bool operator==(const Throw&) const = default;
  };
  std::vector<Throw> throws;
  void Awake() override;
  void ThrowRes(game::LootObject l, const engine::Vec3& p, int n) override { throws.push_back({Kind::Res, l, p, n}); }
  void ThrowItem(game::LootObject l, const engine::Vec3& p) override { throws.push_back({Kind::Item, l, p, 1}); }
  void ThrowWeapon(game::LootObject l, const engine::Vec3& p) override { throws.push_back({Kind::Weapon, l, p, 1}); }
  void ThrowWeaponBox(const engine::Vec3& p) override {
    throws.push_back({Kind::WeaponBox, game::LootObject::WeaponBox, p, 1});
  }
};

class FakeStageManager : public engine::Component, public game::IStageManager {
 public:
  bool hasRow = true;
  game::EnemyDifficulty row;
  int stageLevel = 1;
  int hideAllWallCount = 0;
  void Awake() override;
  bool GetCurrentStageDifficulty(game::EnemyDifficulty& out) const override {
    if (hasRow) out = row;
    return hasRow;
  }
  int GetCurrentStageLevel() const override { return stageLevel; }
  void HideAllWall() override { ++hideAllWallCount; }
};

class FakeStageControl : public engine::Component, public game::IStageControl {
 public:
  bool hasConfig = false;
  int stageNo = 1;
  bool finishOnce = false;
  void Awake() override;
  bool HasCurrentStageConfig() const override { return hasConfig; }
  int CurrentStageNo() const override { return stageNo; }
  bool IsStageFinishOnce(int no) const override { return finishOnce && no == stageNo; }
  // The stage's support templates, offered while hasConfig is set.
  std::vector<engine::PrefabRef> supportEnemys;
  const std::vector<engine::PrefabRef>* CurrentSupportEnemys() const override { return hasConfig ? &supportEnemys : nullptr; }
  // None unless a test makes a part current.
  engine::Ref<game::ILevelPart> currentPart;
  game::ILevelPart* CurrentLevelPart() override { return currentPart.Get(); }
};

class FakeSonSlimeContainer : public engine::Component, public game::ISonSlimeContainer {
 public:
  int killsBeforeDrop = 0;
  void Awake() override;
  int GetCurrentKillNumberBeforeDrop() const override { return killsBeforeDrop; }
  void SetCurrentKillNumberBeforeDrop(int n) override { killsBeforeDrop = n; }
};

class FakeHpBarControl : public engine::Component, public game::IHpBarControl {
 public:
  std::vector<std::pair<game::EnemyBase*, bool>> updates;  // (enemy, with animation)
  int disables = 0;
  int warnings = 0;  // boss warnings shown
  void Awake() override;
  void UpdateBossHealth(game::EnemyBase* e, bool withAni) override { updates.emplace_back(e, withAni); }
  void BossDisable(game::EnemyBase*) override { ++disables; }
  void BossWarningShow() override { ++warnings; }
};

class EnemyStage {
 public:
  struct Options {
    std::string scene = "MainStage";
    game::GameType mode = game::GameType::MainStage;
    game::GameState state = game::GameState::Playing;
    game::PartType partType = game::PartType::BattlePart;
    double frameSeconds = 1.0 / 60.0;
    uint64_t seed = 1;
  };
  struct EnemyOptions {
    game::RoleType role = game::RoleType::Soldier;
    engine::Vec3 position{0};
    int hp = 10;
    int hpPerLevel = 0;
    int level = 1;
    float searchRange = 5;
    float attackRange = 3;
    bool isBoss = false;
    bool withRoot = true;           // a wrapper carrying EnemyRoot
    engine::Transform* parent = nullptr;  // default: the container
    const char* bar = nullptr;            // a bar prefab beside the enemy under its root
  };

  EnemyStage() : EnemyStage(Options{}) {}
  explicit EnemyStage(Options options);
  ~EnemyStage();

  TestWorld& world() { return *run_; }
  engine::World& engineWorld() { return run_->world(); }

  // An enemy of kind T (EnemyBase or a test kind), built and woken up as a template is.
  template <class T = game::EnemyBase>
  T* AddEnemy(const EnemyOptions& o) {
    engine::SceneObject* go = BuildEnemyObject(o);
    T* e = go->AddComponent<T>();
    e->roleType = o.role;
    e->SetCurrentLevel(o.level);
    e->SetIsBoss(o.isBoss);
    Wake(go, o);
    return e;
  }
  // Same, with `configure(enemy)` run before it wakes (fields a template would set).
  template <class T, class F>
  T* AddEnemy(const EnemyOptions& o, F&& configure) {
    engine::SceneObject* go = BuildEnemyObject(o);
    T* e = go->AddComponent<T>();
    e->roleType = o.role;
    e->SetCurrentLevel(o.level);
    e->SetIsBoss(o.isBoss);
    configure(*e);
    Wake(go, o);
    return e;
  }
  template <class T = game::EnemyBase>
  T* AddEnemy() {
    return AddEnemy<T>(EnemyOptions{});
  }

  // The part woke up: the container becomes current and wakes its enemies.
  void Activate() { container->Active(); }
  // A typed hit of `dmg` straight along +z.
  static game::HitBoxData Hit(int dmg, game::DamageType type = game::DamageType::Bullet);

  void SetState(game::GameState state);

  GameHarness harness;
  game::PlayerContainer* playerContainer = nullptr;  // no hero in it
  FakeLevelPart* part = nullptr;
  game::EnemyContainer* container = nullptr;
  FakeLootControl* loot = nullptr;
  FakeStageManager* stageManager = nullptr;
  FakeStageControl* stageControl = nullptr;
  FakeSonSlimeContainer* sons = nullptr;
  FakeHpBarControl* bossBar = nullptr;
  // "EVENT_KILL_ENEMY" notices, in order.
  std::vector<game::EnemyBase*> killEvents;
  int bossActiveEvents = 0;

 private:
  engine::SceneObject* BuildEnemyObject(const EnemyOptions& o);
  void Wake(engine::SceneObject* enemyObject, const EnemyOptions& o);

  std::unique_ptr<TestWorld> run_;
};

}  // namespace testing_support
