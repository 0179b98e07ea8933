/*
 * Exercises a typed key-value store kept in an SQLite file or in memory, and the static front that
 * forwards to it. The usual path is to write through one store, let it close, and read back
 * through a second store, so that a value held just in memory cannot pass. Where the first store
 * must stay open, the check reads a copy of the file or asks the sqlite3 shell. The injected
 * storage fault, the log switch, the data directory and the store behind Prefs are shared by the
 * whole process, so a test that changes one puts it back. The tests that fork do so while the
 * parent has no store open.
 */
#include "engine/core/AppPaths.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/StorageFaults.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using engine::Prefs;
using engine::PrefsStore;
using engine::StorageFault;
using engine::StorageFaults;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged, since callers compare whole database files. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A write-ahead log moved along with its database would also carry ".damaged-" in its name.
// Skipping names that end in ".sqlite-wal" keeps the count at one per damaged database.
std::vector<std::string> AsideFiles(const TempDir& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().extension() != ".sqlite-wal")
      out.push_back(e.path().string());
  return out;
}

// Every key=value in the file, as another process (the sqlite3 shell) reads it.
std::map<std::string, std::string> InAnotherProcess(const std::string& path) {
  std::map<std::string, std::string> out;
  // The path sits inside single quotes in a shell command, so it must not hold a quote itself. If
  // the shell tool fails, the map stays empty and the caller's comparisons fail.
  FILE* p = popen(("sqlite3 -batch '" + path + "' \"SELECT key || '=' || value FROM prefs\"").c_str(), "r");
  if (!p) return out;
  // A row longer than 511 characters would arrive in pieces, so use this for short values.
  char line[512];
  while (fgets(line, sizeof line, p)) {
    std::string l(line);
    if (!l.empty() && l.back() == '\n') l.pop_back();
    // Splits at the first '=': a value may contain one, a key may not.
    auto eq = l.find('=');
    if (eq != std::string::npos) out[l.substr(0, eq)] = l.substr(eq + 1);
  }
  pclose(p);
  return out;
}

int CountErrors(const LogCapture& log, std::string_view text) {
  int n = 0;
  // The comparison is a bool added as 0 or 1, so n ends as the number of matching error lines,
  // which lets callers check that a message was not repeated.
  for (auto& l : log.lines()) n += l.level == engine::LogLevel::Error && l.text.find(text) != std::string::npos;
  return n;
}

// Clears the fault however the test ends.
struct Fault {
  // The fault is a process-wide setting, not tied to one store. It must be set before the call it
  // should hit, and a copy of this guard would clear it too early, hence the deleted copy
  // operations.
  explicit Fault(StorageFault f) { StorageFaults::Set(f); }
  ~Fault() { StorageFaults::Set(StorageFault::None); }
  Fault(const Fault&) = delete;
  Fault& operator=(const Fault&) = delete;
};

struct FaultCase {
  const char* name;
  StorageFault fault;
  const char* told;  // what the player reads on standard error
};
// Shared by the open-time and mid-session tests, so a new row runs through both. The told text
// must be part of the logged error.
const FaultCase kFaults[] = {
    {"full disk", StorageFault::DiskFull, "the disk is full"},
    {"read-only file", StorageFault::ReadOnly, "the file is read-only"},
    {"failing device", StorageFault::IoError, "input/output error"},
};

}  // namespace

