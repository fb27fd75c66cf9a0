// Text shown to the user on request, apart from any window: the options, the version.
#include "Dialogs.h"

#include "../backend.h"

namespace vcl {

void ShowMessage(const String& title, const String& text) { backend::ShowInformation(title, text); }

}  // namespace vcl
