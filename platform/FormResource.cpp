// Stored forms are raw-data resources of the executable, found by the same resource calls on
// every platform (the system's own on Windows, our stand-ins elsewhere).
#include <string>

#include "backend.h"
#include "winapi.h"

namespace backend {

Bytes FormResource(const Text& name) {
  const std::wstring wideName(name.begin(), name.end());
  HRSRC found = FindResourceW(nullptr, wideName.c_str(), RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  // The bytes belong to the executable image, which outlives every form.
  return {data, static_cast<std::size_t>(SizeofResource(nullptr, found))};
}

}  // namespace backend
