// Cost of the preferences store on a real file: the game sets values about twice a second
// while playing and reads them often.
#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

struct FileStore {
  testing_support::TempDir dir;
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::OpenFile(dir.File("prefs.sqlite"));
};

std::string JsonText(char fill) {
  std::string s = R"({"records":[)";
  while (s.size() < 2040) s += std::string(R"({"id":1,"v":")") + fill + R"("},)";
  s.back() = ']';
  return s + "}";
}

void BM_PrefsSetInt(benchmark::State& state) {
  FileStore f;
  int v = 0;
  for (auto _ : state) f.store->SetInt("CITY_HP_KEY", ++v);  // a new value each time: a real write
  bench::ReportBudget(state);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  FileStore f;
  for (int i = 0; i < 500; ++i) f.store->SetInt("key" + std::to_string(i), i);
  f.store->SetInt("CITY_HP_KEY", 5);
  for (auto _ : state) benchmark::DoNotOptimize(f.store->GetInt("CITY_HP_KEY"));
  bench::ReportBudget(state);
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetString2KB(benchmark::State& state) {
  FileStore f;
  const std::string a = JsonText('a'), b = JsonText('b');
  bool flip = false;
  for (auto _ : state) f.store->SetString("MergeGameData", (flip = !flip) ? a : b);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(a.size()));
  bench::ReportBudget(state);
}
BENCHMARK(BM_PrefsSetString2KB);

void BM_PrefsSave(benchmark::State& state) {
  FileStore f;
  int v = 0;
  for (auto _ : state) {
    f.store->SetInt("CITY_HP_KEY", ++v);
    f.store->Save();
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_PrefsSave);

}  // namespace
