#include "engine/prefs/PrefsFile.h"

#include "engine/core/Log.h"
#include "engine/prefs/StorageFaults.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>

// On-disk form: one table, one row per key, the type beside the value so that a key keeps its
// type across runs. Journal: WAL with synchronous=NORMAL. A commit then appends to the WAL
// with a plain write() and no fsync, which costs microseconds (the game sets values about
// twice a second) and still survives a crash or kill of the process, because the data is in
// the kernel's cache as soon as the commit returns. What NORMAL gives up is the last commits
// on power loss, never the file's consistency; Checkpoint() closes that gap, syncing the WAL,
// copying it into the main file and syncing that.

namespace engine::prefs {
namespace {

enum class Kind : int { Int = 1, Float = 2, String = 3 };

// Another process holding the file: wait this long on the main thread, then keep the value
// in memory and try again with the next write.
constexpr int kBusyWaitMs = 40;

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
  // Runs a statement that returns no rows; answers SQLITE_OK or the failure.
  int Run() {
    int rc = sqlite3_step(s_);
    sqlite3_clear_bindings(s_);
    sqlite3_reset(s_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Reads every row; SQLITE_OK or the failure (then `values` is left as it was).
int ReadRows(sqlite3* db, const std::string& path, ValueMap& values) {
  Statement all;
  if (!all.Prepare(db, "SELECT key, type, value FROM prefs")) return sqlite3_errcode(db);
  ValueMap read;
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = all.get();
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
    int type = sqlite3_column_int(s, 1);
    switch (static_cast<Kind>(type)) {
      case Kind::Int: {
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
          Log::Warn("preferences: '{}' in '{}' holds {} (too large for an int); left unread", key, path, v);
          continue;
        }
        read[std::move(key)] = static_cast<int>(v);
        break;
      }
      case Kind::Float:
        read[std::move(key)] = sqlite3_column_type(s, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                        : static_cast<float>(sqlite3_column_double(s, 2));
        break;
      case Kind::String: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        read[std::move(key)] = std::string(text ? text : "", sqlite3_column_bytes(s, 2));
        break;
      }
      default:
        Log::Warn("preferences: '{}' in '{}' has an unknown type {}; left unread", key, path, type);
        break;
    }
  }
  if (rc != SQLITE_DONE) return rc;
  values = std::move(read);
  return SQLITE_OK;
}

// "file:" URI of a path, for the open flags a plain name cannot carry.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("-._~/", c)) uri += static_cast<char>(c);
    else uri += fmt::format("%{:02X}", c);
  }
  return uri + "?" + query;
}

}  // namespace

struct PrefsFile::Statements {
  Statement put, del, delAll, checkpoint, begin, commit, rollback;
  void Finalize() {
    for (Statement* s : {&put, &del, &delAll, &checkpoint, &begin, &commit, &rollback}) s->Finalize();
  }
};

PrefsFile::PrefsFile(std::string path) : path_(std::move(path)), st_(std::make_unique<Statements>()) {}

PrefsFile::~PrefsFile() {
  st_->Finalize();
  sqlite3_close_v2(db_);  // a clean close also folds the write-ahead log back into the file
}

PrefsFile::OpenResult PrefsFile::Open(const std::string& path, ValueMap& values) {
  std::unique_ptr<PrefsFile> f(new PrefsFile(path));
  OpenResult r = f->OpenInto(values);
  if (r.outcome == Outcome::Open) r.file = std::move(f);
  return r;
}

