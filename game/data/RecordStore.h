#pragma once
// Where JSON records live: string values under keys of the preferences store. The game uses
// the preferences store; tests may put their own store in its place.
#include <string>

namespace game {

class RecordStore {
 public:
  virtual ~RecordStore() = default;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Makes every write so far durable.
  virtual void Save() = 0;

  // The store records use: the one set, else the preferences store.
  static RecordStore& Current();
  // nullptr goes back to the preferences store.
  static void Set(RecordStore* store);
};

}  // namespace game
