/*
 * Logs each tip and appends it to lists kept in the current world's Shown slot, so a new world
 * starts with none. Without a world a tip is only logged and Clear does nothing.
 */
#include "game/framework/core/TipSink.h"

#include "engine/core/Log.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct Shown {
  std::vector<std::string> fly;
  std::vector<std::pair<GameConstant::ResType, int>> res;
};
// The getters return references, so with no world they need an empty object that outlives the
// call.
const Shown kNone;
}  // namespace

void TipSink::ShowFlyTip(const std::string& text) {
  engine::Log::Info("Tip: {}", text);
  if (Shown* s = WorldStatics::Current<Shown>()) s->fly.push_back(text);
}

void TipSink::AddResTip(GameConstant::ResType type, int n) {
  engine::Log::Info("Tip: +{} {}", n, EnumName(type));
  if (Shown* s = WorldStatics::Current<Shown>()) s->res.emplace_back(type, n);
}

const std::vector<std::string>& TipSink::FlyTips() {
  const Shown* s = WorldStatics::Current<Shown>();
  return s ? s->fly : kNone.fly;
}

const std::vector<std::pair<GameConstant::ResType, int>>& TipSink::ResTips() {
  const Shown* s = WorldStatics::Current<Shown>();
  return s ? s->res : kNone.res;
}

void TipSink::Clear() {
  if (Shown* s = WorldStatics::Current<Shown>()) *s = Shown{};
}

}  // namespace game
