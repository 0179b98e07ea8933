#include "tests/support/combat/CleanPilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/combat/StickDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>

namespace testing_support {

namespace {

constexpr int kObstacleLayer = 9;
constexpr float kRobotHalf = 0.8f;    // half the robot's width, m
constexpr float kRobotReach = 1.15f;  // its corners from its centre
constexpr float kBehind = 1.9f;       // where it lines up behind a piece
constexpr float kCell = 0.3f;         // planning grid, m
constexpr double kStrokeRest = 1.0;   // real seconds a stroke keeps the robot busy
constexpr int kReplanFrames = 6;
constexpr float kSlowTurnNear = 3.0f;   // pieces this near make it turn slowly
constexpr float kSlowTurnLead = 15.0f;  // degrees the stick then leads its facing
constexpr float kDragStart = 14;      // pixels, past the pointer's drag threshold

engine::Vec2 Flat(const engine::Vec3& v) { return {v.x, v.z}; }
engine::Vec2 Unit(const engine::Vec2& v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : engine::Vec2(0, 1);
}
engine::Vec2 Perp(const engine::Vec2& u) { return {-u.y, u.x}; }
float Cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }
engine::Vec2 Turn(const engine::Vec2& v, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::string Fmt(const engine::Vec2& p) {
  char b[48];
  std::snprintf(b, sizeof b, "(%.1f, %.1f)", p.x, p.y);
  return b;
}

}  // namespace

CleanPilot::CleanPilot(TestWorld& world) : world_(world) {
  for (game::PlayerClearRubbish* r : world_->FindObjectsOfType<game::PlayerClearRubbish>()) robot_ = r;
  for (game::Ring* r : world_->FindObjectsOfType<game::Ring>()) ring_ = r;
  for (engine::BoxCollider* c : world_->FindObjectsOfType<engine::BoxCollider>())
    if (c->layer() == kObstacleLayer && !c->isTrigger() && !c->attachedRigidbody()) {
      const engine::Vec3 s = c->transform().lossyScale() * c->size() * 0.5f;
      obstacles_.push_back({Flat(c->transform().position()), {s.x, s.z}});
    }
  if (game::JoystickControl* js = game::JoystickControl::Instance()) {
    stick_ = std::make_unique<StickDriver>(world_, *js);
    const engine::Vec2 c = stick_->Center();
    const float unitsPer100 = glm::length(js->ScreenToUI(c + engine::Vec2(100, 0)) - js->ScreenToUI(c));
    if (unitsPer100 > 1e-3f) pixelsPerUnit_ = static_cast<float>(js->MovementRange) * 100 / unitsPer100;
  }
}

CleanPilot::~CleanPilot() = default;

bool CleanPilot::OnFloor(const engine::Vec2& p, float margin) const {
  const game::Ring* ring = ring_.Get();
  const float edge = ring->radius - margin;
  if (ring->landShape == game::Ring::LandShape::round) return glm::length(p) <= edge;
  return std::fabs(p.x) <= edge && std::fabs(p.y) <= edge;
}

// A stroke throws every piece in front of the robot along its facing, far enough to leave the
// floor: only throw when each of them is on its way into the hole.
bool CleanPilot::ThrowsOnlyIntoTheHole(const engine::Vec2& at, const engine::Vec2& facing) const {
  const engine::Vec2 hole = Flat(ring_->tran_Target->position());
  const float reach = ring_->innerRadius * 0.8f;
  for (const engine::Vec2& q : pieces_) {
    const engine::Vec2 rel = q - at;
    const float ahead = glm::dot(rel, facing), side = std::fabs(Cross(facing, rel));
    if (ahead < 0.3f || ahead > 3.0f || side > 1.4f) continue;
    if (glm::dot(hole - q, facing) <= 0 || std::fabs(Cross(facing, hole - q)) > reach) return false;
  }
  return true;
}

bool CleanPilot::ClearOfObstacles(const engine::Vec2& p, float keep) const {
  for (const Box& b : obstacles_)
    if (glm::length(glm::max(glm::abs(p - b.c) - b.half, engine::Vec2(0))) < keep) return false;
  return true;
}

// Soft costs rather than walls, so that a walker that starts inside a kept-off band (a piece
// against an obstacle) still finds the way out.
float CleanPilot::Penalty(const engine::Vec2& p, Walker who, const engine::Vec2* around) const {
  const game::Ring* ring = ring_.Get();
  const engine::Vec2 hole = Flat(ring->tran_Target->position());
  float cost = 0;
  const bool robot = who == Walker::Robot;
  // A pushing robot drives down onto the floor and drops at once where none is under it.
  const float edge = robot ? (robot_->DropHight ? 1.0f : 0.1f) : 1.0f;
  if (!OnFloor(p, edge)) cost += 60;
  if (robot && glm::length(p - hole) < ring->innerRadius + kRobotReach + 0.2f) cost += 400;
  // The robot runs behind the piece, wider than it: a piece keeps the robot's width off.
  const float keep = robot ? (robot_->DropHight ? kRobotReach + 0.2f : kRobotHalf + 0.35f) : kRobotHalf + 0.6f;
  for (const Box& b : obstacles_) {
    const engine::Vec2 d = glm::max(glm::abs(p - b.c) - b.half, engine::Vec2(0));
    if (glm::length(d) < keep) cost += 200;
  }
  if (around && glm::length(p - *around) < kBehind - 0.25f) cost += 80;
  // Other pieces: brushing past one knocks it away.
  if (robot)
    for (const engine::Vec2& q : pieces_)
      if ((!around || glm::length(q - *around) > 0.1f) && glm::length(p - q) < kRobotReach + 0.3f) cost += 20;
  return cost;
}

std::vector<engine::Vec2> CleanPilot::Plan(const engine::Vec2& from, const engine::Vec2& to, Walker who, const engine::Vec2* around) const {
  const float extent = ring_->radius + 1.5f;
  const int n = static_cast<int>(std::ceil(2 * extent / kCell));
  auto cellOf = [&](const engine::Vec2& p) {
    const int x = std::clamp(static_cast<int>((p.x + extent) / kCell), 0, n - 1);
    const int z = std::clamp(static_cast<int>((p.y + extent) / kCell), 0, n - 1);
    return z * n + x;
  };
  auto centre = [&](int i) { return engine::Vec2((i % n + 0.5f) * kCell - extent, (i / n + 0.5f) * kCell - extent); };
  const int start = cellOf(from), goal = cellOf(to);
  std::vector<float> g(static_cast<size_t>(n) * n, std::numeric_limits<float>::max()), pen(g.size(), -1);
  std::vector<int> came(g.size(), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  g[static_cast<size_t>(start)] = 0;
  open.push({0, start});
  const engine::Vec2 goalAt = centre(goal);
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    if (i == goal) break;
    const float gi = g[static_cast<size_t>(i)];
    if (f - glm::length(centre(i) - goalAt) > gi + 1e-3f) continue;
    const int x = i % n, z = i / n;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((!dx && !dz) || x + dx < 0 || x + dx >= n || z + dz < 0 || z + dz >= n) continue;
        const int j = (z + dz) * n + x + dx;
        float& pj = pen[static_cast<size_t>(j)];
        if (pj < 0) pj = Penalty(centre(j), who, around);
        const float step = (dx && dz ? 1.4142f : 1.0f) * kCell * (1 + pj);
        if (gi + step < g[static_cast<size_t>(j)]) {
          g[static_cast<size_t>(j)] = gi + step;
          came[static_cast<size_t>(j)] = i;
          open.push({gi + step + glm::length(centre(j) - goalAt), j});
        }
      }
  }
  std::vector<engine::Vec2> path;
  if (came[static_cast<size_t>(goal)] < 0 && goal != start) return {to};
  path.push_back(to);
  for (int i = came[static_cast<size_t>(goal)]; i >= 0 && i != start; i = came[static_cast<size_t>(i)]) path.push_back(centre(i));
  std::reverse(path.begin(), path.end());
  return path;
}

