// A sound device of our own for the 32-bit release under emulation, where PulseAudio cannot be
// reached: ALSA's file plugin pipes each stream to it as a WAV, and it takes the samples at the
// stream's own rate and appends them to the capture file as a device would play them. Its pipe
// holds little, so the program writing to it is held to the pace of real time.
//   e2e_paced_sink CAPTURE-FILE < stream.wav
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

// Reads exactly `size` bytes unless the stream ends first.
bool read_exactly(unsigned char* out, size_t size) {
  for (size_t got = 0; got < size;) {
    const ssize_t n = read(STDIN_FILENO, out + got, size - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// The stream's bytes a second, from the header ALSA writes: RIFF, WAVE, then "fmt " and "data".
uint32_t bytes_per_second() {
  unsigned char riff[12], chunk[8], fmt[16];
  if (!read_exactly(riff, sizeof riff)) return 0;
  uint32_t rate = 0;
  while (read_exactly(chunk, sizeof chunk)) {
    if (chunk[0] == 'd' && chunk[1] == 'a' && chunk[2] == 't' && chunk[3] == 'a') return rate;
    const uint32_t size = u32(chunk + 4);
    if (chunk[0] != 'f' || size < sizeof fmt || !read_exactly(fmt, sizeof fmt)) return 0;
    rate = u32(fmt + 8);  // the byte rate
    for (uint32_t rest = size - sizeof fmt; rest > 0; --rest)
      if (!read_exactly(fmt, 1)) return 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CAPTURE-FILE < stream.wav\n", argv[0]);
    return 2;
  }
  fcntl(STDIN_FILENO, F_SETPIPE_SZ, 4096);  // the smallest pipe: a device's buffer, not seconds
  const int out = open(argv[1], O_WRONLY | O_CREAT | O_APPEND, 0644);
  const uint32_t rate = bytes_per_second();
  if (out < 0 || rate == 0) return 1;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  uint64_t played = 0;
  unsigned char block[256];  // under 6 ms at 22050 Hz
  for (ssize_t n; (n = read(STDIN_FILENO, block, sizeof block)) > 0;) {
    if (write(out, block, static_cast<size_t>(n)) != n) return 1;
    played += static_cast<uint64_t>(n);
    std::this_thread::sleep_until(start + std::chrono::microseconds(played * 1000000 / rate));
  }
  return 0;
}
