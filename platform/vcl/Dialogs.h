// Text shown to the user on request, apart from any window: the options, the version.
#pragma once

#include "SysUtils.h"

namespace vcl {

// Shows the text under the title where the platform shows what was asked for; returns once it
// has been read (a box closed) or written.
void ShowMessage(const String& title, const String& text);

}  // namespace vcl
