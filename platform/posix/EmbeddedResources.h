// The resources built into the executable: a table generated at build time from resources/.
#pragma once

#include <cstddef>

struct EmbeddedResource {
  const wchar_t* type;
  const wchar_t* name;
  unsigned short language;
  const unsigned char* begin;
  const unsigned char* end;
};

extern const EmbeddedResource EmbeddedResources[];
extern const std::size_t EmbeddedResourceCount;

// How many bytes of an embedded resource lie from this address to its end; 0 when the address
// is in none. Lets the sound service bound a recording it was handed by address alone.
std::size_t EmbeddedBytesFrom(const void* address);
