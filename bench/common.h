// Shared by the benchmarks: arguments, clocks, summaries and /proc readers. They run the real
// program through the end-to-end harness (private Xvfb, optional openbox, XTest input).
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio.h"
#include "board.h"
#include "harness.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline void sleep_ms(double ms) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// argv[1]: the program; argv[2] (optional): a count or a duration, default `fallback`.
inline std::string program(int argc, char** argv) {
  if (argc > 1) return argv[1];
  if (const char* p = std::getenv("TALLYO47_PROGRAM")) return p;
  std::cerr << "usage: " << argv[0] << " PATH/TO/tallyo47 [N]\n";
  std::exit(2);
}
inline int number(int argc, char** argv, int fallback) {
  return argc > 2 ? std::max(1, std::atoi(argv[2])) : fallback;
}

// The audio driver from our own environment when set, else `fallback`.
inline std::string audio_driver(const char* fallback) {
  const char* d = std::getenv("SDL_AUDIODRIVER");
  return d && *d ? d : fallback;
}

struct Summary {
  double min = 0, median = 0, max = 0;
  size_t n = 0;
};
inline Summary summarise(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.n = v.size();
  s.min = v.front();
  s.max = v.back();
  s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  return s;
}
inline void print(const std::string& label, const Summary& s, const char* unit = "ms") {
  std::printf("%-44s n=%-3zu min %7.2f  median %7.2f  max %7.2f %s\n", label.c_str(), s.n, s.min, s.median,
              s.max, unit);
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "Key:   123 kB" lines of /proc files such as status and smaps_rollup.
inline long field(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atol(line.c_str() + key.size() + 1);
  return -1;
}

// utime + stime of the whole process (all threads), in milliseconds.
inline double cpu_ms(pid_t pid) {
  std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string f;
  std::vector<std::string> fields;
  while (in >> f) fields.push_back(f);
  // State is field 3 of the full line, so utime (14) and stime (15) are indexes 11 and 12 here.
  if (fields.size() < 13) return -1;
  return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1000.0 / sysconf(_SC_CLK_TCK);
}

struct ThreadSwitches {
  std::string name;
  long voluntary = 0, involuntary = 0;
};
// Per-thread context switches: /proc/PID/status counts only the main thread.
inline std::map<int, ThreadSwitches> switches(pid_t pid) {
  std::map<int, ThreadSwitches> out;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::string base = dir + "/" + e->d_name;
      std::string status = read_text(base + "/status");
      std::string name = read_text(base + "/comm");
      if (!name.empty() && name.back() == '\n') name.pop_back();
      out[std::atoi(e->d_name)] = {name, field(status, "voluntary_ctxt_switches"),
                                   field(status, "nonvoluntary_ctxt_switches")};
    }
    closedir(d);
  }
  return out;
}

inline const board::Tile& tile(int index) {
  static const std::vector<board::Tile> t = board::tiles();
  return t.at(index);
}

// Waits until the greeting (or whatever played first) has ended: sound, then `tail` s of silence.
inline bool wait_for_quiet_after_sound(const std::filesystem::path& file, double tail = 0.3) {
  return audio::wait_for_stream(
             file, [&](const audio::Stream& s) { return audio::sound_then_silence(s, 0, tail); },
             e2e::Ms(15000))
      .has_value();
}

}  // namespace bench
