// What `--help` and `--version` show: the options, as the manual page has them, and the version.
#pragma once

#include "vcl/SysUtils.h"

using namespace vcl;

String UsageText();
String VersionText();
