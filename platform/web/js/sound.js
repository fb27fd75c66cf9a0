// The sound service on the page: one recording at a time, the newest cutting the one in
// progress. Each recording plays in an audio context at its own rate, so the graph carries
// exactly its samples. The recordings come after the board is painted; one asked for before it
// has arrived plays when it does. Browsers hold sound back until the first touch or key, and
// suspend it behind the page's back: every touch and key lets it go on, and a greeting still
// waiting at the first touch gives way when that touch is on a tile, whose number plays instead.
// With no audio at all the page stays silent and goes on answering.
Tallyo.sound = {
  contexts: new Map(),    // rate -> AudioContext, or null where none could be made
  recordings: new Map(),  // name -> {name, rate, source, buffer, loading, failed}
  playing: null,          // the source node in progress
  wanted: null,           // {name, beforeGesture}: asked for, not started yet
  gestureSeen: false,
  fetchingStarted: false,
  heard: new Map(),       // rate -> [Float32Array], with ?tap
  firstHeardMs: null,     // when the tap first heard sound since it was cleared, for the benchmark

  init() {
    for (const entry of Tallyo.recordings) this.recordings.set(entry[0], { name: entry[0], rate: entry[1], source: entry[2] });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') this.resumeAll();
    });
  },

  contextFor(rate) {
    if (this.contexts.has(rate)) return this.contexts.get(rate);
    if (this.contexts.size === 0) this.askForPlayback();
    let context = null;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      try {
        context = new Context({ sampleRate: rate, latencyHint: 'interactive' });
      } catch (error) {
        try { context = new Context(); } catch (none) { context = null; }
      }
    }
    if (context) {
      context.onstatechange = () => this.startWanted();
      context.output = context.destination;
      if (Tallyo.tapping) this.addTap(context, rate);
    }
    this.contexts.set(rate, context);
    return context;
  },

  // Safari puts Web Audio in the "ambient" audio session, which a phone's silent switch mutes;
  // the board is heard as a video would be. Asked before the first context, where it can be.
  askForPlayback() {
    const session = navigator.audioSession;
    if (!session) return;
    try {
      session.type = 'playback';
    } catch (refused) {
      console.warn('The audio session stays ' + session.type + ': ' + refused);
    }
  },

  // The test mode's tap: a worklet between the sources and the speakers that keeps what passes.
  addTap(context, rate) {
    const code = "registerProcessor('tallyo-tap', class extends AudioWorkletProcessor {" +
      ' process(inputs, outputs) { const input = inputs[0];' +
      ' if (input.length > 0) { outputs[0][0].set(input[0]); this.port.postMessage(input[0].slice(0)); }' +
      ' return true; } });';
    // A page from disk has no origin to fetch a blob: module from; it takes a data: one.
    const blob = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    const data = 'data:text/javascript;base64,' + btoa(code);
    context.tapReady = false;
    this.heard.set(rate, []);
    context.audioWorklet.addModule(blob).catch(() => context.audioWorklet.addModule(data)).then(() => {
      const tap = new AudioWorkletNode(context, 'tallyo-tap',
                                       { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
      tap.port.onmessage = (event) => {
        if (this.firstHeardMs === null && event.data.some((value) => value !== 0)) this.firstHeardMs = performance.now();
        this.heard.get(rate).push(event.data);
      };
      tap.connect(context.destination);
      context.output = tap;
      context.tapReady = true;
      this.startWanted();
    }, (error) => {
      console.warn('No tap on the sound: ' + error);
      context.tapReady = true;
      this.startWanted();
    });
  },

  // After the first paint, and once the service worker can keep them: every recording, a few
  // at a time, the one asked for first. Nothing of the sound is made before that paint, not even
  // an audio context, which takes the page's thread a while.
  startFetching() {
    if (this.fetchingStarted) return;
    this.fetchingStarted = true;
    const queue = [...this.recordings.values()];
    let running = 0;
    const next = () => {
      const recording = queue.shift();
      if (recording) {
        ++running;
        this.load(recording).then(() => { --running; next(); });
      } else if (running === 0 && Tallyo.status.recordingsDoneMs === null) {
        Tallyo.status.recordingsDoneMs = performance.now();
        Tallyo.keepAll();
      }
    };
    Tallyo.controlled.then(() => {
      if (this.wanted) {
        const first = this.recordings.get(this.wanted.name);
        queue.splice(queue.indexOf(first), 1);
        queue.unshift(first);
      }
      // The first audio context takes the page's thread a while: made in a task of its own, before
      // the first fetches, not in the same one.
      if (queue.length > 0) this.contextFor(queue[0].rate);
      setTimeout(() => {
        for (let i = 0; i < 6; ++i) next();
      }, 0);
    });
  },

  load(recording) {
    if (recording.loading) return recording.loading;
    const context = this.contextFor(recording.rate);
    if (!context) {
      recording.failed = true;
      recording.loading = Promise.resolve();
      return recording.loading;
    }
    recording.loading = this.bytesOf(recording.source)
      .then((bytes) => context.decodeAudioData(bytes))
      .then((buffer) => {
        recording.buffer = buffer;
        Tallyo.status.recordingsArrived++;
      }, (error) => {
        recording.failed = true;
        console.warn('The recording ' + recording.name + ' did not arrive: ' + error);
      })
      .then(() => this.startWanted());
    return recording.loading;
  },

  // A recording is a file beside the page, or a data block inside the one-file page.
  bytesOf(source) {
    return Tallyo.files.fetch(source).then((response) => {
      if (!response.ok) throw new Error((source.url || source.element) + ': ' + response.status);
      return response.arrayBuffer();
    });
  },

  play(name) {
    this.stop();
    const recording = this.recordings.get(name);
    if (!recording) return;  // not one of the program's: nothing plays
    this.wanted = { name, beforeGesture: !this.gestureSeen };
    if (!this.mayLoad()) return;  // played once the board is painted
    this.contextFor(recording.rate);
    this.startWanted();
  },

  // Sound is made once the page has done what follows its first paint, or at once for a touch or
  // key that comes sooner: a child's first tap does not wait for the service worker and the font.
  mayLoad() {
    return this.fetchingStarted || this.gestureSeen;
  },

  stop() {
    if (!this.playing) return;
    try { this.playing.stop(); } catch (stopped) { /* it had ended */ }
    this.playing.disconnect();
    this.playing = null;
  },

  // Starts the recording asked for last, once it has arrived and its context runs.
  startWanted() {
    if (!this.wanted || !this.mayLoad()) return;
    const recording = this.recordings.get(this.wanted.name);
    if (recording.failed) {
      this.wanted = null;
      return;
    }
    if (!recording.buffer) {
      this.load(recording);
      return;
    }
    const context = this.contextFor(recording.rate);
    if (context.state !== 'running') {
      if (this.gestureSeen) context.resume().catch(() => {});
      return;
    }
    if (context.tapReady === false) return;
    const name = this.wanted.name;
    this.wanted = null;
    this.stop();
    const source = context.createBufferSource();
    source.buffer = recording.buffer;
    source.connect(context.output);
    source.onended = () => {
      if (this.playing === source) this.playing = null;
    };
    source.start();
    this.playing = source;
    Tallyo.status.played.push(name);
  },

  resumeAll() {
    for (const context of this.contexts.values()) {
      if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
    }
  },

  // A touch or key: sound may start now. A greeting held back since the page opened gives way
  // to the tile the first touch is on.
  gesture(onTile) {
    if (!this.gestureSeen && onTile && this.wanted && this.wanted.beforeGesture) this.wanted = null;
    this.gestureSeen = true;
    this.resumeAll();
    this.startWanted();
  },

  // For the tests: the samples that passed the tap at a rate, as 16-bit integers. Chromium
  // decodes a 16-bit FLAC sample s to s / 32768 below zero and s / 32767 above it; this undoes
  // exactly that.
  heardSamples(rate) {
    const blocks = this.heard.get(rate) || [];
    const samples = [];
    for (const block of blocks) {
      for (const value of block) samples.push(Math.round(value < 0 ? value * 32768 : value * 32767));
    }
    return samples;
  },
  clearHeard() {
    for (const blocks of this.heard.values()) blocks.length = 0;
    this.firstHeardMs = null;
  },
};
Tallyo.sound.init();
