// The time-of-day greeting: night, morning, midday or evening.
#include "Greeting.h"

#include <ctime>

#include "Playback.h"

const char* GreetingForHour(int hour) {
  if (hour < 6) return "GOOD_NIGT";
  if (hour > 5 && hour < 12) return "GOOD_MORN";
  if (hour > 11 && hour < 17) return "GOOD_NOON";
  if (hour > 16 && hour <= 24) return "GOOD_EVEN";
  return nullptr;
}

void Greet(int hour) {
  if (const char* greeting = GreetingForHour(hour)) PlayRecordingByName(greeting);
}

int LocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local.tm_hour;
}
