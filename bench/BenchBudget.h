#pragma once
// The one way a benchmark reports its cost against the frame budget: `budget_%`, its time
// per iteration as a percentage of one frame at 60 frames a second (1/60 s), measured on the
// benchmark's own clock (CPU time, or real time where the benchmark asks for it).
//
//   for (auto _ : state) world.Frame(1.0 / 60);
//   bench::ReportBudget(state);
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// `seconds` as a percentage of the frame budget (for costs measured by hand, per frame).
inline double BudgetPercent(double seconds) { return seconds / kFrameSeconds * 100.0; }

// Call after the benchmark's loop.
inline void ReportBudget(benchmark::State& state) {
  // An inverted rate is seconds per unit: with units of (1/60 s) / 100 per iteration it
  // reads as the percentage of the budget one iteration takes.
  state.counters["budget_%"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Per-frame times measured by hand (microseconds, any order): their median and 99th
// percentile, in microseconds and as percentages of the frame. Sorts `us`.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  const double median = us[us.size() / 2];
  const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["median_%"] = median / 16667.0 * 100;
  state.counters["p99_%"] = p99 / 16667.0 * 100;
}

}  // namespace bench

// The same counter for benchmarks written against the older form, reported when the timer
// leaves its scope after the loop: { BudgetTimer budget(state); for (auto _ : state) ...; }
class BudgetTimer {
 public:
  explicit BudgetTimer(benchmark::State& state) : state_(state) {}
  ~BudgetTimer() { bench::ReportBudget(state_); }
  BudgetTimer(const BudgetTimer&) = delete;
  BudgetTimer& operator=(const BudgetTimer&) = delete;

 private:
  benchmark::State& state_;
};