PrefsFile::OpenResult PrefsFile::OpenInto(ValueMap& values) {
  auto fail = [this](int code, const char* step, Outcome outcome = Outcome::Unusable) {
    if (outcome == Outcome::Unusable && IsDamage(code)) outcome = Outcome::Damaged;
    return OpenResult{outcome, code, fmt::format("{}: {}", step, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)), nullptr};
  };
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           StorageFaults::VfsName());
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  // A file SQLite could only open for reading (its permissions, a read-only mount).
  if (sqlite3_db_readonly(db_, "main") == 1)
    return OpenResult{Outcome::Unusable, SQLITE_READONLY, "open: the file is read-only", nullptr};

  // Everything that can find the file damaged runs before anything writes to it, so that a
  // file moved aside is kept exactly as it was found.
  {
    Statement check;
    if (!check.Prepare(db_, "PRAGMA quick_check")) return fail(sqlite3_errcode(db_), "check");
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc, "check");
    auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!answer || std::strcmp(answer, "ok") != 0)
      return OpenResult{Outcome::Damaged, SQLITE_CORRUPT, fmt::format("integrity check: {}", answer ? answer : "no answer"),
                        nullptr};
  }
  // A table of another shape (not ours) fails to take our statements with a plain SQL error.
  bool haveTable = false;
  {
    Statement find;
    if (!find.Prepare(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'")) return fail(sqlite3_errcode(db_), "schema");
    rc = sqlite3_step(find.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "schema");
    haveTable = rc == SQLITE_ROW;
  }
  if (haveTable && (rc = PrepareStatements()) != SQLITE_OK)
    return fail(rc, "prepare", (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Outcome::Unusable);
  // The log first: a new file's table is then made by one unsynced commit to it.
  {
    Statement wal;
    if (!wal.Prepare(db_, "PRAGMA journal_mode=WAL")) return fail(sqlite3_errcode(db_), "journal");
    rc = sqlite3_step(wal.get());
    if (rc != SQLITE_ROW) return fail(rc, "journal");
    auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
    if (!mode || std::strcmp(mode, "wal") != 0)
      return OpenResult{Outcome::Unusable, SQLITE_CANTOPEN, "journal: the file cannot use a write-ahead log", nullptr};
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(sqlite3_errcode(db_), "synchronous");
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                   "WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    rc = sqlite3_errcode(db_);
    // A plain SQL error here is another kind of object under our name.
    return fail(rc, "create", (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Outcome::Unusable);
  }
  if (!haveTable && (rc = PrepareStatements()) != SQLITE_OK)
    return fail(rc, "prepare", (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Outcome::Unusable);
  if ((rc = ReadRows(db_, path_, values)) != SQLITE_OK) return fail(rc, "read");
  return OpenResult{Outcome::Open, SQLITE_OK, {}, nullptr};
}

int PrefsFile::PrepareStatements() {
  Statements& s = *st_;
  bool ok = s.put.Prepare(db_,
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
            s.del.Prepare(db_, "DELETE FROM prefs WHERE key = ?1") && s.delAll.Prepare(db_, "DELETE FROM prefs") &&
            s.checkpoint.Prepare(db_, "PRAGMA wal_checkpoint(FULL)") && s.begin.Prepare(db_, "BEGIN IMMEDIATE") &&
            s.commit.Prepare(db_, "COMMIT") && s.rollback.Prepare(db_, "ROLLBACK");
  return ok ? SQLITE_OK : sqlite3_errcode(db_);
}

bool PrefsFile::ReadOnly(const std::string& path, ValueMap& values) {
  auto read = [&](const char* name, int flags, const char* setup) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name, &db, flags | SQLITE_OPEN_NOMUTEX, StorageFaults::VfsName());
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyWaitMs);
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      if (setup) rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = ReadRows(db, path, values);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
  };
  // Plainly for reading: works whenever the shared-memory index can be used.
  if (read(path.c_str(), SQLITE_OPEN_READONLY, nullptr)) return true;
  // Without it (no room to make it): one connection keeps the index in its own memory; it
  // writes nothing, not even the checkpoint a last connection makes on closing.
  if (read(path.c_str(), SQLITE_OPEN_READWRITE, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1")) return true;
  // The main file alone, as an immutable file, is the whole save only while no log holds
  // commits not yet folded into it: else it would answer older progress.
  std::error_code ec;
  const auto logSize = std::filesystem::file_size(path + "-wal", ec);
  if (!ec && logSize > 0) return false;
  return read(FileUri(path, "immutable=1").c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

int PrefsFile::Write(std::string_view key, const Value* v) {
  if (!v) {
    sqlite3_bind_text(st_->del.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return st_->del.Run();
  }
  sqlite3_stmt* s = st_->put.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  switch (v->index()) {
    case 0:
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int));
      sqlite3_bind_int64(s, 3, std::get<int>(*v));
      break;
    case 1:
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float));
      sqlite3_bind_double(s, 3, std::get<float>(*v));  // NaN is stored as NULL and read back as NaN
      break;
    default: {
      auto& str = std::get<std::string>(*v);
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::String));
      sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
      break;
    }
  }
  return st_->put.Run();
}

int PrefsFile::WriteAll(const ValueMap& values, const KeySet& keys, bool clearFirst) {
  int rc = st_->begin.Run();
  if (rc != SQLITE_OK) return rc;
  if (clearFirst) rc = st_->delAll.Run();
  for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end(); ++it) {
    auto v = values.find(*it);
    rc = Write(*it, v == values.end() ? nullptr : &v->second);
  }
  if (rc == SQLITE_OK) rc = st_->commit.Run();
  // SQLite ends some failed transactions by itself (a full disk, an I/O error).
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) st_->rollback.Run();
  return rc;
}

int PrefsFile::Checkpoint() {
  sqlite3_stmt* s = st_->checkpoint.get();
  int rc = sqlite3_step(s);
  // The first column is 1 when a reader kept the checkpoint from completing.
  const int result = rc != SQLITE_ROW ? rc : sqlite3_column_int(s, 0) == 0 ? SQLITE_OK : SQLITE_BUSY;
  sqlite3_reset(s);
  return result;
}

const char* DescribeFailure(int code) {
  // Growing the shared-memory index writes to the disk; it fails for want of space.
  if (code == SQLITE_IOERR_SHMSIZE) return "the disk is full";
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "the file is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program holds it locked";
    case SQLITE_IOERR: return "the device reports an input/output error";
    case SQLITE_CANTOPEN: return "it cannot be opened";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "it is damaged";
    default: return "it cannot be written";
  }
}

}  // namespace engine::prefs
