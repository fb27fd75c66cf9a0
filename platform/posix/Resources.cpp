// The resource calls over the table of resources built into this executable. Names and types
// match exactly as written; the bytes stay in the executable image for the whole run.
#include <cwchar>
#include <string>

#include "EmbeddedResources.h"
#include "winapi.h"

namespace {

// What GetModuleHandleW(nullptr) hands out: this executable. A null module means the same.
HINSTANCE__* const ThisExecutable =
    reinterpret_cast<HINSTANCE__*>(const_cast<EmbeddedResource*>(EmbeddedResources));

bool IsThisExecutable(HMODULE module) { return module == nullptr || module == ThisExecutable; }

// Small integers stand for numbered resources.
bool IsName(LPCWSTR text) { return reinterpret_cast<std::uintptr_t>(text) >= 0x10000; }

// The table writes a numbered type as resource scripts do: "#10" for raw data.
std::wstring TypeAsWritten(LPCWSTR type) {
  if (IsName(type)) return type;
  return L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(type));
}

const EmbeddedResource* AsEntry(HRSRC resource) {
  return reinterpret_cast<const EmbeddedResource*>(resource);
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR name) { return name == nullptr ? ThisExecutable : nullptr; }

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!IsThisExecutable(module) || !IsName(name) || !type) return nullptr;
  // Written out once, not for each entry: the table holds every recording's name too.
  const std::wstring typeAsWritten = TypeAsWritten(type);
  for (std::size_t i = 0; i < EmbeddedResourceCount; ++i) {
    const EmbeddedResource& entry = EmbeddedResources[i];
    if (typeAsWritten == entry.type && std::wcscmp(entry.name, name) == 0) {
      return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&entry));
    }
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!IsThisExecutable(module) || !resource) return nullptr;
  return const_cast<unsigned char*>(AsEntry(resource)->begin);
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!IsThisExecutable(module) || !resource) return 0;
  return static_cast<DWORD>(AsEntry(resource)->end - AsEntry(resource)->begin);
}

// Nothing to release: the bytes are part of the executable image.
BOOL FreeResource(HGLOBAL) { return 0; }

std::size_t EmbeddedBytesFrom(const void* address) {
  const auto* at = static_cast<const unsigned char*>(address);
  for (std::size_t i = 0; i < EmbeddedResourceCount; ++i) {
    const EmbeddedResource& entry = EmbeddedResources[i];
    if (at >= entry.begin && at < entry.end) return static_cast<std::size_t>(entry.end - at);
  }
  return 0;
}