engine::Vec2 CleanPilot::Ahead(const std::vector<engine::Vec2>& path, const engine::Vec2& from, float ahead) {
  // Join the path at its nearest point, then walk `ahead` metres along it.
  size_t nearest = 0;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < path.size(); ++i)
    if (const float d = glm::length(path[i] - from); d < best) best = d, nearest = i;
  float left = ahead;
  engine::Vec2 at = path[nearest];
  for (size_t i = nearest + 1; i < path.size(); ++i) {
    const float seg = glm::length(path[i] - at);
    if (seg >= left) return at + (path[i] - at) * (left / seg);
    left -= seg;
    at = path[i];
  }
  return path.back();
}

void CleanPilot::Drop(const std::string& why) {
  if (game::RaceScore* t = target_.Get()) {
    log += why + "; ";
    skipped_.push_back({t, world_->time().time() + 8});
  }
  target_ = nullptr;
  pushing_ = false;
}

game::RaceScore* CleanPilot::ChooseTarget(const engine::Vec2& robot) {
  const game::Ring* ring = ring_.Get();
  const engine::Vec2 hole = Flat(ring->tran_Target->position());
  const double now = world_->time().time();
  std::erase_if(skipped_, [&](const Skip& s) { return s.until <= now; });
  game::RaceScore* best = nullptr;
  float bestValue = 0;
  for (game::RaceScore* s : world_->FindObjectsOfType<game::RaceScore>()) {
    if (s->destroyed()) continue;
    if (std::any_of(skipped_.begin(), skipped_.end(), [&](const Skip& k) { return k.piece == s; })) continue;
    const engine::Vec3 at = s->transform().position();
    const engine::Vec2 p = Flat(at);
    if (at.y < -0.2f || glm::length(p - hole) < ring->innerRadius || !OnFloor(p, 0)) continue;  // on its way down
    const engine::Vec2 u = Unit(hole - p);
    const engine::Vec2 behind = p - u * kBehind;
    // Coming round the piece costs more than coming up behind it.
    const float round = glm::dot(Unit(p - robot), u) < 0 ? 3.0f : 0.0f;
    const float way = glm::length(behind - robot) + round + glm::length(hole - p) + 2;
    const float value = static_cast<float>(s->Score()) / way;
    if (value > bestValue) bestValue = value, best = s;
  }
  return best;
}

