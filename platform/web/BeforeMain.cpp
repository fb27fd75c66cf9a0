// What the page runs before main(), each in a task of its own (js/page.js), so that the
// program's start is not one long task on a slow tablet.
#include <emscripten.h>

#include <cstddef>
#include <ctime>
#include <cwchar>

#include "EmbeddedResources.h"
#include "vcl/Forms.h"

extern "C" {

// The board asks the hour as it opens, and the browser's first look at its time zone, which
// names the zone, is slow.
EMSCRIPTEN_KEEPALIVE void tallyo_web_look_at_clock() { tzset(); }

// Every stored form (the raw data among the resources) read, for main() to create its forms
// from: reading one is the first run of much of the form layer's code, which the browser
// compiles as it is first called.
EMSCRIPTEN_KEEPALIVE void tallyo_web_read_forms_ahead() {
  for (std::size_t i = 0; i < EmbeddedResourceCount; ++i) {
    const EmbeddedResource& entry = EmbeddedResources[i];
    if (std::wcscmp(entry.type, L"#10") != 0) continue;
    vcl::String name;
    for (const wchar_t* c = entry.name; *c; ++c) name += static_cast<char16_t>(*c);
    vcl::ReadStoredFormAhead(name);
  }
}
}
