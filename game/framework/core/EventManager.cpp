/*
 * Locates the current world's bus and reports listeners it cannot accept. Starting, triggering and
 * counting go through instance(), which searches the world when the remembered bus is gone or
 * belongs to another world; stopping uses LiveBus alone.
 */
#include "game/framework/core/EventManager.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<EventManager>("EventManager");

std::string Readable(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && d) ? d : mangled;
  // The demangler allocates its result with malloc, so it is freed once copied. On failure the
  // pointer is null, which free ignores, and the mangled name is returned.
  std::free(d);
  return s;
}
}  // namespace

EventManager* EventManager::LiveBus() {
  EventManager* bus = eventManager.Get();
  if (!bus || &bus->world() != engine::World::Current()) return nullptr;
  return bus;
}

EventManager* EventManager::instance() {
  if (EventManager* bus = LiveBus()) return bus;
  engine::World* world = engine::World::Current();
  EventManager* found = world ? world->FindObjectOfType<EventManager>() : nullptr;
  eventManager = found;
  // Callers use the table without a null check, so it must exist even if the found object's Awake
  // has not run; Awake then keeps this one and its listeners.
  if (found && !found->eventDictionary_) found->eventDictionary_ = std::make_unique<Table>();
  return found;
}

void EventManager::Awake() {
  if (!eventDictionary_) eventDictionary_ = std::make_unique<Table>();
}

int EventManager::ListenerCount(std::string_view eventName) {
  EventManager* bus = instance();
  if (!bus) return 0;
  auto it = bus->eventDictionary_->find(eventName);
  if (it == bus->eventDictionary_->end()) return 0;
  return it->second->Count();
}

void EventManager::RefuseCast(std::string_view what, std::string_view eventName, const ChainBase& stored, const char* given) {
  engine::Log::Error("InvalidCastException: {} \"{}\": listeners of \"{}\" take {}, not {}", what, eventName, eventName,
                     Readable(stored.TypeName()), Readable(given));
}

void EventManager::NoBus(std::string_view eventName) {
  // The key includes the event name, so each name gets its own report.
  engine::Log::ErrorOnce(std::string("EventManager:nobus:") + std::string(eventName),
                         fmt::format("StartListening \"{}\": no EventManager in the loaded scenes", eventName));
}

}  // namespace game