TEST(PrefsStore, ValuesSurviveCloseAndReopen) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const std::string big(2048, 'x');
  // The explicit length 3 keeps the zero byte and the 'b'; built from the bare literal, the string
  // would stop after "a".
  const std::string withNul("a\0b", 3);
  {
    auto s = PrefsStore::OpenFile(path);
    s->SetInt("CITY_HP_KEY", 37);
    s->SetInt("min", INT_MIN);
    s->SetInt("max", INT_MAX);
    // 0.1 has no exact binary form, so storing it as rounded decimal text could bring back a
    // neighbouring float.
    s->SetFloat("volume", 0.1f);
    s->SetFloat("nan", std::nanf(""));
    s->SetFloat("inf", -INFINITY);
    s->SetString("empty", "");
    s->SetString("big", big);
    s->SetString("nul", withNul);
    // Starts like a date, holds multi-byte UTF-8 and tries to break out of an SQL literal. It must
    // come back as plain text, and the table must survive.
    s->SetString("text", "2024-01-01 \xe4\xb8\xad'; DROP TABLE prefs; --");
    // A set with another type replaces the old entry. After reopening, the string answers and
    // GetInt gives its default of -1, not the former 5.
    s->SetInt("changesType", 5);
    s->SetString("changesType", "now a string");
    s->SetInt("overwritten", 1);
    s->SetInt("overwritten", 2);
  }
  auto s = PrefsStore::OpenFile(path);
  EXPECT_EQ(s->Path(), path);
  EXPECT_EQ(s->GetInt("CITY_HP_KEY"), 37);
  EXPECT_EQ(s->GetInt("min"), INT_MIN);
  EXPECT_EQ(s->GetInt("max"), INT_MAX);
  EXPECT_EQ(s->GetFloat("volume"), 0.1f);  // exactly the float that was set
  // NaN is unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
  EXPECT_EQ(s->GetFloat("inf"), -INFINITY);
  EXPECT_TRUE(s->HasKey("empty"));
  // The default "def" tells a stored empty string from a missing key.
  EXPECT_EQ(s->GetString("empty", "def"), "");
  EXPECT_EQ(s->GetString("big"), big);
  EXPECT_EQ(s->GetString("nul"), withNul);
  EXPECT_EQ(s->GetString("text"), "2024-01-01 \xe4\xb8\xad'; DROP TABLE prefs; --");
  EXPECT_EQ(s->GetString("changesType"), "now a string");
  EXPECT_EQ(s->GetInt("changesType", -1), -1);
  EXPECT_EQ(s->GetInt("overwritten"), 2);
}

TEST(PrefsStore, KeyHoldsOneTypeAndOtherTypesAnswerTheDefault) {
  TempDir dir;
  // Holds factories instead of stores, so each store is made inside its own traced round. Both
  // kinds must follow the same type rules.
  std::vector<std::pair<const char*, std::function<std::unique_ptr<PrefsStore>()>>> stores = {
      {"memory", [] { return PrefsStore::InMemory(); }},
      {"file", [&] { return PrefsStore::OpenFile(dir.File("p.sqlite")); }},
  };
  for (auto& [name, make] : stores) {
    SCOPED_TRACE(name);
    auto s = make();
    s->SetInt("i", 3);
    s->SetFloat("f", 2.5f);
    // A string of digits is still a string: GetInt("s", -1) must answer -1, not 7.
    s->SetString("s", "7");
    EXPECT_EQ(s->GetFloat("i", -1), -1);
    EXPECT_EQ(s->GetString("i", "d"), "d");
    // No conversion between numbers either: 2.5 is not cut down to 2, the default comes back.
    EXPECT_EQ(s->GetInt("f", -1), -1);
    EXPECT_EQ(s->GetString("f", "d"), "d");
    EXPECT_EQ(s->GetInt("s", -1), -1);
    EXPECT_EQ(s->GetFloat("s", -1), -1);
    EXPECT_EQ(s->GetInt("missing", 9), 9);
    EXPECT_EQ(s->GetInt("i", 9), 3);
    EXPECT_EQ(s->GetFloat("f"), 2.5f);
    EXPECT_EQ(s->GetString("s"), "7");
  }
}

