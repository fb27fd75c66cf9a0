// The spoken greeting when the window opens, chosen by the hour of the local clock.
#pragma once

// The recording for an hour of the day, 0-23; null for an hour outside the day.
const char* GreetingForHour(int hour);

// Starts the greeting for that hour and returns at once.
void Greet(int hour);

// The hour of the local time now, 0-23.
int LocalHour();
