/*
 * Builds a complete combat HUD scene in code and puts its widgets into chosen states. Awake
 * registers the component as stage control and stage manager, then creates the level part, the
 * enemy container, the steered tank, the enemies through AddEnemy, five allies and the rocket
 * gate. Start works on those objects: it activates the container, removes three extra enemies,
 * fires the level-part event, and then sets health, bars, markers, panel and stage marks. The
 * handles stored in Awake link the steps, and Start picks enemies by their position in the
 * container's alive list, so the order of creation matters. Update keeps the tank's target
 * refreshed.
 */
#include "game/ui/hud/HudDemo.h"

#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/props/PropHolder.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/EnemyRoot.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "game/ui/hud/hub/MainBaseArrowTip.h"
#include "game/ui/hud/stage/CollectSlimeUI.h"
#include "game/ui/hud/stage/HpBarControl.h"
#include "game/ui/hud/stage/StageProgress.h"
#include "game/ui/hud/world/HudUI.h"
#include "game/ui/hud/world/IndicatorArrowTip.h"

#include <array>

namespace game {

// Registration is a side effect of initializing this constant at program start; the component
// becomes known under the given name.
static const bool kHudDemoReg = engine::RegisterComponent<HudDemo>("HudDemo");

namespace {

constexpr const char* kEnemyBar = "UI/Prefabs/Hud/HudUI_Enemy";
constexpr const char* kPlayerBar = "UI/Prefabs/Hud/HudUI_Player";
constexpr const char* kMarker = "UI/Prefabs/Hud/IndicatorArrowTip";

// A player-side actor: health, levels and properties, as its bar reads them.
class DemoActor : public ActorBase {
 public:
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
};
// Start recognizes the boss by IsBossKind, not by role type or list position, so the override is
// what leads it to the boss health bar.
class DemoBoss : public EnemyBase {
 public:
  bool IsBossKind() const override { return true; }
};
class DemoStatic : public EnemyBase {
 public:
  bool IsStaticKind() const override { return true; }
};
// Answers for the current level part with the demo's own container, which Awake assigns once that
// container exists.
class DemoPart : public engine::Component, public ILevelPart {
 public:
  engine::Ref<EnemyContainer> container;
  EnemyContainer* GetEnemyContainer() const override { return container.Get(); }
};

// Builds a property with a base value and nothing added. OnEnable is called by hand, last, after
// the fields have been filled in.
PropBase Curve(PropType type, float value) {
  PropBase p;
  p.propType = type;
  p.baseValue = value;
  p.addValue = 0;
  p.maxLevel = 999;
  p.IsNormalSumFormula = true;
  p.OnEnable();
  return p;
}

void Shape(engine::SceneObject* o, engine::PrimitiveType mesh, engine::Color c) {
  o->AddComponent<engine::MeshFilter>()->mesh = mesh;
  o->AddComponent<engine::MeshRenderer>()->material.color = c;
}

// Takes the actor's body and searches from its parent, because the bar is instantiated under the
// root beside the body, not below the body. Gives nullptr when the body has no parent or the root
// holds no bar, so callers must check.
HudUI* BarOf(engine::SceneObject* actor) {
  engine::Transform* root = actor->transform().parent();
  return root ? root->object().GetComponentInChildren<HudUI>(true) : nullptr;
}

}  // namespace

void HudDemo::Awake() {
  // Registered before any object is created, so whatever looks up the stage during the building
  // below already finds this component.
  SeamSlot<IStageControl>::Register(this);
  SeamSlot<IStageManager>::Register(this);
  engine::World& w = world();

  engine::SceneObject* partGo = w.CreateObject("LevelPart");
  auto* part = partGo->AddComponent<DemoPart>();
  part_ = part;
  // Created inactive so that the kill target of 10 is in place before the container becomes
  // active.
  engine::SceneObject* containerGo = w.CreateObjectInactive("EnemyContainer", &partGo->transform());
  auto* container = containerGo->AddComponent<EnemyContainer>();
  container->needKillEnemyCount = 10;
  containerGo->SetActive(true);
  container_ = container;
  part->container = container;

  // The player side: a container and a steered tank, its bar counting down.
  engine::SceneObject* players = w.CreateObject("PlayerContainer");
  players->AddComponent<PlayerContainer>();
  // The root stays inactive while the body, its properties, its role and its bar are put together;
  // activating it last brings up a finished actor. Allies and enemies are built the same way.
  engine::SceneObject* bodyRoot = w.CreateObjectInactive("TankRoot", &players->transform());
  engine::SceneObject* body = w.CreateObject("Tank", &bodyRoot->transform());
  body->transform().SetPosition({0, 0, -0.3f});
  Shape(body, engine::PrimitiveType::Box, {0.3f, 0.55f, 0.3f, 1});
  // The health of 100 and the reach of 3.5 are in the holder before PlayerBase is added to the
  // same object.
  body->AddComponent<PropHolder>()->PropList = {Curve(PropType::Hp, 100), Curve(PropType::AttackRange, 3.5f)};
  auto* tank = body->AddComponent<PlayerBase>();
  tank->roleType = RoleType::Tank;
  w.Instantiate(kPlayerBar, &bodyRoot->transform());
  bodyRoot->SetActive(true);
  body_ = tank;

  // Four rows of enemies, back to front; the front row is the player side.
  const std::array<float, 5> xs{-4, -2, 0, 2, 4};
  // Creation order is back row, middle row, then the front four: places 0 to 4, 5 to 9 and 10 to
  // 13. Start styles the enemies by these places, so inserting or reordering calls here shifts
  // which enemy gets which state. Levels in this row run from 3 to 7.
  for (int i = 0; i < 5; ++i) AddEnemy(xs[static_cast<size_t>(i)], 4.6f, RoleType::Soldier, 100, 3 + i, 0);
  for (int i = 0; i < 5; ++i) AddEnemy(xs[static_cast<size_t>(i)], 2.0f, RoleType::MeleeSoldier, 100, 8, 0);
  AddEnemy(-4, -0.8f, RoleType::Car, 100, 5, 0);
  AddEnemy(-2, -0.8f, RoleType::Hydrant, 100, 5, 2);
  // The last argument picks the kind: 1 makes this the boss, 2 makes the hydrant above static, and
  // 0 gives a plain enemy.
  AddEnemy(2.2f, -0.8f, RoleType::Gorvan, 400, 20, 1);
  AddEnemy(4, -0.8f, RoleType::Truck, 100, 6, 0);
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject* root = w.CreateObjectInactive("AllyRoot");
    engine::SceneObject* ally = w.CreateObject("Ally", &root->transform());
    // The middle ally stands further forward, at -4.3 instead of -3, so the row is not a straight
    // line.
    ally->transform().SetPosition({xs[static_cast<size_t>(i)], 0, i == 2 ? -4.3f : -3.0f});
    Shape(ally, engine::PrimitiveType::Capsule, {0.35f, 0.8f, 0.45f, 1});
    ally->AddComponent<PropHolder>()->PropList = {Curve(PropType::Hp, 100)};
    auto* a = ally->AddComponent<DemoActor>();
    a->SetMaxHp(100);
    // Health falls by 18 per ally, giving 100, 82, 64, 46 and 28, so the five bars show different
    // fills.
    a->SetCurrentHp(100 - 18 * i);
    w.Instantiate(kPlayerBar, &root->transform());
    root->SetActive(true);
  }