TEST(PrefsStore, DeleteKeyAndDeleteAllReachTheFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto s = PrefsStore::OpenFile(path);
    for (const char* k : {"a", "b", "c"}) s->SetInt(k, 1);
    s->DeleteKey("b");
    // Deleting a key that was never set must be harmless.
    s->DeleteKey("never-set");
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_EQ(s->GetInt("b", 4), 4);
  }
  {
    // A second store reads what the first one left in the file, so a deletion applied just to the
    // values in memory would show up as "b" coming back.
    auto s = PrefsStore::OpenFile(path);
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_TRUE(s->HasKey("c"));
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("a"));
    s->SetString("after", "x");  // still usable after DeleteAll
  }
  auto s = PrefsStore::OpenFile(path);
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_FALSE(s->HasKey("c"));
  EXPECT_EQ(s->GetString("after"), "x");
}

// Save folds everything into the main file: a copy of that file alone holds every value.
TEST(PrefsStore, SaveLeavesEveryWriteInTheMainFile) {
  TempDir dir;
  auto s = PrefsStore::OpenFile(dir.File("prefs.sqlite"));
  for (int i = 0; i < 50; ++i) s->SetInt("k" + std::to_string(i), i);
  s->SetString("json", R"({"a":1})");
  s->DeleteKey("k7");
  s->Save();
  // The store is still open here on purpose. Closing it could move pending log pages into the main
  // file by itself and hide a Save that did not.
  fs::copy_file(dir.File("prefs.sqlite"), dir.File("copy.sqlite"));
  auto copy = PrefsStore::OpenFile(dir.File("copy.sqlite"));
  EXPECT_EQ(copy->GetInt("k49"), 49);
  EXPECT_EQ(copy->GetString("json"), R"({"a":1})");
  EXPECT_FALSE(copy->HasKey("k7"));
}

// A child writes as fast as it can and reports each completed set through a pipe; the parent
// kills it mid-burst. Every reported write must be in the file.
TEST(PrefsStore, CompletedWritesSurviveSigkill) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Forks before any store is opened, because an SQLite connection must not be carried across a
  // fork.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto s = PrefsStore::OpenFile(path);
    // An empty path means the store fell back to memory. Exit codes 2 and 3 show up in the
    // parent's WIFSIGNALED message, since a good child runs until it is killed.
    if (s->Path().empty()) _exit(2);
    for (int i = 0;; ++i) {
      // Both value and length follow from the round number, so the parent can recompute them.
      // Round 5 writes "s5" as 105 times 'f'; round 4 writes "k4" as 28.
      if (i % 3 == 2)
        s->SetString("s" + std::to_string(i), std::string(100 + i % 50, 'a' + i % 26));
      else
        s->SetInt("k" + std::to_string(i), i * 7);
      s->SetInt("last", i);  // an overwrite of one key in every round, too
      // The report goes out after both sets have returned, so a number in the pipe stands for a
      // round that is complete.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // The parent must drop its own write end. Otherwise the draining loop below would never see end
  // of file once the child is dead.
  close(fds[1]);
  int last = -1, got = 0;
  while (got < 400 && read(fds[0], &last, sizeof last) == sizeof last) ++got;
  kill(pid, SIGKILL);
  int v;
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;  // reports that were already sent
  close(fds[0]);
  int status = 0;
  // Reaping the child makes sure that it is gone, with its file locks, before the parent opens the
  // same file.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended early, status " << status;
  ASSERT_GE(got, 400);

  auto s = PrefsStore::OpenFile(path);
  // May be higher than the last report: the child can be killed after storing a round and before
  // reporting it.
  EXPECT_GE(s->GetInt("last", -1), last);
  for (int i = 0; i <= last; ++i) {
    if (i % 3 == 2)
      ASSERT_EQ(s->GetString("s" + std::to_string(i)), std::string(100 + i % 50, 'a' + i % 26)) << i;
    else
      ASSERT_EQ(s->GetInt("k" + std::to_string(i), -1), i * 7) << i;
  }
}

