#pragma once
// The string-keyed event bus of the loaded scenes. Each scene that uses it holds one
// EventManager object; a new scene starts with an empty table, so listeners register in the
// scene where they live and stop listening when they are disabled or destroyed.
//
//   EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &ResUI::Refresh));
//   EventManager::StartListening(EventNames::EVENT_RESTORE_HP, Callback<float>(this, &PlayerBase::OnRestoreHp));
//   EventManager::TriggerEvent(EventNames::EVENT_RESOURCE_UPDATE);
//   EventManager::TriggerEvent<float>(EventNames::EVENT_RESTORE_HP, 0.2f);
//
// The first listener of a name fixes its argument type while the name has listeners: a
// listener of another type is refused (an error in the log), and a trigger of another type
// reaches nobody.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/core/MulticastCallback.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace game {

class EventManager : public engine::Component {
 public:
  // The bus of the loaded scenes (the first active one), or nullptr.
  static EventManager* instance();

  static void StartListening(std::string_view eventName, const Callback<>& listener) { Start<>(eventName, listener); }
  template <class T>
  static void StartListening(std::string_view eventName, const Callback<T>& listener) {
    Start<T>(eventName, listener);
  }
  static void StopListening(std::string_view eventName, const Callback<>& listener) { Stop<>(eventName, listener); }
  template <class T>
  static void StopListening(std::string_view eventName, const Callback<T>& listener) {
    Stop<T>(eventName, listener);
  }

  static void TriggerEvent(std::string_view eventName) { Trigger<>(eventName); }
  // T is given explicitly and must be the listeners' type exactly (float, not double).
  template <class T>
  static void TriggerEvent(std::string_view eventName, std::type_identity_t<const T&> argument) {
    Trigger<T>(eventName, argument);
  }

  // For tests and diagnostics: how many callbacks the name's chain holds (0 when none).
  static int ListenerCount(std::string_view eventName);

  void Awake() override;

 private:
  struct ChainBase {
    virtual ~ChainBase() = default;
    virtual bool IsEmpty() const = 0;
    virtual int Count() const = 0;
    virtual const char* TypeName() const = 0;
  };
  template <class... A>
  struct Chain : ChainBase {
    MulticastCallback<A...> callbacks;
    bool IsEmpty() const override { return callbacks.IsEmpty(); }
    int Count() const override { return callbacks.Count(); }
    const char* TypeName() const override { return typeid(void (*)(A...)).name(); }
  };
  using Table = std::map<std::string, std::unique_ptr<ChainBase>, std::less<>>;

  static void RefuseCast(std::string_view what, std::string_view eventName, const ChainBase& stored, const char* given);
  static void NoBus(std::string_view eventName);

  template <class... A>
  static void Start(std::string_view eventName, const Callback<A...>& listener) {
    EventManager* bus = instance();
    if (!bus) {
      NoBus(eventName);
      return;
    }
    auto it = bus->eventDictionary_->find(eventName);
    if (it == bus->eventDictionary_->end()) {
      auto chain = std::make_unique<Chain<A...>>();
      chain->callbacks.Add(listener);
      bus->eventDictionary_->emplace(std::string(eventName), std::move(chain));
      return;
    }
    auto* typed = dynamic_cast<Chain<A...>*>(it->second.get());
    if (!typed) {
      if (!it->second->IsEmpty()) {
        RefuseCast("StartListening", eventName, *it->second, typeid(void (*)(A...)).name());
        return;
      }
      // The chain emptied: the next listener fixes the type anew.
      it->second = std::make_unique<Chain<A...>>();
      typed = static_cast<Chain<A...>*>(it->second.get());
    }
    typed->callbacks.Add(listener);
  }

  template <class... A>
  static void Stop(std::string_view eventName, const Callback<A...>& listener) {
    EventManager* bus = LiveBus();
    if (!bus) return;
    auto it = bus->eventDictionary_->find(eventName);
    if (it == bus->eventDictionary_->end()) return;
    auto* typed = dynamic_cast<Chain<A...>*>(it->second.get());
    if (!typed) {
      if (!it->second->IsEmpty()) RefuseCast("StopListening", eventName, *it->second, typeid(void (*)(A...)).name());
      return;
    }
    typed->callbacks.Remove(listener);
  }

  template <class... A>
  static void Trigger(std::string_view eventName, const std::remove_reference_t<A>&... args) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->eventDictionary_->find(eventName);
    if (it == bus->eventDictionary_->end()) return;
    auto* typed = dynamic_cast<Chain<A...>*>(it->second.get());
    if (!typed) return;
    // Over a copy of the chain: listeners may start or stop listening while it runs.
    MulticastCallback<A...> snapshot = typed->callbacks;
    snapshot.Invoke(args...);
  }

  // The known bus if it is still alive; no search (stopping during a teardown does nothing).
  static EventManager* LiveBus();

  static inline engine::Ref<EventManager> eventManager;
  std::unique_ptr<Table> eventDictionary_;
};

}  // namespace game
