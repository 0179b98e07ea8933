/*
 * Finds the shared top canvas by its path and remembers it, so later calls skip the scene search.
 */
#include "game/ui/CanvasTop.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct Cached {
  engine::Ref<engine::SceneObject> canvas;
};
}  // namespace

engine::SceneObject* CanvasTop::Find() {
  Cached* c = WorldStatics::Current<Cached>();
  if (!c) return nullptr;
  if (engine::SceneObject* live = c->canvas.Get()) return live;
  engine::SceneObject* found = engine::World::Current()->Find(kPath);
  // A miss is not cached, so a canvas that is loaded later can still be found by the next call.
  if (!found) {
    engine::Log::ErrorOnce("CanvasTop.Missing", "no \"Common/CanvasTop\" in the loaded scenes: dialogs and tips cannot show");
    return nullptr;
  }
  c->canvas = found;
  return found;
}

}  // namespace game