TEST(PrefsStore, AWriteGroupCommitsOnceAtItsOutermostEndAndAKillInsideItKeepsNoneOfIt) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto s = PrefsStore::OpenFile(path);
    int commits = 0;
    // The hook counts commits, which is how the test tells one commit for a group from one commit
    // per set.
    s->SetCommitHook([&] { ++commits; });
    s->SetInt("a", 1);
    EXPECT_EQ(commits, 1);
    {
      PrefsStore::WriteGroup outer(*s);
      s->SetInt("a", 2);
      {
        // Ending the inner group must not commit, as the outer one is still open. The count stays
        // at 1 through two sets, a Save and a delete, then goes to 2 when the outer group ends.
        PrefsStore::WriteGroup inner(*s);
        s->SetString("b", "x");
        s->Save();  // waits for the group
      }
      EXPECT_TRUE(s->InWriteGroup());
      EXPECT_EQ(s->GetInt("a"), 2) << "reads see a set at once";
      s->DeleteKey("c");
      EXPECT_EQ(commits, 1);
    }
    EXPECT_FALSE(s->InWriteGroup());
    EXPECT_EQ(commits, 2);
    { PrefsStore::WriteGroup empty(*s); }
    EXPECT_EQ(commits, 2) << "a group that changed nothing commits nothing";
  }
  EXPECT_EQ(PrefsStore::OpenFile(path)->GetString("b"), "x");

  // A process that dies inside a group leaves the file as it was before the group.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto s = PrefsStore::OpenFile(path);
    PrefsStore::WriteGroup group(*s);
    s->SetInt("a", 3);
    s->SetString("b", "y");
    // _exit runs no destructors, so neither the group nor the store gets to finish its work, much
    // as in a crash. A plain return would end the group and commit 3 and "y".
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  auto s = PrefsStore::OpenFile(path);
  EXPECT_EQ(s->GetInt("a"), 2);
  EXPECT_EQ(s->GetString("b"), "x");
}