  // The rocket gate the guide arrow points to.
  engine::SceneObject* gate = w.CreateObject("RocketGate");
  gate->transform().SetPosition({1.8f, 0, -7.2f});
  engine::SceneObject* rocket = w.CreateObject("Rocket", &gate->transform());
  rocket->transform().SetLocalPosition({0, 1.5f, 0});
  rocket->transform().SetLocalScale({1, 3, 1});
  Shape(rocket, engine::PrimitiveType::Box, {0.8f, 0.3f, 0.25f, 1});
  // The arrow belongs to the loaded scene, not to this setup; without one the gate simply stands
  // unmarked.
  if (auto* arrow = w.FindObjectOfType<MainBaseArrowTip>(true)) {
    arrow->followTrans = &body->transform();
    arrow->MainStageBuilding = gate;
  }
}

// Builds one enemy as a root under the container with a body below it, and returns the component
// on the body. The container handle must already be set, since it is dereferenced without a check.
// A kind other than 1 or 2 gives a plain EnemyBase with a capsule.
EnemyBase* HudDemo::AddEnemy(float x, float z, RoleType role, int hp, int level, int kind) {
  engine::World& w = world();
  engine::SceneObject* root = w.CreateObjectInactive("Enemy_" + EnumName(role), &container_->transform());
  root->AddComponent<EnemyRoot>();
  root->transform().SetPosition({x, 0, z});
  engine::SceneObject* body = w.CreateObject("Body", &root->transform());
  const bool boss = kind == 1;
  Shape(body, boss ? engine::PrimitiveType::Box : kind == 2 ? engine::PrimitiveType::Cylinder : engine::PrimitiveType::Capsule,
        boss ? engine::Color(0.55f, 0.2f, 0.6f, 1) : engine::Color(0.75f, 0.35f, 0.3f, 1));
  // Only the body is enlarged. The bar hangs under the root and keeps its size, while the marker
  // is a child of the body and is scaled with it.
  if (boss) body->transform().SetLocalScale(engine::Vec3(1.6f));
  body->AddComponent<PropHolder>()->PropList = {Curve(PropType::Hp, static_cast<float>(hp))};
  EnemyBase* e = boss ? body->AddComponent<DemoBoss>() : kind == 2 ? static_cast<EnemyBase*>(body->AddComponent<DemoStatic>())
                                                                    : body->AddComponent<EnemyBase>();
  // Role and level are set while the root is still inactive, ahead of the bar and marker.
  e->roleType = role;
  e->SetCurrentLevel(level);
  w.Instantiate(kEnemyBar, &root->transform());
  w.Instantiate(kMarker, &body->transform());
  root->SetActive(true);
  return e;
}

