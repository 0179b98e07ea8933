/*
 * Picks the store that records are read from and written to. Current returns the store given to
 * Set, or else one shared preferences-backed store; which form of that store is built depends on
 * whether the preferences header is found at compile time.
 */
#include "game/data/RecordStore.h"

#include "engine/core/Log.h"

#if __has_include("engine/prefs/PrefsStore.h")
#include "engine/prefs/PrefsStore.h"
#define GOOLER_HAS_PREFS 1
#else
#include <map>
#endif

namespace game {
namespace {

#ifdef GOOLER_HAS_PREFS
class PrefsRecordStore final : public RecordStore {
 public:
  std::string GetString(const std::string& key, const std::string& def) override { return engine::Prefs::GetString(key, def); }
  void SetString(const std::string& key, const std::string& value) override { engine::Prefs::SetString(key, value); }
  void Save() override { engine::Prefs::Save(); }
};
#else
// Until the preferences store is part of the build, records live for the process only.
class PrefsRecordStore final : public RecordStore {
 public:
  std::string GetString(const std::string& key, const std::string& def) override {
    Warn();
    auto it = values_.find(key);
    // A missing key gives the caller's default without storing it.
    return it == values_.end() ? def : it->second;
  }
  void SetString(const std::string& key, const std::string& value) override {
    Warn();
    values_[key] = value;
  }
  void Save() override {}

 private:
  static void Warn() { engine::Log::ErrorOnce("records-no-prefs", "no preferences store in this build: records are not kept"); }
  std::map<std::string, std::string> values_;
};
#endif

// A static inside a function is ready on first use, even when another file's static initialiser
// asks for the store.
RecordStore*& Override() {
  static RecordStore* s = nullptr;
  return s;
}

}  // namespace

RecordStore& RecordStore::Current() {
  if (RecordStore* s = Override()) return *s;
  static PrefsRecordStore prefs;
  return prefs;
}

// Only the pointer is kept, so the caller owns the store and must call Set(nullptr) before
// destroying it.
void RecordStore::Set(RecordStore* store) { Override() = store; }

}  // namespace game