TEST(PrefsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"garbage bytes", [](const std::string& p) { WriteAll(p, std::string(5000, '\x5a') + "not a database"); }},
      {"damaged pages",
       [](const std::string& p) {
         {
           // The inner scope closes the store before the bytes are read, so that the damage is
           // done to a complete file. The values alone come to 400 times 200, or 80000 bytes, well
           // above the size asserted below.
           auto s = PrefsStore::OpenFile(p);
           for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = ReadAll(p);
         ASSERT_GT(bytes.size(), 16384u);
         // Leaves the first 4096 bytes alone, including the SQLite header, and changes every
         // seventh byte after them. The file still looks like a database at its start, so a check
         // of the header alone would accept it.
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         WriteAll(p, bytes);
       }},
      {"someone else's table",
       [](const std::string& p) {
         // This file is a sound database whose prefs table lacks the expected columns, so the
         // store must treat a wrong layout like damage.
         ASSERT_EQ(std::system(("sqlite3 '" + p + "' 'CREATE TABLE prefs (name TEXT)'").c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    c.damage(path);
    // Taken before the store opens the file, as the reference for the copy that was set aside.
    const std::string before = ReadAll(path);
    LogCapture log;
    {
      auto s = PrefsStore::OpenFile(path);
      EXPECT_EQ(s->Path(), path);
      EXPECT_FALSE(s->HasKey("key1"));
      s->SetInt("fresh", 1);
    }
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Compared with == inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(ReadAll(aside[0]) == before);  // kept as it was
    EXPECT_TRUE(log.ContainsError("damaged")) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(log.ContainsError(aside[0]));
    EXPECT_EQ(PrefsStore::OpenFile(path)->GetInt("fresh"), 1);
    EXPECT_EQ(AsideFiles(dir).size(), 1u);  // the fresh file is healthy
  }
}

// The save that cannot be written at start-up is progress, not damage: it stays exactly as it
// is, the run goes on from it, and the first write once the fault is gone stores everything.
TEST(PrefsStore, AFileThatCannotBeWrittenAtOpenIsKeptAndTheRunGoesOnFromIt) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
      auto s = PrefsStore::OpenFile(path);
      s->SetInt("GamePlayTime", 5000);
      s->SetString("PLAY_DAY", "12");
    }
    const std::string before = ReadAll(path);
    LogCapture log;
    // The capture must still receive the storage errors with the log off, since the player has to
    // learn that progress is not being saved.
    engine::Log::SetEnabled(false);  // as the game runs: the log is off
    {
      // Set before the open, so the store meets the fault at start-up and not at its first write.
      Fault fault(c.fault);
      auto s = PrefsStore::OpenFile(path);
      EXPECT_FALSE(s->Healthy());
      EXPECT_EQ(s->GetInt("GamePlayTime"), 5000);
      EXPECT_EQ(s->GetString("PLAY_DAY"), "12");
      s->SetInt("GamePlayTime", 5001);
      s->SetInt("2024-05-01", 1);
      // Replaces a value that is itself still waiting. What reaches the file later must be 5002,
      // not 5001.
      s->SetInt("GamePlayTime", 5002);
      EXPECT_EQ(s->GetInt("GamePlayTime"), 5002);
      EXPECT_EQ(CountErrors(log, "cannot save"), 1) << "told once, not per write";
      EXPECT_TRUE(log.ContainsError(c.told));
      EXPECT_TRUE(AsideFiles(dir).empty());
      EXPECT_TRUE(ReadAll(path) == before) << "the file is left byte for byte";

      // Cleared while the guard is still in scope; its destructor sets None again, which changes
      // nothing.
      StorageFaults::Set(StorageFault::None);
      // One new write is the trigger: it must carry the held values with it, and the shell sees
      // them before this store closes.
      s->SetInt("2024-05-02", 1);
      EXPECT_TRUE(s->Healthy());
      EXPECT_TRUE(log.Contains("can be written again"));
      auto seen = InAnotherProcess(path);
      EXPECT_EQ(seen["GamePlayTime"], "5002");
      EXPECT_EQ(seen["PLAY_DAY"], "12");
      EXPECT_EQ(seen["2024-05-01"], "1");
      EXPECT_EQ(seen["2024-05-02"], "1");
    }
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(AsideFiles(dir).empty());
  }
}

TEST(PrefsStore, AWriteFailingMidSessionIsToldOnceAndWhatWasHeldIsWrittenWhenItWorksAgain) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    LogCapture log;
    auto s = PrefsStore::OpenFile(path);
    s->SetInt("kept", 1);
    s->SetInt("gone", 2);
    s->SetInt("changed", 3);
    {
      Fault fault(c.fault);
      s->SetInt("changed", 4);
      EXPECT_FALSE(s->Healthy());
      s->SetString("new", "n");
      // A deletion has to be held like a value. If it were forgotten, "gone" would return once the
      // file can be written.
      s->DeleteKey("gone");
      s->SetFloat("volume", 0.5f);
      // An explicit Save during the fault fails too, but belongs to the same outage and adds no
      // second error.
      s->Save();
      EXPECT_EQ(CountErrors(log, "cannot save"), 1);
      EXPECT_TRUE(log.ContainsError(c.told));
      EXPECT_EQ(s->GetInt("changed"), 4);
      EXPECT_FALSE(s->HasKey("gone"));
      // Only what completed is in the file meanwhile.
      auto seen = InAnotherProcess(path);
      // The store answers 4 while the file still says 3: reads come from the held state, and the
      // failed write leaves no trace on disk.
      EXPECT_EQ(seen["changed"], "3");
      EXPECT_EQ(seen.count("new"), 0u);
    }
    s->SetInt("after", 5);
    EXPECT_TRUE(s->Healthy());
    auto seen = InAnotherProcess(path);
    // Compares the whole map, so a leftover "gone" or a stray key fails as well as a missing
    // value.
    EXPECT_EQ(seen, (std::map<std::string, std::string>{
                        {"after", "5"}, {"changed", "4"}, {"kept", "1"}, {"new", "n"}, {"volume", "0.5"}}));

    // A second outage is told again.
    Fault again(c.fault);
    s->SetInt("after", 6);
    EXPECT_EQ(CountErrors(log, "cannot save"), 2);
    // The run ends before the fault does: what was held is lost and said to be, nothing else.
    s.reset();
    EXPECT_TRUE(log.ContainsError("could not be saved"));
    StorageFaults::Set(StorageFault::None);
    auto next = PrefsStore::OpenFile(path);
    EXPECT_TRUE(next->Healthy());
    EXPECT_EQ(next->GetInt("after"), 5);
    EXPECT_EQ(next->GetString("new"), "n");
    EXPECT_TRUE(AsideFiles(dir).empty());
  }
}

