// The page around the program: the Tallyo object the other scripts fill in, the window's timer,
// the error box, new tabs, and what a test or a benchmark may read (Tallyo.status). The page's
// scripts run as the page is read, before the program: they paint the opening picture and take
// the first input, which waits for the program.
var Module = typeof Module !== 'undefined' ? Module : {};
var Tallyo = {
  // Set by the page before this script: where the recordings are (see sound.js).
  recordings: typeof TALLYO_RECORDINGS !== 'undefined' ? TALLYO_RECORDINGS : [],
  // ?tap on the address: the sound is also recorded as it plays, for the tests to compare.
  tapping: new URLSearchParams(location.search).has('tap'),
  // paints: the program's; firstPaintMs: the page's first frame, the opening picture's or the
  // program's; readyMs: when the program took over the page's input; buttonsMs: when the tiles'
  // buttons a screen reader reads were made (the event 'tallyo-buttons' on the document says so
  // too); pressesShownEarly: presses whose look the page painted itself, before the program was
  // there.
  status: { paints: 0, firstPaintMs: null, readyMs: null, buttonsMs: null, pressesShownEarly: 0,
            recordingsArrived: 0, recordingsDoneMs: null, played: [] },
};

// The program's arguments, from the page's address: ?practice (every number) or ?practice=0-20
// (a range, as the desktop program's --practice=0-20); nothing else is one.
Tallyo.arguments = () => {
  const practice = new URLSearchParams(location.search).get('practice');
  if (practice === null) return [];
  return [practice === '' ? '--practice' : '--practice=' + practice];
};

// The site's service worker (its address, set by the site's page), registered once the board
// is painted, so that its install, which fetches the page's files again to keep them, does not
// compete with the first picture. Tallyo.controlled settles once the worker looks after the page
// (so that what the page fetches is kept for offline use), or at once where there is none; a
// worker that is slow is not waited for past a few seconds.
Tallyo.worker = typeof TALLYO_SERVICE_WORKER !== 'undefined' && 'serviceWorker' in navigator
  ? TALLYO_SERVICE_WORKER : null;
Tallyo.controlled = new Promise((resolve) => {
  Tallyo.startWorker = function () {
    if (!Tallyo.worker) return resolve();
    const workers = navigator.serviceWorker;
    // A worker of a new version may take over later, while the page is open: once it has, it is
    // asked to keep what the page has fetched too.
    workers.addEventListener('controllerchange', () => {
      if (Tallyo.status.recordingsDoneMs !== null) Tallyo.keepAll();
    });
    const registering = workers.register(Tallyo.worker);
    if (workers.controller) return resolve();
    workers.addEventListener('controllerchange', () => resolve());
    registering.catch(() => resolve());
    setTimeout(resolve, 3000);
  };
});

// Asks the service worker to keep whatever the page had before it took over.
Tallyo.keepAll = function () {
  if (Tallyo.worker && navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage('keep-all');
};

// Each step in a task of its own, in turn: post() posts the next once the one before has run.
Tallyo.inTurn = function (steps, post) {
  const next = () => {
    steps.shift()();
    if (steps.length > 0) post(next);
  };
  post(next);
};

// What the first picture did not need, each in a task of its own after it: the service worker,
// the buttons a screen reader reads, the font, then the recordings.
Tallyo.afterFirstPaint = function () {
  Tallyo.inTurn([() => Tallyo.startWorker(), () => Tallyo.accessible.afterFirstPaint(),
                 () => Tallyo.canvas.loadFont(Tallyo.files.table.font), () => Tallyo.sound.startFetching()],
                (task) => setTimeout(task, 0));
};

// A task of its own, ahead of the browser's reading of the rest of the page where it can be.
Tallyo.soon = function (task) {
  if (window.scheduler && scheduler.postTask) scheduler.postTask(task, { priority: 'user-blocking' });
  else setTimeout(task, 0);
};

// Calls the program. The page's events may come before its wasm has loaded and its main() has
// made the window: those wait, in order, and are handed over as soon as it has.
Tallyo.ready = false;
Tallyo.waiting = [];
Tallyo.whenReady = function (call) {
  if (Tallyo.ready) return call();
  Tallyo.waiting.push(call);
  return 0;
};
Tallyo.call = function (name, ...args) {
  return Tallyo.whenReady(() => Module['_' + name](...args));
};
// The program starts in four tasks, so that none is long on a slow tablet: its wasm made ready
// (with its static objects), the browser's time zone looked at (the first look is slow, and the
// board asks the hour as it opens), its stored forms read, then main(), which opens the board.
Module['noInitialRun'] = true;
// Emscripten ends main()'s return by throwing, to stop whoever called it. A page's program lives
// on in its events, and that throw costs a slow tablet milliseconds of its start: a return with 0
// is let through. Anything else thrown still goes on its way.
Module['quit'] = (status, thrown) => {
  if (!(status === 0 && thrown && thrown.name === 'ExitStatus')) throw thrown;
};
Module['onRuntimeInitialized'] = () => Tallyo.inTurn([
  () => Module['_tallyo_web_look_at_clock'](),
  () => Module['_tallyo_web_read_forms_ahead'](),
  () => {
    Module['callMain'](Tallyo.arguments());
    Tallyo.ready = true;
    Tallyo.earlyInput.programReady();
    Tallyo.status.readyMs = performance.now();
    for (const call of Tallyo.waiting.splice(0)) call();
  },
], Tallyo.soon);

Tallyo.timer = {
  id: null,
  set(ms) {
    this.kill();
    this.id = setTimeout(() => {
      this.id = null;
      Tallyo.call('tallyo_web_timer');
    }, ms);
  },
  kill() {
    if (this.id !== null) clearTimeout(this.id);
    this.id = null;
  },
};

// A tab of its own, which cannot reach back into this page.
Tallyo.openInNewTab = function (address) {
  window.open(address, '_blank', 'noopener');
};

Tallyo.showError = function (title, message) {
  console.error(title + ': ' + message);
  const box = document.createElement('div');
  box.className = 'tallyo-error';
  box.setAttribute('role', 'alertdialog');
  const heading = document.createElement('strong');
  heading.textContent = title;
  const text = document.createElement('p');
  text.textContent = message;
  box.append(heading, text);
  document.body.append(box);
};

Module['canvas'] = document.getElementById('canvas');
Module['onAbort'] = (what) => Tallyo.showError('Tallyo_47', String(what));
