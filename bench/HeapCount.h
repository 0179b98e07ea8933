#pragma once
// Heap allocations made by the bench process so far: the bench replaces operator new to count
// them, so a benchmark can report what a warm frame allocates.
//
//   const long before = HeapAllocations();  ...  HeapAllocations() - before
long HeapAllocations();