TEST(PrefsStore, AWriteWhileAnotherProgramHoldsTheFileIsRetriedWithTheNextOne) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  LogCapture log;
  auto s = PrefsStore::OpenFile(path);
  s->SetInt("PLAY_COUNT", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write, so the store's next two
  // sets find the file locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s->SetInt("PLAY_COUNT", 2);
  s->SetInt("GamePlayTime", 60);
  EXPECT_FALSE(s->Healthy());
  EXPECT_EQ(CountErrors(log, "locked"), 1);
  EXPECT_EQ(s->GetInt("PLAY_COUNT"), 2);
  // The lock must be gone before the next set, which then writes its own 61 and the held
  // PLAY_COUNT of 2.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  s->SetInt("GamePlayTime", 61);
  EXPECT_TRUE(s->Healthy());
  auto seen = InAnotherProcess(path);
  EXPECT_EQ(seen["PLAY_COUNT"], "2");
  EXPECT_EQ(seen["GamePlayTime"], "61");
}

TEST(PrefsStore, UnusableFolderFallsBackToMemory) {
  LogCapture log;
  auto s = PrefsStore::OpenFile("/nonexistent-folder/for/prefs.sqlite");
  // An empty path is how a caller recognises a store that lives in memory.
  EXPECT_TRUE(s->Path().empty());
  s->SetInt("a", 2);
  EXPECT_EQ(s->GetInt("a"), 2);
  EXPECT_TRUE(log.ContainsError("memory only"));
}

TEST(Prefs, ForwardsToTheInstalledStoreAndOpensTheDataFolderFileByDefault) {
  auto memory = PrefsStore::InMemory();
  // The test keeps ownership through its unique_ptr, so the memory store must outlive its time as
  // the installed one.
  Prefs::SetStore(memory.get());
  Prefs::SetInt("CITY_HP_KEY", 12);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "t");
  EXPECT_EQ(memory->GetInt("CITY_HP_KEY"), 12);
  EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(Prefs::GetString("s"), "t");
  Prefs::DeleteKey("s");
  EXPECT_FALSE(Prefs::HasKey("s"));
  Prefs::DeleteAll();
  EXPECT_FALSE(memory->HasKey("CITY_HP_KEY"));

  TempDir dir;
  const std::string oldData = engine::AppPaths::DataDirectory();
  engine::AppPaths::SetDataDirectory(dir.path());
  // Removes the memory store after the data directory was changed. The next Prefs call then opens
  // its default file in the temporary folder; in the other order, an early call could touch the
  // real one.
  Prefs::SetStore(nullptr);
  Prefs::SetInt("kept", 4);
  Prefs::Save();
  EXPECT_EQ(Prefs::Store().Path(), dir.File("prefs.sqlite"));
  Prefs::SetStore(nullptr);  // closes the file
  EXPECT_EQ(PrefsStore::OpenFile(dir.File("prefs.sqlite"))->GetInt("kept"), 4);
  engine::AppPaths::SetDataDirectory(oldData);
}
