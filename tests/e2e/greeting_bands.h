// The four greetings and an hour well inside each band, shared by the sound tests of both
// builds: the minute of a test run never carries the hour over an edge.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

namespace e2e {

struct Band {
  const char* name;
  int hour;
  const char* recording;
};
inline void PrintTo(const Band& b, std::ostream* os) { *os << b.recording << " at " << b.hour << ":xx"; }

inline const Band kGreetingBands[] = {{"Night", 3, "GOOD_NIGT"},
                                      {"Morning", 9, "GOOD_MORN"},
                                      {"Midday", 14, "GOOD_NOON"},
                                      {"Evening", 20, "GOOD_EVEN"}};

inline std::string BandName(const testing::TestParamInfo<Band>& p) { return p.param.name; }

}  // namespace e2e
