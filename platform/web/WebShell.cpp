// Opening an address on a page: a new tab that cannot reach back into this one.
#include <cstring>

#include "WebPage.h"
#include "winapi.h"

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
  // Success in ShellExecute's terms is any value above 32; 2 is "file not found".
  if (!file || (operation && std::strcmp(operation, "open") != 0)) return reinterpret_cast<HINSTANCE>(2);
  tallyo_page_open_in_new_tab(file);
  return reinterpret_cast<HINSTANCE>(42);
}
