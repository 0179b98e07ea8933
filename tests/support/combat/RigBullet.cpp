/*
 * Records bullet launches in one process-wide log that weapon tests read back. Register() supplies
 * the template, InitBullet() appends an entry per launch, and Clear() empties the log, which
 * otherwise carries over from one world to the next.
 */
#include "tests/support/combat/RigBullet.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace testing_support {
namespace {
// Runs during static initialisation, so the type name used in the template is known early.
const bool kReg = engine::RegisterComponent<RigBullet>("RigBullet");
std::vector<RigBullet::Launch>& Log() {
  static std::vector<RigBullet::Launch> log;
  return log;
}
}  // namespace

void RigBullet::InitBullet(game::UserType from, const engine::Vec3& lookAt, const game::BulletData& bulletData) {
  // The base goes first, because the entry below reads mBulletData and startSpeed after its work.
  game::BulletBase::InitBullet(from, lookAt, bulletData);
  Log().push_back(Launch{this, from, transform().position(), transform().forward(), mBulletData, startSpeed,
                         world().time().frameCount(), world().time().time()});
}

void RigBullet::Register(engine::World& world) {
  world.resources().AddText("Prefabs/Test/RigBullet", R"({"name": "RigBullet", "components": [
    {"type": "RigBullet", "maxLifeTime": 0, "mFromPlayerLayerMask": ["Enemy"], "mFromEnemyLayerMask": ["Player"]}]})");
}

const std::vector<RigBullet::Launch>& RigBullet::Launches() { return Log(); }
void RigBullet::Clear() { Log().clear(); }

}  // namespace testing_support
