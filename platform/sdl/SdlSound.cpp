// The sound service: one recording at a time, the newest stopping the one in progress, through
// the desktop's sound server when there is one (PulseOutput.h), else through SDL audio: one
// device opened on first use with a small buffer, the samples read in place from the
// recording's bytes and converted by SDL to the device's rate and format as they play.
// An open device keeps a thread awake even in silence, so after a long quiet spell the device
// (the server's connection, or SDL's device and audio subsystem) is closed, and opened again by
// the next sound.
#include "SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "EmbeddedResources.h"
#include "LittleEndian.h"
#include "PulseOutput.h"
#include "RiffWave.h"
#include "winapi.h"

namespace {

struct SdlClip {
  SDL_AudioStream* stream = nullptr;    // converts to the device format
  const unsigned char* next = nullptr;  // samples not yet handed to the stream
  const unsigned char* end = nullptr;
  std::size_t frameBytes = 1;
  bool eightBit = false;
  bool ended = false;  // all samples, and the silence that pushes them out, handed over
};

struct SdlSoundState {
  std::unique_ptr<pulse::Output> server;  // the sound server's connection, when it is the device
  bool noServer = false;                  // none answered: SDL's drivers from now on
  SDL_AudioDeviceID device = 0;
  bool unavailable = false;  // no device could be opened: stay silent, do not retry per click
  SDL_AudioSpec spec{};
  SdlClip playing;    // shared with the audio thread: touch only under the device lock
  WaveSamples asked;  // the sound asked for last, started from the event loop
  bool askedToStart = false;
  Uint32 startEvent = 0;       // posted when a sound is asked for
  Uint32 quietEvent = 0;       // posted by the timer when a quiet spell has lasted long enough
  SDL_TimerID quietTimer = 0;  // the one timer of the quiet spell, while it runs
};

SdlSoundState sound;

// When the quiet spell after the last sound ends, in SDL's ticks. Each sound moves it on; the
// timer reads it on SDL's timer thread.
std::atomic<Uint64> quietEnds{0};

// Quiet this long after a sound ends, the device is closed. Long enough that a person clicking
// through numbers never waits for a device to open; short enough that an idle program sleeps.
constexpr Uint32 QuietCloseMs = 30000;

// Tests that watch the device being let go need not wait the whole spell:
// TALLYO_QUIET_SPELL_MS, a whole number of milliseconds, shortens it. Read for nothing else.
Uint32 QuietSpellMs() {
  static const Uint32 spell = [] {
    const char* setting = std::getenv("TALLYO_QUIET_SPELL_MS");
    if (!setting || *setting < '0' || *setting > '9') return QuietCloseMs;
    char* end = nullptr;
    const unsigned long ms = std::strtoul(setting, &end, 10);
    return *end == '\0' && ms < QuietCloseMs ? static_cast<Uint32>(ms) : QuietCloseMs;
  }();
  return spell;
}

// Bytes handed to the stream at a time: small, so that a clip starts at once.
constexpr std::size_t FeedBytes = 2048;

// The resampler holds back its last input frames and SDL's flush does not always release them;
// a little silence after the clip pushes every real sample through. Longer than the hold-back
// at any rate the device may run at.
constexpr std::size_t TailBytes = 8192;
constexpr std::array<unsigned char, TailBytes> SilenceOf(unsigned char level) {
  std::array<unsigned char, TailBytes> bytes{};
  bytes.fill(level);
  return bytes;
}
constexpr auto SilenceSigned = SilenceOf(0x00);    // 16-bit signed samples
constexpr auto SilenceUnsigned = SilenceOf(0x80);  // 8-bit unsigned samples

// Hands the stream its next piece of the clip; false once there is nothing more to hand.
bool FeedStream(SdlClip& clip) {
  if (clip.ended) return false;
  std::size_t bytes = std::min<std::size_t>(clip.end - clip.next, FeedBytes);
  bytes -= bytes % clip.frameBytes;
  if (bytes > 0 && SDL_AudioStreamPut(clip.stream, clip.next, static_cast<int>(bytes)) == 0) {
    clip.next += bytes;
    return true;
  }
  SDL_AudioStreamPut(clip.stream, (clip.eightBit ? SilenceUnsigned : SilenceSigned).data(), TailBytes);
  SDL_AudioStreamFlush(clip.stream);
  clip.ended = true;
  return true;
}

void SDLCALL FillDeviceBuffer(void*, Uint8* out, int length) {
  SdlClip& clip = sound.playing;
  int written = 0;
  while (clip.stream && written < length) {
    const int got = SDL_AudioStreamGet(clip.stream, out + written, length - written);
    if (got > 0) {
      written += got;
    } else if (!FeedStream(clip)) {
      break;  // the clip has ended
    }
  }
  std::memset(out + written, sound.spec.silence, static_cast<std::size_t>(length - written));
}

// SDL_AUDIODRIVER naming another driver than the sound server's is obeyed: the tests hear the
// program through SDL's disk driver.
bool MayUseServer() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return !driver || !*driver || std::strcmp(driver, "pulseaudio") == 0;
}

