#pragma once
// Reports a benchmark's time per iteration as a share of the 16.7 ms frame budget (60 fps):
//   BudgetTimer timer(state);  for (auto _ : state) { ... }   // reported when timer ends
#include <benchmark/benchmark.h>

#include <chrono>

class BudgetTimer {
 public:
  explicit BudgetTimer(benchmark::State& state) : state_(state), start_(std::chrono::steady_clock::now()) {}
  ~BudgetTimer() {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double perIteration = state_.iterations() ? seconds / static_cast<double>(state_.iterations()) : 0;
    state_.counters["budget_%"] = perIteration / (1.0 / 60.0) * 100.0;
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point start_;
};
