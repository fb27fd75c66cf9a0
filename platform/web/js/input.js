// The page's input as the window's raw input: pointer events (mouse, touch and pen alike) in
// device pixels of the canvas, the keys while the page has the focus, and resizes and turns.
// What came before this script is handed over first (early_input.js).
(function () {
  const canvas = Tallyo.canvas.element;

  const at = (event) => Tallyo.canvas.pixelAt(event);

  // The buttons' bits in PointerEvent.buttons, by PointerEvent.button.
  const buttonBit = { 0: 1, 1: 4, 2: 2 };

  const handlers = {};
  handlers.pointerdown = (event) => {
    if (!event.isPrimary) return;
    const [x, y] = at(event);
    Tallyo.sound.gesture(Tallyo.accessible.nodeAt(x, y) >= 0);
    // A finger or a pen has not hovered first: the tap moves there, then presses.
    if (event.pointerType !== 'mouse') Tallyo.call('tallyo_web_pointer_moved', x, y);
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (gone) { /* a kept press whose pointer has already gone */ }
    Tallyo.call('tallyo_web_button', 1, event.button, x, y);
    event.preventDefault();
  };

  handlers.pointermove = (event) => {
    if (!event.isPrimary) return;
    const [x, y] = at(event);
    // Another button pressed or let go while one is held comes as a movement.
    if (event.button >= 0 && event.button in buttonBit) {
      Tallyo.call('tallyo_web_button', (event.buttons & buttonBit[event.button]) ? 1 : 0, event.button, x, y);
      return;
    }
    Tallyo.call('tallyo_web_pointer_moved', x, y);
  };

  handlers.pointerup = (event) => {
    if (!event.isPrimary) return;
    const [x, y] = at(event);
    // A finger's touch lets sound go only as it lifts.
    Tallyo.sound.gesture(Tallyo.accessible.nodeAt(x, y) >= 0);
    Tallyo.call('tallyo_web_button', 0, event.button, x, y);
  };

  handlers.pointerleave = () => Tallyo.call('tallyo_web_pointer_left');
  handlers.pointercancel = () => Tallyo.call('tallyo_web_pointer_left');
  handlers.contextmenu = (event) => event.preventDefault();

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey || event.metaKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  function key(down, event) {
    if (down) Tallyo.sound.gesture(false);
    const args = [down ? 1 : 0, event.key, modifiers(event), event.repeat ? 1 : 0];
    const handOver = () => Module.ccall('tallyo_web_key', 'number', ['number', 'string', 'number', 'number'], args);
    // The board's own keys do not also scroll the page, move the browser's focus or press a button.
    // A key before the program is there waits for it; the browser has had its say by then.
    if (Tallyo.whenReady(handOver)) event.preventDefault();
  }
  handlers.keydown = (event) => key(true, event);
  handlers.keyup = (event) => key(false, event);

  // The practice control beside the board starts and leaves practice as F2 does; a reader's
  // press of it comes as a click too.
  document.getElementById('practise').addEventListener('click', () => {
    Tallyo.sound.gesture(false);
    for (const down of [1, 0]) {
      Tallyo.whenReady(() => Module.ccall('tallyo_web_key', 'number', ['number', 'string', 'number', 'number'],
                                          [down, 'F2', 0, 0]));
    }
  });

  Tallyo.earlyInput.handOver(handlers);
  for (const type of Tallyo.earlyInput.canvasTypes) canvas.addEventListener(type, handlers[type]);
  for (const type of Tallyo.earlyInput.windowTypes) window.addEventListener(type, handlers[type]);

  function resized() {
    Tallyo.call('tallyo_web_resized');
    Tallyo.canvas.place();
  }
  window.addEventListener('resize', resized);
  // The ratio changes without a resize when the window moves to another screen.
  function watchRatio() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => { resized(); watchRatio(); }, { once: true });
  }
  watchRatio();
})();