bool OpenDevice() {
  if (sound.device || sound.server) return true;
  if (sound.unavailable) return false;
  if (!sound.noServer && MayUseServer()) {
    sound.server = pulse::Output::Connect();
    if (sound.server) return true;
    sound.noServer = true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;  // most recordings' own rate: they play unconverted
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 256;  // about 12 ms: the delay between a click and its sound
    wanted.callback = FillDeviceBuffer;
    sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &sound.spec,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  }
  if (!sound.device) {
    // Silent from now on; the subsystem alone would keep a thread of its own awake.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.unavailable = true;
    return false;
  }
  SDL_PauseAudioDevice(sound.device, 0);
  return true;
}

// On SDL's timer thread: waits on while a later sound has moved the end of the spell on, so one
// timer serves every sound; once the spell is over, tells the event loop.
Uint32 SDLCALL QuietSpellTimer(Uint32, void*) {
  const Uint64 now = SDL_GetTicks64(), ends = quietEnds.load();
  if (ends > now) return static_cast<Uint32>(std::max<Uint64>(ends - now, 1));
  SDL_Event event{};
  event.type = sound.quietEvent;
  SDL_PushEvent(&event);
  return 0;  // ended; the event loop arms a new one if a sound came meanwhile
}

bool ArmQuietSpellTimer() {
  const Uint64 now = SDL_GetTicks64(), ends = quietEnds.load();
  if (ends <= now) return false;
  sound.quietTimer = SDL_AddTimer(static_cast<Uint32>(ends - now), QuietSpellTimer, nullptr);
  return sound.quietTimer != 0;
}

// Closes the device once the clip just started, and the quiet spell after it, are over.
void CloseWhenQuiet(const WaveSamples& wave) {
  const Uint64 clipMs = Uint64{wave.size} * 1000 / (wave.sampleRate * wave.channels * wave.bitsPerSample / 8);
  quietEnds.store(SDL_GetTicks64() + clipMs + QuietSpellMs());
  if (!sound.quietEvent) sound.quietEvent = SDL_RegisterEvents(1);
  if (!sound.quietTimer) ArmQuietSpellTimer();
}

// Makes the clip the one playing and returns the stream of the clip it replaced.
SDL_AudioStream* SwapPlaying(const SdlClip& clip) {
  SDL_LockAudioDevice(sound.device);
  SDL_AudioStream* previous = sound.playing.stream;
  sound.playing = clip;
  SDL_UnlockAudioDevice(sound.device);
  return previous;
}