void HudDemo::Start() {
  EnemyContainer* container = container_.Get();
  PlayerContainer* pc = PlayerContainer::Instance();
  // Without both containers none of the states below are applied.
  if (!container || !pc) return;
  container->Active();

  // Three kills so far: the panel opens at 3/10 when the part becomes active.
  for (int i = 0; i < 3; ++i) {
    // These extra enemies are taken out of the container again at once, so they should not shift
    // the places the loop below counts on.
    EnemyBase* fallen = AddEnemy(0, 20, RoleType::Zombie, 10, 1, 0);
    container->RemoveEnemy(fallen);
    // Destroys the root rather than the body, so the enemy's bar goes with it.
    world().Destroy(&fallen->transform().parent()->object());
  }
  // Fired after the removals, so listeners that read the kill count see all three.
  EventManager::TriggerEvent(EventNames::EVENT_LEVELPART_ACTIVE);

  // The bars: the back row was just hit, the middle row keeps one always shown and one that
  // never changed (hidden), the front row has the boss.
  int i = 0;
  for (const auto& ref : container->aliveEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e) continue;
    HudUI* bar = BarOf(&e->object());
    if (!bar) continue;
    if (i < 5) {
      // The same steps of 18 percent as the allies: with a maximum of 100, place 3 gets 46.
      // Multiplying before dividing keeps the percentage from being cut to zero in whole-number
      // arithmetic.
      e->SetCurrentHp(e->MaxHp() * (100 - 18 * i) / 100);
      bar->UpdateHealth(true);
    } else if (i == 5) {
      // Place 5 is forced visible; place 6 is passed over by the next branch and keeps its
      // untouched bar.
      bar->AlwaysShow();
    } else if (i < 9 && i != 6) {
      e->SetCurrentHp(e->MaxHp() * 3 / 4);
      bar->UpdateHealth(false);
    } else if (e->IsBossKind()) {
      // The boss has 400 health at its base, so 55 percent comes to 220. It is shown through the
      // shared boss bar, not the one over its body.
      e->SetCurrentHp(e->MaxHp() * 55 / 100);
      IHpBarControl::Instance().UpdateBossHealth(e, false);
    }
    ++i;
  }
  // The back row shows the swallow look, as the hero sees it while out of a body.
  for (size_t k = 0; k < 5 && k < container->aliveEnemyList.size(); ++k)
    if (EnemyBase* e = container->aliveEnemyList[k].Get())
      if (auto* m = e->object().GetComponentInChildren<IndicatorArrowTip>(true)) {
        // With the tip component switched off, its material, visibility and scale are set by hand
        // here.
        m->SetEnabled(false);
        if (engine::MeshRenderer* r = m->meshRenderer.Get()) {
          r->material = m->attachMat;
          r->SetEnabled(true);
        }
        if (engine::Transform* t = m->modelTrans.Get()) t->SetLocalScale(engine::Vec3(1));
      }

  // The steered tank: quit button with its icon, 12 s left, its bar counting.
  pc->SlavePlayer = body_;
  if (ControlPanel* panel = ControlPanel::Instance()) {
    panel->ShowQuitButton();
    panel->InitTime(12);
  }
  if (PlayerBase* tank = body_.Get()) {
    tank->SetMaxHp(100);
    tank->SetCurrentHp(70);
    if (HudUI* bar = BarOf(&tank->object())) {
      bar->UpdateHealth(false);
      bar->ShowTime(1, 12);
    }
  }

  // The stage marks: five battle parts, two cleared, the third current, a boss at the end.
  if (StageProgress* marks = StageProgress::Instance()) {
    std::array<ILevelPart*, 5> parts{};
    // One level part fills all five places; the marks are told apart by index alone.
    parts.fill(part_.Get());
    marks->InitByStage(parts);
    marks->LevelClear(0);
    marks->LevelClear(1);
    marks->ActiveLevelPartByNo(2);
    // The last mark is touched only when exactly five are shown, which keeps index 4 valid for the
    // boss look.
    if (marks->shownCount() == 5) marks->partProgressList[4]->SetProgress(false, true);
  }
  if (CollectSlimeUI* slimes = CollectSlimeUI::GetSlimeUI()) {
    slimes->SetTotalSlimeNumber(5);
    slimes->SetCurrentSlimeNumber(2);
  }
  // Both HUDs share one screen here: the hub's counters move to the lower left.
  if (engine::SceneObject* hub = world().Find("HubHud/Canvas")) {
    // Each child with a RectTransform takes the next row, 55 lower: -330, -385, -440 and so on.
    // Children without one leave no gap.
    float y = -330;
    for (engine::Transform* c : hub->transform().children())
      if (auto* rt = c->object().GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({-270, y});
        y -= 55;
      }
  }
}

void HudDemo::Update() {
  // The steered body's reach, as a body refreshes it while playing.
  if (EnemyContainer* c = container_.Get())
    if (PlayerBase* b = body_.Get()) c->RefreshTargetEnemy(b->transform(), b->AttackRange);
}

}  // namespace game
