#pragma once
// Heap allocations made so far by the benchmark binary (every operator new), so that a
// benchmark can report how many a warm frame makes:
//   const long before = bench::AllocCount(); ...; (bench::AllocCount() - before) / frames
namespace bench {
long AllocCount();
}  // namespace bench
