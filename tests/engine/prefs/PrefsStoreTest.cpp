#include "engine/core/AppPaths.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using engine::Prefs;
using engine::PrefsStore;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> AsideFiles(const TempDir& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().extension() != ".sqlite-wal")
      out.push_back(e.path().string());
  return out;
}

}  // namespace

TEST(PrefsStore, ValuesSurviveCloseAndReopen) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const std::string big(2048, 'x');
  const std::string withNul("a\0b", 3);
  {
    auto s = PrefsStore::OpenFile(path);
    s->SetInt("CITY_HP_KEY", 37);
    s->SetInt("min", INT_MIN);
    s->SetInt("max", INT_MAX);
    s->SetFloat("volume", 0.1f);
    s->SetFloat("nan", std::nanf(""));
    s->SetFloat("inf", -INFINITY);
    s->SetString("empty", "");
    s->SetString("big", big);
    s->SetString("nul", withNul);
    s->SetString("text", "2024-01-01 \xe4\xb8\xad'; DROP TABLE prefs; --");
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
  EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
  EXPECT_EQ(s->GetFloat("inf"), -INFINITY);
  EXPECT_TRUE(s->HasKey("empty"));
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
  std::vector<std::pair<const char*, std::function<std::unique_ptr<PrefsStore>()>>> stores = {
      {"memory", [] { return PrefsStore::InMemory(); }},
      {"file", [&] { return PrefsStore::OpenFile(dir.File("p.sqlite")); }},
  };
  for (auto& [name, make] : stores) {
    SCOPED_TRACE(name);
    auto s = make();
    s->SetInt("i", 3);
    s->SetFloat("f", 2.5f);
    s->SetString("s", "7");
    EXPECT_EQ(s->GetFloat("i", -1), -1);
    EXPECT_EQ(s->GetString("i", "d"), "d");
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
    s->DeleteKey("never-set");
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_EQ(s->GetInt("b", 4), 4);
  }
  {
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
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto s = PrefsStore::OpenFile(path);
    if (s->Path().empty()) _exit(2);
    for (int i = 0;; ++i) {
      if (i % 3 == 2)
        s->SetString("s" + std::to_string(i), std::string(100 + i % 50, 'a' + i % 26));
      else
        s->SetInt("k" + std::to_string(i), i * 7);
      s->SetInt("last", i);  // an overwrite of one key in every round, too
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(fds[1]);
  int last = -1, got = 0;
  while (got < 400 && read(fds[0], &last, sizeof last) == sizeof last) ++got;
  kill(pid, SIGKILL);
  int v;
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;  // reports that were already sent
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended early, status " << status;
  ASSERT_GE(got, 400);

  auto s = PrefsStore::OpenFile(path);
  EXPECT_GE(s->GetInt("last", -1), last);
  for (int i = 0; i <= last; ++i) {
    if (i % 3 == 2)
      ASSERT_EQ(s->GetString("s" + std::to_string(i)), std::string(100 + i % 50, 'a' + i % 26)) << i;
    else
      ASSERT_EQ(s->GetInt("k" + std::to_string(i), -1), i * 7) << i;
  }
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
           auto s = PrefsStore::OpenFile(p);
           for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = ReadAll(p);
         ASSERT_GT(bytes.size(), 16384u);
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         WriteAll(p, bytes);
       }},
      {"someone else's table",
       [](const std::string& p) {
         ASSERT_EQ(std::system(("sqlite3 '" + p + "' 'CREATE TABLE prefs (name TEXT)'").c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    c.damage(path);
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
    EXPECT_TRUE(ReadAll(aside[0]) == before);  // kept as it was
    EXPECT_TRUE(log.ContainsError("damaged")) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(log.ContainsError(aside[0]));
    EXPECT_EQ(PrefsStore::OpenFile(path)->GetInt("fresh"), 1);
    EXPECT_EQ(AsideFiles(dir).size(), 1u);  // the fresh file is healthy
  }
}

TEST(PrefsStore, UnusableFolderFallsBackToMemory) {
  LogCapture log;
  auto s = PrefsStore::OpenFile("/nonexistent-folder/for/prefs.sqlite");
  EXPECT_TRUE(s->Path().empty());
  s->SetInt("a", 2);
  EXPECT_EQ(s->GetInt("a"), 2);
  EXPECT_TRUE(log.ContainsError("memory only"));
}

TEST(Prefs, ForwardsToTheInstalledStoreAndOpensTheDataFolderFileByDefault) {
  auto memory = PrefsStore::InMemory();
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
  Prefs::SetStore(nullptr);
  Prefs::SetInt("kept", 4);
  Prefs::Save();
  EXPECT_EQ(Prefs::Store().Path(), dir.File("prefs.sqlite"));
  Prefs::SetStore(nullptr);  // closes the file
  EXPECT_EQ(PrefsStore::OpenFile(dir.File("prefs.sqlite"))->GetInt("kept"), 4);
  engine::AppPaths::SetDataDirectory(oldData);
}
