// The address the home-page tile opens, built from the host the build was configured with.
#include "HomePage.h"

#ifndef TALLYO_HOME_HOST
#error "TALLYO_HOME_HOST must name the home page's host"
#endif

const char HomePageUrl[] = "http://" TALLYO_HOME_HOST "/Morvik.html";
