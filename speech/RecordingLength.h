// How long a built-in recording plays, read from its header.
#pragma once

#include <string>

// What no recording exceeds: the length assumed for one whose bytes cannot be read here (the
// page carries only the recordings' names; their samples arrive beside it).
constexpr unsigned LongestRecordingMs = 1700;

// The recording's length in milliseconds, rounded up; 0 for a name not built in.
unsigned RecordingLengthMs(const std::string& name);
