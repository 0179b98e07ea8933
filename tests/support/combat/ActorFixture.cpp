/*
 * Builds the stage on which player-side tests run and gives the fakes their behaviour. SetUp
 * creates the scene, MakeHero and MakeEnemy fill it, and TakeOver leads an enemy through
 * PrepareControl and Control to a steered body. That body comes from BuildBody, through the
 * callback MakeEnemy stores in each enemy. Touch helpers queue one input command and step one
 * frame, so each call also moves game time on.
 */
#include "tests/support/combat/ActorFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/bodies/HydrantPlayer.h"
#include "game/data/props/PropHolder.h"
#include "game/data/types/EnumNames.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/EventManager.h"

#include <algorithm>

namespace actor_test {

namespace {
game::PropBase Flat(game::PropType t, float v) {
  game::PropBase p;
  p.propType = t;
  p.baseValue = v;
  p.addValue = 0;
  p.IsNormalSumFormula = true;
  p.OnEnable();
  return p;
}
}  // namespace

void RecordingHud::ShowTime(float ratio, float left) {
  calls.push_back("ShowTime");
  lastRatio = ratio, lastLeft = left;
}
// Stores the values without a log entry, so Count finds ShowTime but not the updates after it.
void RecordingHud::UpdateTime(float ratio, float left) { lastRatio = ratio, lastLeft = left; }
// Matches whole entries: "Hide" does not count "Hide(ani)".
int RecordingHud::Count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
int RecordingControlPanel::Count(std::string_view call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Must come before Control, which finds no body to hand over to otherwise. The enemy is invincible
// between the two calls, and `controlled` takes it out of GetNearestTarget. The player argument is
// ignored.
void FakeEnemy::PrepareControl(game::PlayerBase*) {
  calls.push_back("PrepareControl");
  controlled = true;
  invincible = true;
  // An existing body is kept, so preparing twice does not build a second one.
  if (!body && buildBody) body = buildBody(*this);
}

void FakeEnemy::Control() {
  calls.push_back("Control");
  invincible = false;
  if (engine::SceneObject* root = body.Get()) {
    // The root was built inactive; it is switched on before the body is told to start.
    root->SetActive(true);
    if (game::PlayerBase* b = Body()) b->StartControl(this);
  }
}

// `controlled` stays set and the body is left as it is; tests see the end of control through
// `dead` and the log.
void FakeEnemy::CancelControl() {
  calls.push_back("CancelControl");
  object().SetActive(true);
  dead = true;
}

// Also asked while the root is still inactive, between PrepareControl and Control. Null before a
// body is built.
game::PlayerBase* FakeEnemy::Body() const {
  engine::SceneObject* root = body.Get();
  return root ? root->GetComponentInChildren<game::PlayerBase>(true) : nullptr;
}

// Only notes the name; the enemy stays in `enemies` and can still be found as a target.
void FakeEnemyContainer::RemoveEnemy(game::IEnemy* enemy) {
  if (auto* a = enemy ? enemy->AsActor() : nullptr) removed.push_back(a->object().name());
}

// Starts with the range as the distance to beat, so an enemy exactly at `range` counts and null
// means none was in reach. On equal distances the later one in the list wins: with range 5 and
// enemies at 4, 3 and 3, the last is returned.
game::IEnemy* FakeEnemyContainer::GetNearestTarget(const engine::Vec3& position, float range, const game::IEnemy* exclude) {
  game::IEnemy* best = nullptr;
  float bestD = range;
  for (auto& r : enemies) {
    FakeEnemy* e = r.Get();
    if (!e || e == exclude || e->dead || e->controlled || !e->object().activeInHierarchy()) continue;
    engine::Vec3 d = e->transform().position() - position;
    // Height is dropped: an enemy straight overhead is at distance 0.
    d.y = 0;
    const float dist = glm::length(d);
    if (dist <= bestD) best = e, bestD = dist;
  }
  return best;
}

void ActorFixture::SetUp() {
  tw = harness.NewRun();
  // The fakes register themselves for their interfaces in Awake, so game code reaches them without
  // being handed the pointers kept here.
  tw->LoadScene("Stage", [this](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    panel = w.CreateObject("ControlPanel")->AddComponent<RecordingControlPanel>();
    skills = w.CreateObject("Skills")->AddComponent<FakeSkills>();
    stage = w.CreateObject("StageControl")->AddComponent<FakeStage>();
    enemies = w.CreateObject("EnemyContainer")->AddComponent<FakeEnemyContainer>();
    w.Instantiate("UI/Prefabs/JoystickCanvas");
    container = w.CreateObject("PlayerContainer")->AddComponent<game::PlayerContainer>();
  });
  world().Service<engine::Input>().SetMultiTouchEnabled(true);
  stick = game::JoystickControl::Instance();
  // A fatal failure leaves SetUp at once, and the test body is not run.
  ASSERT_NE(stick, nullptr);
  // The new scene gets one frame before the state changes to Playing.
  Step();
  SetState(game::GameState::Playing);
}

// Destroys the world while the harness is still alive; the raw pointers to its components must not
// be used afterwards.
void ActorFixture::TearDown() { tw.reset(); }

FakeHero* ActorFixture::MakeHero(engine::Vec3 pos) {
  // The root stays inactive until the speed property and the role are set, so the hero first
  // becomes active fully configured.
  engine::SceneObject* root = world().CreateObjectInactive("Gooler", &container->transform());
  engine::SceneObject* go = world().CreateObject("GoolerBody", &root->transform());
  go->transform().SetPosition(pos);
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  go->AddComponent<game::PropHolder>()->PropList = {Flat(game::PropType::MoveSpeed, 5)};
  auto* hero = go->AddComponent<FakeHero>();
  hero->roleType = game::RoleType::Gooler;
  root->SetActive(true);
  return hero;
}

// `role` is both the object's name, which RemoveEnemy records, and the enum name that sets
// roleType.
FakeEnemy* ActorFixture::MakeEnemy(const std::string& role, engine::Vec3 pos) {
  engine::SceneObject* go = world().CreateObject(role, &enemies->transform());
  go->transform().SetPosition(pos);
  go->SetLayer(game::GameConstant::LayerMask_Enemy());
  go->AddComponent<engine::SphereCollider>();
  auto* e = go->AddComponent<FakeEnemy>();
  game::EnumFromName(role, e->roleType);
  // Captures the fixture, so the callback must not be called once the fixture is gone. A test can
  // replace it to supply another body.
  e->buildBody = [this](FakeEnemy& en) { return BuildBody(en); };
  enemies->enemies.emplace_back(e);
  return e;
}

engine::SceneObject* ActorFixture::BuildBody(FakeEnemy& enemy) {
  engine::SceneObject* root =
      world().CreateObjectInactive("Player_" + game::EnumName(enemy.roleType), &container->transform());
  // The root takes the enemy's place, and the body starts where the enemy stands.
  root->transform().SetPosition(enemy.transform().position());
  engine::SceneObject* go = world().CreateObject("Body", &root->transform());
  go->SetLayer(game::GameConstant::LayerMask_Player());
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  go->AddComponent<engine::SphereCollider>();
  go->AddComponent<game::PropHolder>()->PropList = {Flat(game::PropType::MoveSpeed, 4), Flat(game::PropType::AttackRange, 6)};
  auto* skin = go->AddComponent<engine::MeshRenderer>();
  auto* hurt = go->AddComponent<game::HurtEffect>();
  hurt->skinMesh = skin;
  auto* body = go->AddComponent<game::HydrantPlayer>();
  body->roleType = enemy.roleType;
  // Beside the body, not under it, which is why HudOf searches from the body's root.
  world().CreateObject("HudUI", &root->transform())->AddComponent<RecordingHud>();
  return root;
}

// Passes no player, which FakeEnemy allows. The answer is null if no body was built.
game::PlayerBase* ActorFixture::TakeOver(FakeEnemy* enemy) {
  enemy->PrepareControl(nullptr);
  enemy->Control();
  return enemy->Body();
}

RecordingHud* ActorFixture::HudOf(game::PlayerBase* body) const {
  return body ? body->Root().GetComponentInChildren<RecordingHud>(true) : nullptr;
}

engine::Vec2 ActorFixture::StickCenter() {
  // Layout runs first so that the pad's rectangle is current when its centre is converted to
  // screen pixels. Without a pad the answer is (0, 0).
  world().Service<engine::UiSystem>().Layout();
  engine::Vec2 s(0);
  if (engine::RectTransform* pad = stick->joystickBgRectTrans.Get()) pad->LocalToScreen(pad->rect().center(), s);
  return s;
}

void ActorFixture::Press(engine::Vec2 p, int id) {
  world().Service<engine::Input>().Queue(engine::InputCommand::Down(id, p));
  Step();
}
void ActorFixture::Move(engine::Vec2 p, int id) {
  world().Service<engine::Input>().Queue(engine::InputCommand::Move(id, p));
  Step();
}
void ActorFixture::Release(engine::Vec2 p, int id) {
  world().Service<engine::Input>().Queue(engine::InputCommand::Up(id, p));
  Step();
}

// Takes two frames, one for the press and one for the drag, and leaves the finger down until
// Release is called with the same id, 0.
void ActorFixture::HoldStick(engine::Vec2 delta) {
  const engine::Vec2 c = StickCenter();
  Press(c);
  Move(c + delta);
}

}  // namespace actor_test
