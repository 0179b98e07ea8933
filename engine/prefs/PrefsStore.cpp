#include "engine/prefs/PrefsStore.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <variant>

// On-disk form: one table, one row per key, the type beside the value so that a key keeps its
// type across runs. Journal: WAL with synchronous=NORMAL. A commit then appends to the WAL
// with a plain write() and no fsync, which costs microseconds (the game sets values about
// twice a second) and still survives a crash or kill of the process, because the data is in
// the kernel's cache as soon as the commit returns. What NORMAL gives up is the last commits
// on power loss, never the file's consistency; Save() closes that gap with a full checkpoint,
// which syncs the WAL, copies it into the main file and syncs that.

namespace engine {
namespace {

enum class Kind : int { Int = 1, Float = 2, String = 3 };
using Value = std::variant<int, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) {
    float g = std::get<float>(b);
    return std::memcmp(f, &g, sizeof g) == 0;  // NaN and -0 compare by their bits
  }
  return a == b;
}

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }
  void Finalize() {
    sqlite3_finalize(s_);
    s_ = nullptr;
  }
  bool Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) == SQLITE_OK; }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Why an open failed decides what happens to the file.
enum class OpenFailure { None, Damaged, InUse, CannotOpen };

class SqliteFile {
 public:
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  ~SqliteFile() {
    for (Statement* st : {&put_, &delete_, &deleteAll_, &checkpoint_}) st->Finalize();
    sqlite3_close_v2(db_);  // a clean close also folds the write-ahead log back into the file
  }

  static std::unique_ptr<SqliteFile> Open(const std::string& path, ValueMap& values, OpenFailure& failure,
                                          std::string& error) {
    std::unique_ptr<SqliteFile> f(new SqliteFile(path));
    failure = f->OpenInto(values, error);
    if (failure != OpenFailure::None) return nullptr;
    return f;
  }

  bool Put(std::string_view key, const Value& v) {
    sqlite3_stmt* s = put_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (v.index()) {
      case 0:
        sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int64(s, 3, std::get<int>(v));
        break;
      case 1:
        sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(s, 3, std::get<float>(v));  // NaN is stored as NULL and read back as NaN
        break;
      default: {
        auto& str = std::get<std::string>(v);
        sqlite3_bind_int(s, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
        break;
      }
    }
    return Run(s, "write", key);
  }

  bool Delete(std::string_view key) {
    sqlite3_bind_text(delete_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(delete_.get(), "delete", key);
  }

  bool DeleteAll() { return Run(deleteAll_.get(), "delete all", ""); }

  void Checkpoint() {
    sqlite3_stmt* s = checkpoint_.get();
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_ROW && sqlite3_column_int(s, 0) == 0;
    sqlite3_reset(s);
    if (!ok) Log::Error("preferences: saving '{}' did not complete: {}", path_, sqlite3_errmsg(db_));
  }

 private:
  explicit SqliteFile(std::string path) : path_(std::move(path)) {}

  bool Run(sqlite3_stmt* s, const char* what, std::string_view key) {
    int rc = sqlite3_step(s);
    sqlite3_clear_bindings(s);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    // Once per run: a full disk would otherwise log twice a second. The value stays visible.
    Log::ErrorOnce("prefs.write:" + path_, fmt::format("preferences: {} of '{}' in '{}' failed: {}", what, key, path_,
                                                       sqlite3_errstr(rc)));
    return false;
  }

  static bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  OpenFailure Classify(int rc, std::string& error, const char* step) {
    error = fmt::format("{}: {}", step, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenFailure::InUse;
    if (primary == SQLITE_CANTOPEN && !std::filesystem::exists(path_)) return OpenFailure::CannotOpen;
    return OpenFailure::Damaged;
  }

  OpenFailure OpenInto(ValueMap& values, std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Classify(rc, error, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Everything that can find the file damaged runs before anything writes to it, so that a
    // file moved aside is kept exactly as it was found.
    {
      Statement check;
      if (!check.Prepare(db_, "PRAGMA quick_check")) return Classify(sqlite3_errcode(db_), error, "check");
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return Classify(rc, error, "check");
      auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!answer || std::strcmp(answer, "ok") != 0) {
        error = fmt::format("integrity check: {}", answer ? answer : "no answer");
        return OpenFailure::Damaged;
      }
    }
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
              "WITHOUT ROWID"))
      return Classify(sqlite3_errcode(db_), error, "create");
    // A table of another shape (not ours) fails here.
    if (!put_.Prepare(db_,
                      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !delete_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1") || !deleteAll_.Prepare(db_, "DELETE FROM prefs") ||
        !checkpoint_.Prepare(db_, "PRAGMA wal_checkpoint(FULL)"))
      return Classify(sqlite3_errcode(db_), error, "prepare");
    {
      Statement wal;
      if (!wal.Prepare(db_, "PRAGMA journal_mode=WAL")) return Classify(sqlite3_errcode(db_), error, "journal");
      rc = sqlite3_step(wal.get());
      if (rc != SQLITE_ROW) return Classify(rc, error, "journal");
      auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
      if (!mode || std::strcmp(mode, "wal") != 0) {
        error = "the file cannot use a write-ahead log (read-only?)";
        return OpenFailure::Damaged;
      }
    }
    if (!Exec(db_, "PRAGMA synchronous=NORMAL")) return Classify(sqlite3_errcode(db_), error, "synchronous");

    Statement all;
    if (!all.Prepare(db_, "SELECT key, type, value FROM prefs")) return Classify(sqlite3_errcode(db_), error, "read");
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = all.get();
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
      int type = sqlite3_column_int(s, 1);
      switch (static_cast<Kind>(type)) {
        case Kind::Int: {
          sqlite3_int64 v = sqlite3_column_int64(s, 2);
          if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            Log::Warn("preferences: '{}' in '{}' holds {} (too large for an int); left unread", key, path_, v);
            continue;
          }
          values[std::move(key)] = static_cast<int>(v);
          break;
        }
        case Kind::Float:
          values[std::move(key)] = sqlite3_column_type(s, 2) == SQLITE_NULL
                                       ? std::numeric_limits<float>::quiet_NaN()
                                       : static_cast<float>(sqlite3_column_double(s, 2));
          break;
        case Kind::String: {
          auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
          values[std::move(key)] = std::string(text ? text : "", sqlite3_column_bytes(s, 2));
          break;
        }
        default:
          Log::Warn("preferences: '{}' in '{}' has an unknown type {}; left unread", key, path_, type);
          break;
      }
    }
    if (rc != SQLITE_DONE) {
      values.clear();
      return Classify(rc, error, "read");
    }
    return OpenFailure::None;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement put_, delete_, deleteAll_, checkpoint_;
};

std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Renames the file and its companions; answers the new name, or empty when it could not move.
std::string MoveAside(const std::string& path) {
  std::string aside = AsideName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("preferences: cannot move the damaged file '{}' aside: {}", path, ec.message());
    return {};
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code e2;
    if (std::filesystem::exists(path + suffix, e2)) std::filesystem::rename(path + suffix, aside + suffix, e2);
  }
  return aside;
}

}  // namespace

