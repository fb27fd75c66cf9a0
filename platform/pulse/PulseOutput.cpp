#include "PulseOutput.h"

#include <pulse/pulseaudio.h>

#include <vector>

namespace pulse {

namespace {

// How long the server has to answer a connection or a new stream before we do without it.
constexpr pa_usec_t AnswerWithin = PA_USEC_PER_SEC;

// The latency asked for each stream. The server holds nothing of ours while we are silent, so
// what this sets is how far ahead of the speaker the server mixes, which a new sound waits for.
// Lower would cost the server more wake-ups while a recording plays, for nothing heard.
constexpr pa_usec_t AskedLatency = 2 * PA_USEC_PER_MSEC;

bool SameSpec(const pa_sample_spec& a, const pa_sample_spec& b) {
  return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

}  // namespace

struct Output::Connection {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  // An empty stream that is not corked has the server ask for more on every pass of its mixer,
  // waking our thread a thousand times a second, so each stream is corked once it has played
  // out (the server's answer to the last drain asked of it) and uncorked to play.
  struct Stream {
    pa_sample_spec spec;
    pa_stream* stream;
    unsigned drainsAsked = 0, drainsAnswered = 0;
  };
  std::vector<std::unique_ptr<Stream>> streams;  // one per sample format met, kept while connected

  ~Connection() {
    if (!loop) return;
    pa_threaded_mainloop_lock(loop);
    for (const auto& s : streams) {
      pa_stream_disconnect(s->stream);
      pa_stream_unref(s->stream);
    }
    if (context) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);  // its thread has ended when this returns
    pa_threaded_mainloop_free(loop);
  }

  static void Signal(void* self) { pa_threaded_mainloop_signal(static_cast<Connection*>(self)->loop, 0); }

  // With the loop locked: waits, woken by every state change, until `settled` holds or the
  // server has taken too long.
  template <typename Settled>
  void WaitUntil(Settled settled) {
    struct Timeout {
      Connection* self;
      bool passed = false;
    } timeout{this};
    pa_time_event* timer = pa_context_rttime_new(
        context, pa_rtclock_now() + AnswerWithin,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* t) {
          auto* timeout = static_cast<Timeout*>(t);
          timeout->passed = true;
          Signal(timeout->self);
        },
        &timeout);
    while (!settled() && !timeout.passed) pa_threaded_mainloop_wait(loop);
    if (timer) pa_threaded_mainloop_get_api(loop)->time_free(timer);
  }

  bool Connect() {
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Tallyo_47");
    if (!context) return false;
    pa_context_set_state_callback(
        context, [](pa_context*, void* self) { Signal(self); }, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    WaitUntil([&] {
      const pa_context_state_t state = pa_context_get_state(context);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    return pa_context_get_state(context) == PA_CONTEXT_READY;
  }

  // The stream for this format, opened on first use; null if the server will not give one.
  Stream* StreamFor(const pa_sample_spec& spec) {
    for (const auto& s : streams)
      if (SameSpec(s->spec, spec))
        return pa_stream_get_state(s->stream) == PA_STREAM_READY ? s.get() : nullptr;
    pa_stream* stream = pa_stream_new(context, "Tallyo_47", &spec, nullptr);
    if (!stream) return nullptr;
    streams.push_back(std::make_unique<Stream>(Stream{spec, stream}));
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* self) { Signal(self); }, this);
    // No prebuffering: what is written plays at once, and an empty stream waits, asking for
    // nothing, instead of being fed silence.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(AskedLatency, &spec));
    attr.prebuf = 0;
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) return nullptr;
    WaitUntil([&] {
      const pa_stream_state_t state = pa_stream_get_state(stream);
      return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    return pa_stream_get_state(stream) == PA_STREAM_READY ? streams.back().get() : nullptr;
  }

  static void Done(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
  }

  // Plays what has been written, then corks the stream once it has all played.
  static void PlayOut(Stream& s) {
    Done(pa_stream_cork(s.stream, 0, nullptr, nullptr));
    ++s.drainsAsked;
    Done(pa_stream_drain(
        s.stream,
        [](pa_stream* stream, int, void* self) {
          // Answers come in order; an earlier one says only that a sound written since has begun.
          auto& s = *static_cast<Stream*>(self);
          if (++s.drainsAnswered == s.drainsAsked) Done(pa_stream_cork(stream, 1, nullptr, nullptr));
        },
        &s));
  }

  // Drops whatever the streams still hold, in the server too.
  void FlushAll() {
    for (const auto& s : streams)
      if (pa_stream_get_state(s->stream) == PA_STREAM_READY)
        Done(pa_stream_flush(s->stream, nullptr, nullptr));
  }
};

std::unique_ptr<Output> Output::Connect() {
  auto connection = std::make_unique<Connection>();
  connection->loop = pa_threaded_mainloop_new();
  if (!connection->loop) return nullptr;
  if (pa_threaded_mainloop_start(connection->loop) < 0) {
    pa_threaded_mainloop_free(connection->loop);
    connection->loop = nullptr;
    return nullptr;
  }
  pa_threaded_mainloop_lock(connection->loop);
  const bool connected = connection->Connect();
  pa_threaded_mainloop_unlock(connection->loop);
  if (!connected) return nullptr;
  return std::unique_ptr<Output>(new Output(std::move(connection)));
}

Output::Output(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
Output::~Output() = default;

bool Output::Play(const WaveSamples& wave) {
  pa_sample_spec spec{};
  spec.format = wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
  spec.rate = static_cast<uint32_t>(wave.sampleRate);
  spec.channels = static_cast<uint8_t>(wave.channels);
  if (!pa_sample_spec_valid(&spec)) return true;  // nothing the server could play: as if it had
  Connection& c = *connection_;
  pa_threaded_mainloop_lock(c.loop);
  bool playing = false;
  if (pa_context_get_state(c.context) == PA_CONTEXT_READY) {
    if (Connection::Stream* stream = c.StreamFor(spec)) {
      c.FlushAll();
      // At the server's read position, so that it is mixed in at the server's next pass;
      // written at the write position the flush leaves, it was heard about 6 ms later.
      // Copied by the client library, so the recording may go at once.
      playing =
          pa_stream_write(stream->stream, wave.data, wave.size, nullptr, 0, PA_SEEK_RELATIVE_ON_READ) == 0;
      if (playing) Connection::PlayOut(*stream);
    }
  }
  pa_threaded_mainloop_unlock(c.loop);
  return playing;
}

void Output::Stop() {
  pa_threaded_mainloop_lock(connection_->loop);
  connection_->FlushAll();
  pa_threaded_mainloop_unlock(connection_->loop);
}

}  // namespace pulse
