#pragma once
// The preferences store: typed int / float / string values by key. A key holds one type at a
// time; reading it as another type answers the default. Every set is visible at once and is
// written through to the file at once as its own transaction, so a crash of the process loses
// no completed set; Save() additionally forces everything to the disk (power loss).
// Reads come from an in-memory copy. Main thread only.
//
// When the file cannot take a write (a full disk, a read-only or locked file, an I/O error)
// the store says so on standard error (once per kind of trouble, whatever the log switch
// says), turns not Healthy(), keeps the changed values in memory and writes them all with
// the next write that succeeds; only a file that is positively damaged is ever moved aside.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A store backed by an SQLite file (created if missing). A damaged file (SQLite finds it
  // corrupt or not a database, its quick check fails, its table is not ours) is moved aside
  // (renamed "<path>.damaged-<date>", never deleted, with an error) and a fresh store is
  // started in its place. A file that cannot be used for any other reason is left exactly as
  // it is: the store starts from what can be read of it, not healthy, and writes to it as
  // soon as it can (never, this run, when nothing of it could be read).
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
  // Nothing reaches the disk: for tests.
  static std::unique_ptr<PrefsStore> InMemory();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every earlier write durable on disk, even against power loss.
  void Save();

  // Holds the writes of a change that spans several keys until the outermost group ends,
  // then commits them as one transaction, so a crash keeps either all of them or none.
  // Reads see every set at once as always; Save() inside a group waits for its end.
  //   { PrefsStore::WriteGroup group(Prefs::Store()); store.SetInt(a, 1); store.SetInt(b, 2); }
  class WriteGroup {
   public:
    explicit WriteGroup(PrefsStore& store);
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

   private:
    PrefsStore& store_;
  };
  bool InWriteGroup() const;
  // Called after every transaction that reached the file (tests stop a process there).
  void SetCommitHook(std::function<void()> hook);

  // The file behind the store; empty while it runs in memory.
  const std::string& Path() const;
  // False while changes cannot reach the file; they are then held in memory. A store in
  // memory is always healthy.
  bool Healthy() const;

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The process's store, used by game code: Prefs::GetInt("CITY_HP_KEY", 0).
class Prefs {
 public:
  // Opens "<AppPaths::DataDirectory()>/prefs.sqlite" on first use unless a store was set.
  static PrefsStore& Store();
  // Tests install their own store (not owned); nullptr closes the default store too, so the
  // next use opens the file again from the current data directory.
  static void SetStore(PrefsStore* store);

  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0) { return Store().GetFloat(key, def); }
  static std::string GetString(std::string_view key, std::string_view def = "") { return Store().GetString(key, def); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }
};

}  // namespace engine