struct PrefsStore::Impl {
  ValueMap values;
  std::unique_ptr<SqliteFile> file;
  std::string path;

  const Value* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  void Set(std::string_view key, Value v) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (SameValue(it->second, v)) return;  // nothing new to write
      it->second = std::move(v);
    } else {
      it = values.emplace(std::string(key), std::move(v)).first;
    }
    if (file) file->Put(key, it->second);
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  OpenFailure failure;
  std::string error;
  impl->file = SqliteFile::Open(path, impl->values, failure, error);
  if (failure == OpenFailure::Damaged) {
    std::string aside = MoveAside(path);
    if (!aside.empty()) {
      Log::Error("preferences: '{}' is damaged or unreadable ({}); kept as '{}', starting a fresh store", path, error,
                 aside);
      impl->values.clear();
      impl->file = SqliteFile::Open(path, impl->values, failure, error);
    }
  }
  if (!impl->file) {
    impl->values.clear();
    Log::Error("preferences: cannot use '{}' ({}); this run keeps its settings in memory only", path, error);
  } else {
    impl->path = path;
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = impl_->Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = impl_->Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = impl_->Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { impl_->Set(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  if (impl_->file) impl_->file->Delete(key);
}

void PrefsStore::DeleteAll() {
  impl_->values.clear();
  if (impl_->file) impl_->file->DeleteAll();
}

void PrefsStore::Save() {
  if (impl_->file) impl_->file->Checkpoint();
}

const std::string& PrefsStore::Path() const { return impl_->path; }

namespace {
struct ProcessStore {
  std::unique_ptr<PrefsStore> owned;
  PrefsStore* current = nullptr;
};
ProcessStore& Process() {
  static ProcessStore p;
  return p;
}
}  // namespace

PrefsStore& Prefs::Store() {
  ProcessStore& p = Process();
  if (!p.current) {
    if (!p.owned) p.owned = PrefsStore::OpenFile(AppPaths::DataDirectory() + "/prefs.sqlite");
    p.current = p.owned.get();
  }
  return *p.current;
}

void Prefs::SetStore(PrefsStore* store) {
  ProcessStore& p = Process();
  p.current = store;
  if (!store) p.owned.reset();
}

}  // namespace engine
