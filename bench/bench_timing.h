// bench_timing.h - what the benchmarks here measure with (included by each one's main.cpp).
//
// Index
//   1. Percentile / Median  - order statistics of frame times
//   2. ProcessCpuMs / ThreadCpuMs - processor time, steadier than wall time on a shared machine
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// -- 1. Percentile / Median ---------------------------------------------------------------------
// The value at rank size * percent / 100 of the sorted values (the last one at most); 0 for
// none.
inline double Percentile(std::vector<double> values, int percent) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t rank = values.size() * static_cast<std::size_t>(percent) / 100;
  return values[std::min(values.size() - 1, rank)];
}
inline double Median(std::vector<double> values) { return Percentile(std::move(values), 50); }

// -- 2. ProcessCpuMs / ThreadCpuMs --------------------------------------------------------------
// Milliseconds of processor time of the whole process (the rasterizer's threads included), or
// of the calling thread alone.
inline double CpuMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
inline double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
inline double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace bench