void CleanPilot::Steer(const engine::Vec2& dir, float strength) {
  const engine::Vec2 d = Unit(dir) * (pixelsPerUnit_ * std::clamp(strength, 0.02f, 1.0f));
  if (!stick_->Held()) {
    // A drag begins only past the pointer's threshold: a slow one starts with a longer pull.
    stick_->Press(stick_->Center());
    if (glm::length(d) < kDragStart) return stick_->Move(stick_->Center() + Unit(dir) * kDragStart);
  }
  stick_->Move(stick_->Center() + d);
}

void CleanPilot::LetGo() {
  if (stick_->Held()) stick_->LetGo();
  else world_.Step();
}

void CleanPilot::Step() {
  game::PlayerClearRubbish* robot = robot_.Get();
  game::Ring* ring = ring_.Get();
  const double real = world_->time().realtimeSinceStartup();
  if (!robot || !ring || !ring->tran_Target || !stick_ || game::GameManager::mGameState() != game::GameState::Playing ||
      robot->IsDie || real < strokeUntil_) {
    LetGo();
    return;
  }
  const double now = world_->time().time();
  const uint64_t frame = world_->time().frameCount();
  const engine::Vec2 at = Flat(robot->transform().position());
  const engine::Vec2 facing = Unit(Flat(robot->transform().forward()));
  const engine::Vec2 hole = Flat(ring->tran_Target->position());
  const float holeR = ring->innerRadius;

  // Scored (its marker gone), falling, or going nowhere: the next one.
  game::RaceScore* target = target_.Get();
  if (!target && targets > 0 && !log.ends_with("; ")) log += "in; ";
  if (target && (target->transform().position().y < -0.2f || glm::length(Flat(target->transform().position()) - hole) < holeR)) {
    log += "in; ";
    target_ = nullptr;
    target = nullptr;
    pushing_ = false;
  }
  if (target) {
    const float d = glm::length(Flat(target->transform().position()) - hole);
    if (d < bestDistance_ - 0.3f) bestDistance_ = d, progressAt_ = now;
    if (now - progressAt_ > 5) Drop("stuck");
    target = target_.Get();
  }
  if (!target) {
    target = ChooseTarget(at);
    if (!target) {
      LetGo();
      return;
    }
    target_ = target;
    ++targets;
    progressAt_ = now;
    bestDistance_ = glm::length(Flat(target->transform().position()) - hole);
    plannedAt_ = 0;
    log += target->object().name() + " at " + Fmt(Flat(target->transform().position())) + ": ";
  }
  const engine::Vec2 p = Flat(target->transform().position());

  // The piece's way to the hole, and the robot's way to behind it.
  if (plannedAt_ == 0 || frame - plannedAt_ >= kReplanFrames) {
    plannedAt_ = frame;
    pieces_.clear();
    for (game::RaceScore* s : world_->FindObjectsOfType<game::RaceScore>())
      if (!s->destroyed() && s->transform().position().y > -0.2f) pieces_.push_back(Flat(s->transform().position()));
    piecePath_ = Plan(p, hole, Walker::Piece, nullptr);
  }
  engine::Vec2 u = glm::length(hole - p) < holeR + 1.5f ? Unit(hole - p) : Unit(Ahead(piecePath_, p, 2.5f) - p);
  // The robot has to stand on the floor behind the piece, clear of the obstacles: near the
  // edge or an obstacle push along it first.
  for (float turn : {0.f, 15.f, -15.f, 30.f, -30.f, 45.f, -45.f, 60.f, -60.f, 90.f, -90.f})
    if (OnFloor(p - Turn(u, turn) * kBehind, -0.3f) && ClearOfObstacles(p - Turn(u, turn) * kBehind, kRobotReach)) {
      u = Turn(u, turn);
      break;
    }
  const engine::Vec2 behind = p - u * kBehind;
  const engine::Vec2 rel = p - at;
  const float along = glm::dot(rel, u), lat = glm::dot(rel, Perp(u));
  // Lined up behind the piece: drive it on; lost it to a side: round again.
  if (pushing_ ? (along < 0.6f || along > 3.0f || std::fabs(lat) > 0.7f) : (along > 0.9f && along < 2.4f && std::fabs(lat) < 0.35f))
    pushing_ = !pushing_;

  engine::Vec2 dir;
  float strength = 1;
  if (pushing_) {
    dir = u + Perp(u) * std::clamp(lat * 1.2f, -0.5f, 0.5f);
    strength = 0.8f;
    // Stop short of the hole: the piece drops once over it.
    if (glm::length(at - hole) < holeR + kRobotReach - 0.25f) dir = Unit(at - hole), strength = 0.4f;
  } else {
    if (frame == plannedAt_) robotPath_ = Plan(at, behind, Walker::Robot, &p);
    const engine::Vec2 next = Ahead(robotPath_, at, 1.2f);
    dir = Unit(next - at);
    strength = std::clamp(glm::length(behind - at) / 2.5f, 0.3f, 1.0f);
    // Slow among pieces: a bump at full speed sends one flying.
    float nearest = std::numeric_limits<float>::max();
    for (const engine::Vec2& q : pieces_) nearest = std::min(nearest, glm::length(q - at));
    if (nearest < 2.5f) strength = std::min(strength, 0.7f);
  }

  // Pressed against something and going nowhere: back off a little, then on.
  if (glm::length(at - lastAt_) > 0.3f) lastAt_ = at, movedAt_ = now;
  if (now - movedAt_ > 1.5 && now >= backUntil_) {
    backDir_ = Turn(-dir, 30);
    backUntil_ = now + 0.5;
    movedAt_ = now;
    log += "backing off@" + std::to_string(static_cast<int>(now)) + "; ";
  }
  if (now < backUntil_) dir = backDir_, strength = 0.6f;

  // Push mode drives along its facing: turn nearly on the spot before driving.
  if (robot->DropHight) {
    const float c = glm::dot(facing, Unit(dir));
    if (c < 0.75f) strength = std::max(0.03f, strength * (c - 0.25f));
    // Lined up with a piece in front and the hole beyond: lift the finger, the stroke throws it.
    const float miss = std::fabs(Cross(facing, hole - p));
    if (pushing_ && along > 1.0f && along < 2.4f && std::fabs(lat) < 0.6f && glm::dot(facing, Unit(hole - p)) > 0.9f &&
        miss < holeR * 0.8f && glm::length(hole - p) < 8 && ThrowsOnlyIntoTheHole(at, facing)) {
      LetGo();
      ++strokes;
      strokeUntil_ = real + kStrokeRest;
      log += "stroke@" + std::to_string(static_cast<int>(now)) + "; ";
      return;
    }
    // It turns as hard as the stick is off its facing, and a quick turn swats the pieces
    // beside it away with its pusher: near pieces lead the turn by a little only.
    float nearest = std::numeric_limits<float>::max();
    for (const engine::Vec2& q : pieces_) nearest = std::min(nearest, glm::length(q - at));
    const float off = std::atan2(Cross(facing, Unit(dir)), glm::dot(facing, Unit(dir)));
    if (nearest < kSlowTurnNear && std::fabs(off) > glm::radians(kSlowTurnLead))
      dir = Turn(facing, std::copysign(kSlowTurnLead, off));
  }
  Steer(dir, strength);
}

bool CleanPilot::PlayUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = world_->time().time() + maxSeconds;
  bool ok = false;
  while (!(ok = done()) && world_->time().time() < end) Step();
  // The finger comes off the screen, as a player's does, so that a panel's buttons answer.
  if (stick_ && stick_->Held()) stick_->LetGo();
  return ok || done();
}

std::string CleanPilot::Describe() const {
  std::string out = log;
  if (const game::PlayerClearRubbish* r = robot_.Get()) out += "robot at " + Fmt(Flat(r->transform().position()));
  if (const game::Ring* ring = ring_.Get(); ring && ring->tran_Target)
    out += ", hole at " + Fmt(Flat(ring->tran_Target->position())) + " r " + std::to_string(ring->innerRadius);
  if (const game::RaceScore* t = target_.Get()) out += ", after " + t->object().name() + " at " + Fmt(Flat(t->transform().position()));
  out += ", state " + std::to_string(static_cast<int>(game::GameManager::mGameState()));
  return out;
}

}  // namespace testing_support
