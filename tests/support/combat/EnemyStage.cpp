#include "tests/support/combat/EnemyStage.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyRoot.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/SeamSlot.h"

namespace testing_support {

void FakeLevelPart::LevelClear() {
  ++levelClearCount;
  // The count goes up before the container is disabled, so a clear raised from within Disable
  // would see 2 and not disable it again. Nothing here sets the count back, so a test that wants
  // another disabling clear has to zero it.
  if (levelClearCount == 1)
    if (auto* c = object().GetComponentInChildren<game::EnemyContainer>(true)) c->Disable();
}

// Looked up on each call, since the container is created below the part only after the part itself
// exists.
game::EnemyContainer* FakeLevelPart::GetEnemyContainer() const { return object().GetComponentInChildren<game::EnemyContainer>(true); }

void FakeLootControl::Awake() { game::SeamSlot<game::ILootControl>::Register(this); }
void FakeStageManager::Awake() { game::SeamSlot<game::IStageManager>::Register(this); }
void FakeStageControl::Awake() { game::SeamSlot<game::IStageControl>::Register(this); }
void FakeSonSlimeContainer::Awake() { game::SeamSlot<game::ISonSlimeContainer>::Register(this); }
void FakeHpBarControl::Awake() { game::SeamSlot<game::IHpBarControl>::Register(this); }

namespace {
// Has no behaviour; it is the component the event callbacks are bound to.
struct EventProbe : engine::Component {};

game::PropBase Curve(game::PropType type, float base, float add) {
  game::PropBase p;
  p.propType = type;
  p.baseValue = base;
  p.addValue = add;
  p.maxLevel = 999;
  p.IsNormalSumFormula = true;
  // Called by hand because this curve is a plain value built in code, and only after the fields it
  // may read are set.
  p.OnEnable();
  return p;
}
}  // namespace

EnemyStage::EnemyStage(Options options) {
  game::GameConfig::ResetInstance();
  game::SmallWeaponSO::ResetInstance();
  game::RoleTypeSO::ResetInstance();
  game::GameDataLinks::Reset();
  TestWorldOptions wo;
  wo.frameSeconds = options.frameSeconds;
  wo.seed = options.seed;
  run_ = harness.NewRun(wo);
  // Set before the scene loads, so that components waking during the load already find the chosen
  // mode.
  game::GameData::Instance().CurrentGameType = options.mode;
  run_->LoadScene(options.scene, [this, options](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    playerContainer = w.CreateObject("PlayerContainer")->AddComponent<game::PlayerContainer>();
    engine::SceneObject* services = w.CreateObject("StageServices");
    loot = services->AddComponent<FakeLootControl>();
    stageManager = services->AddComponent<FakeStageManager>();
    stageControl = services->AddComponent<FakeStageControl>();
    sons = services->AddComponent<FakeSonSlimeContainer>();
    bossBar = services->AddComponent<FakeHpBarControl>();
    engine::SceneObject* partGo = w.CreateObject("LevelPart");
    part = partGo->AddComponent<FakeLevelPart>();
    part->type = options.partType;
    // Parenting it to the part is what lets GetEnemyContainer and LevelClear find it.
    container = w.CreateObject("EnemyContainer", &partGo->transform())->AddComponent<game::EnemyContainer>();
  });
  auto* probe = engineWorld().CreateObject("Probe")->AddComponent<EventProbe>();
  // Listening starts after the load, because the event manager is created in the load callback.
  // killEvents keeps plain pointers that do not keep an enemy alive.
  game::EventManager::StartListening(game::EventNames::EVENT_KILL_ENEMY,
                                     game::Callback<game::EnemyBase*>(probe, [this](game::EnemyBase* e) { killEvents.push_back(e); }));
  game::EventManager::StartListening(game::EventNames::EVENT_BOSS_ACTIVE,
                                     game::Callback<>(probe, [this] { ++bossActiveEvents; }));
  SetState(options.state);
}

EnemyStage::~EnemyStage() {
  // The world goes first, while the config its components may use is still in place; the resets
  // then leave nothing of it for the next test.
  run_.reset();
  game::GameConfig::ResetInstance();
  game::SmallWeaponSO::ResetInstance();
  game::RoleTypeSO::ResetInstance();
  game::GameDataLinks::Reset();
}

void EnemyStage::SetState(game::GameState state) {
  if (game::GameManager* gm = game::GameManager::Instance()) gm->ChangeGameState(state);
}

game::HitBoxData EnemyStage::Hit(int dmg, game::DamageType type) {
  game::HitBoxData h;
  h.dmg = dmg;
  h.damageType = type;
  h.direction = {0, 0, 1};
  h.hitBackDistance = 1;
  return h;
}

// The topmost object is created inactive, so nothing below it is active in the hierarchy until
// Wake. That leaves AddEnemy time to add the enemy component and set role, level and boss flag
// first.
engine::SceneObject* EnemyStage::BuildEnemyObject(const EnemyOptions& o) {
  engine::World& w = engineWorld();
  engine::Transform* parent = o.parent ? o.parent : &container->transform();
  engine::SceneObject* enemy;
  if (o.withRoot) {
    engine::SceneObject* root = w.CreateObjectInactive("Enemy_" + game::EnumName(o.role), parent);
    root->AddComponent<game::EnemyRoot>();
    root->transform().SetPosition(o.position);
    // The bar comes first, so that it is active when the enemy looks for it.
    if (o.bar) w.Instantiate(o.bar, &root->transform());
    enemy = w.CreateObject("Body", &root->transform());
  } else {
    enemy = w.CreateObjectInactive("Enemy_" + game::EnumName(o.role), parent);
    enemy->transform().SetPosition(o.position);
  }
  enemy->SetLayer(engine::Layers::kEnemy);
  auto* holder = enemy->AddComponent<game::PropHolder>();
  // Move speed is fixed at 2 with no growth, while the other curves come from the options; only Hp
  // grows with level, by hpPerLevel.
  holder->PropList = {Curve(game::PropType::Hp, static_cast<float>(o.hp), static_cast<float>(o.hpPerLevel)),
                      Curve(game::PropType::MoveSpeed, 2, 0),
                      Curve(game::PropType::SearchRange, o.searchRange, 0),
                      Curve(game::PropType::AttackRange, o.attackRange, 0)};
  auto* box = enemy->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 2, 1});
  box->SetCenter({0, 1, 0});  // standing on the ground
  return enemy;
}

void EnemyStage::Wake(engine::SceneObject* enemyObject, const EnemyOptions& o) {
  // Needs the same options the enemy was built with: with a wrapper the inactive object is the
  // parent, and activating only the body would leave it inactive in the hierarchy.
  engine::SceneObject* top = o.withRoot ? &enemyObject->transform().parent()->object() : enemyObject;
  top->SetActive(true);
}

}  // namespace testing_support
