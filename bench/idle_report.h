// One idle stretch measured: a process's CPU time (utime+stime of all threads) and its context
// switches per thread over `seconds`, printed as one line under `label` and a line per thread
// that switched at all (voluntary switches are wake-ups).
#pragma once

#include <cstdio>
#include <string>

#include "common.h"

namespace bench {

inline void idle_report(pid_t pid, const std::string& label, int seconds) {
  const double cpu0 = cpu_ms(pid);
  const auto sw0 = switches(pid);
  const auto t0 = Clock::now();
  sleep_ms(seconds * 1000.0);
  const double cpu1 = cpu_ms(pid);
  const auto sw1 = switches(pid);
  const double wall = ms_between(t0, Clock::now());

  long vol = 0, invol = 0;
  std::string per_thread;
  for (const auto& [tid, now] : sw1) {
    auto was = sw0.find(tid);
    long v = now.voluntary - (was != sw0.end() ? was->second.voluntary : 0);
    long n = now.involuntary - (was != sw0.end() ? was->second.involuntary : 0);
    vol += v;
    invol += n;
    if (v || n)
      per_thread += "    " + now.name + ": " + std::to_string(v) + " voluntary, " + std::to_string(n) +
                    " involuntary\n";
  }
  std::printf(
      "%s  CPU %7.1f ms in %.1f s (%.2f%% of a core); %zu threads; switches %.1f/s voluntary, %.1f/s "
      "involuntary\n%s",
      label.c_str(), cpu1 - cpu0, wall / 1000, 100.0 * (cpu1 - cpu0) / wall, sw1.size(), vol * 1000.0 / wall,
      invol * 1000.0 / wall, per_thread.c_str());
  std::fflush(stdout);
}

}  // namespace bench