void Start(const WaveSamples& wave) {
  if (!OpenDevice()) return;
  if (sound.server && !sound.server->Play(wave)) {
    // A server that has gone is asked once more, then SDL's drivers take over.
    sound.server = pulse::Output::Connect();
    if (sound.server && !sound.server->Play(wave)) return;
    if (!sound.server) {
      sound.noServer = true;
      if (!OpenDevice()) return;
    }
  }
  if (sound.server) {
    CloseWhenQuiet(wave);
    return;
  }
  SdlClip clip;
  clip.stream =
      SDL_NewAudioStream(wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(wave.channels),
                         wave.sampleRate, sound.spec.format, sound.spec.channels, sound.spec.freq);
  if (!clip.stream) return;
  clip.next = wave.data;
  clip.end = wave.data + wave.size;
  clip.frameBytes = static_cast<std::size_t>(wave.channels * wave.bitsPerSample / 8);
  clip.eightBit = wave.bitsPerSample == 8;
  if (SDL_AudioStream* previous = SwapPlaying(clip)) SDL_FreeAudioStream(previous);
  CloseWhenQuiet(wave);
}

// Returns at once, as the system's sound calls do. With the device open the sound starts here;
// otherwise from the event loop, so that opening the device for the greeting never holds up the
// window's first paint. A sound asked for before the last one started replaces it.
BOOL Play(const unsigned char* image, std::size_t available) {
  WaveSamples wave;
  if (!ReadRiffWave(image, available, wave)) return 0;
  if (sound.server || sound.device) {
    sound.askedToStart = false;
    Start(wave);
    return 1;
  }
  sound.asked = wave;
  if (sound.askedToStart) return 1;
  if (!sound.startEvent) sound.startEvent = SDL_RegisterEvents(1);
  SDL_Event event{};
  event.type = sound.startEvent;
  if (SDL_PushEvent(&event) != 1) return 0;
  sound.askedToStart = true;
  return 1;
}

void Stop() {
  sound.askedToStart = false;
  if (sound.server) sound.server->Stop();
  if (!sound.device) return;
  if (SDL_AudioStream* previous = SwapPlaying(SdlClip{})) SDL_FreeAudioStream(previous);
}

void CloseDevice() {
  sound.server.reset();
  if (!sound.device) return;
  SDL_CloseAudioDevice(sound.device);  // the audio thread has ended when this returns
  if (sound.playing.stream) SDL_FreeAudioStream(sound.playing.stream);
  sound.playing = SdlClip{};
  sound.device = 0;
  // Some drivers keep a thread awake while the subsystem is up (ALSA watches for devices being
  // plugged in), so the subsystem goes with the device and comes back with the next sound.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

namespace sdl {

bool HandleSoundEvent(const SDL_Event& event) {
  if (sound.startEvent && event.type == sound.startEvent) {
    if (std::exchange(sound.askedToStart, false)) Start(sound.asked);
    return true;
  }
  if (!sound.quietEvent || event.type != sound.quietEvent) return false;
  sound.quietTimer = 0;  // it has ended
  if (!ArmQuietSpellTimer()) CloseDevice();
  return true;
}

void CloseSound() {
  if (sound.quietTimer) SDL_RemoveTimer(sound.quietTimer);
  CloseDevice();
  sound = SdlSoundState{};
  quietEnds.store(0);
}

}  // namespace sdl

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
  if (!sound) {
    Stop();
    return 1;
  }
  if (!(flags & SND_MEMORY)) return 0;  // the program plays recordings only from memory
  const auto* image = reinterpret_cast<const unsigned char*>(sound);
  // Bound the image by its resource when it is one; otherwise its own header is all we have.
  std::size_t available = EmbeddedBytesFrom(image);
  if (available == 0 && std::memcmp(image, "RIFF", 4) == 0) {
    available = 8 + std::size_t{ReadU32(image + 4)};
  }
  return Play(image, available);
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  if (!sound) {
    Stop();
    return 1;
  }
  if ((flags & SND_RESOURCE) != SND_RESOURCE) return 0;
  const std::string name(sound);
  const std::wstring wideName(name.begin(), name.end());
  HRSRC found = FindResourceW(module, wideName.c_str(), L"WAVE");
  if (!found) return 0;  // a missing recording plays nothing
  HGLOBAL loaded = LoadResource(module, found);
  const auto* image = static_cast<const unsigned char*>(LockResource(loaded));
  return image ? Play(image, SizeofResource(module, found)) : 0;
}
