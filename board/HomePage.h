// The address the home-page tile opens.
#pragma once

// The host is a build setting (TALLYO_HOME_HOST).
extern const char HomePageUrl[];
