#pragma once
// The SQLite file behind a preferences store (internal to engine/prefs; game code uses
// PrefsStore). Opening tells a damaged file (positive evidence only: SQLite finds it corrupt
// or not a database, the quick check fails, the table is not ours) from one that merely
// cannot be used now (a full disk, a read-only or locked file, an I/O error), which must
// be left exactly as it is.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

using Value = std::variant<int, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::set<std::string, std::less<>>;

// SQLite result codes travel as plain ints; 0 is success.
inline constexpr int kOk = 0;

class PrefsFile {
 public:
  enum class Outcome { Open, Damaged, Unusable };
  struct OpenResult {
    Outcome outcome = Outcome::Unusable;
    int code = 0;       // the SQLite result code of the failure
    std::string error;  // what failed, for the player
    std::unique_ptr<PrefsFile> file;
  };

  // Opens (or creates) the file and reads every value into `values`.
  static OpenResult Open(const std::string& path, ValueMap& values);
  // Reads the values of a file that cannot be opened for writing, touching nothing; false
  // when even that fails.
  static bool ReadOnly(const std::string& path, ValueMap& values);

  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // One key's value (or its absence) as its own transaction.
  int Write(std::string_view key, const Value* value);
  // Every key of `keys` as it stands in `values` (absent ones deleted), after deleting
  // everything when `clearFirst`: one transaction, all or nothing.
  int WriteAll(const ValueMap& values, const KeySet& keys, bool clearFirst);
  // Syncs the write-ahead log and folds it into the main file.
  int Checkpoint();

 private:
  struct Statements;
  explicit PrefsFile(std::string path);
  OpenResult OpenInto(ValueMap& values);
  int PrepareStatements();

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> st_;
};

// Short words for what a failure code means to the player ("the disk is full").
const char* DescribeFailure(int code);

}  // namespace engine::prefs
