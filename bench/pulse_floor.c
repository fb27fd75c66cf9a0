/* The least a PulseAudio client does to play a recording on a click, as soon as the server
   lets it: a plain X window, and a playback stream connected before any click, asking for the
   lowest latency the server grants and holding nothing while silent. On the release of button 1
   the whole recording is written at the stream's read position, so the server mixes it in at
   once. sound_server_bench clicks it beside the program: the floor a sound server sets.
     pulse_floor RECORDING.wav X Y   (the server from PULSE_SERVER, as for any client) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pulse/pulseaudio.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static pa_threaded_mainloop* loop;

struct recording {
  pa_sample_spec spec;
  unsigned char* samples;
  size_t size;
};

static uint32_t le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

/* A plain PCM WAV: its format and data chunks. */
static int load(const char* path, struct recording* r) {
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  static unsigned char file[1 << 22];
  const size_t n = fread(file, 1, sizeof file, f);
  fclose(f);
  if (n < 12 || memcmp(file, "RIFF", 4) != 0 || memcmp(file + 8, "WAVE", 4) != 0) return -1;
  int have_format = 0;
  for (size_t at = 12; at + 8 <= n;) {
    const size_t size = le(file + at + 4, 4);
    if (size > n - at - 8) return -1;
    if (memcmp(file + at, "fmt ", 4) == 0 && size >= 16) {
      const unsigned bits = le(file + at + 22, 2);
      r->spec.channels = (uint8_t)le(file + at + 10, 2);
      r->spec.rate = le(file + at + 12, 4);
      r->spec.format = bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
      have_format = le(file + at + 8, 2) == 1 && (bits == 8 || bits == 16);
    } else if (memcmp(file + at, "data", 4) == 0 && have_format) {
      r->samples = file + at + 8;
      r->size = size;
      return pa_sample_spec_valid(&r->spec) ? 0 : -1;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

static void on_context(pa_context* c, void* unused) {
  (void)c;
  (void)unused;
  pa_threaded_mainloop_signal(loop, 0);
}
static void on_stream(pa_stream* s, void* unused) {
  (void)s;
  (void)unused;
  pa_threaded_mainloop_signal(loop, 0);
}

static pa_stream* connect_stream(const pa_sample_spec* spec) {
  pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "pulse_floor");
  pa_context_set_state_callback(context, on_context, NULL);
  if (pa_context_connect(context, NULL, PA_CONTEXT_NOFLAGS, NULL) < 0) return NULL;
  while (pa_context_get_state(context) != PA_CONTEXT_READY) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) return NULL;
    pa_threaded_mainloop_wait(loop);
  }
  pa_stream* stream = pa_stream_new(context, "floor", spec, NULL);
  pa_stream_set_state_callback(stream, on_stream, NULL);
  /* One millisecond asked for: the server raises it to the least it can serve. No prebuffer:
     what is written plays at once, and an empty stream waits without asking for data. */
  pa_buffer_attr attr;
  attr.maxlength = (uint32_t)-1;
  attr.tlength = (uint32_t)pa_usec_to_bytes(1000, spec);
  attr.prebuf = 0;
  attr.minreq = (uint32_t)-1;
  attr.fragsize = (uint32_t)-1;
  if (pa_stream_connect_playback(stream, NULL, &attr, PA_STREAM_ADJUST_LATENCY, NULL, NULL) < 0) return NULL;
  while (pa_stream_get_state(stream) != PA_STREAM_READY) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) return NULL;
    pa_threaded_mainloop_wait(loop);
  }
  return stream;
}

int main(int argc, char** argv) {
  struct recording r;
  if (argc != 4 || load(argv[1], &r) != 0) {
    fprintf(stderr, "usage: pulse_floor RECORDING.wav X Y (a plain PCM WAV)\n");
    return 2;
  }
  loop = pa_threaded_mainloop_new();
  if (!loop || pa_threaded_mainloop_start(loop) < 0) return 1;
  pa_threaded_mainloop_lock(loop);
  pa_stream* stream = connect_stream(&r.spec);
  pa_threaded_mainloop_unlock(loop);
  if (!stream) {
    fprintf(stderr, "pulse_floor: no stream to the sound server\n");
    return 1;
  }

  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  const int x = atoi(argv[2]), y = atoi(argv[3]), width = 160, height = 120;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, width, height, 0, 0, WhitePixel(d, 0));
  XSizeHints hints = {.flags = USPosition | USSize, .x = x, .y = y, .width = width, .height = height};
  XSetWMNormalHints(d, w, &hints);
  XStoreName(d, w, "pulse_floor");
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XSelectInput(d, w, ExposureMask | ButtonReleaseMask);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, NULL);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose) {
      XFillRectangle(d, w, gc, width / 4, height / 4, width / 2, height / 2);
    } else if (e.type == ButtonRelease && e.xbutton.button == Button1) {
      pa_threaded_mainloop_lock(loop);
      pa_stream_write(stream, r.samples, r.size, NULL, 0, PA_SEEK_RELATIVE_ON_READ);
      pa_threaded_mainloop_unlock(loop);
    } else if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == close) {
      break;
    }
  }
  XCloseDisplay(d);
  return 0;
}
