// Input before the page's input handlers are there: they come with the program's script, while
// the opening picture is up from the first frame. A touch or key meanwhile is kept, in order, and
// handed to them once they are (input.js), so that nothing a child does is lost. A press on a
// tile shows its pressed look at once, until the program, which takes the press over, is there.
Tallyo.earlyInput = {
  events: [],
  canvasTypes: ['pointerdown', 'pointermove', 'pointerup', 'pointerleave', 'pointercancel', 'contextmenu'],
  windowTypes: ['keydown', 'keyup'],
  pressedLooks: null,  // read from the page at the first press

  keep(event) {
    Tallyo.earlyInput.events.push(event);
    if (event.type === 'contextmenu') event.preventDefault();
  },

  showPress(event) {
    if (Tallyo.ready || !event.isPrimary || event.button !== 0) return;
    const early = Tallyo.earlyInput;
    if (!early.pressedLooks) early.pressedLooks = JSON.parse(document.getElementById('tallyo-pressed-looks').textContent);
    const [x, y] = Tallyo.canvas.pixelAt(event);
    if (Tallyo.canvas.paintPressedTile(x, y, early.pressedLooks)) Tallyo.status.pressesShownEarly++;
  },

  start() {
    for (const type of this.canvasTypes) Tallyo.canvas.element.addEventListener(type, this.keep);
    for (const type of this.windowTypes) window.addEventListener(type, this.keep);
    Tallyo.canvas.element.addEventListener('pointerdown', this.showPress);
  },

  // The handlers, by event type, take over: first what was kept, then what comes.
  handOver(handlers) {
    for (const type of this.canvasTypes) Tallyo.canvas.element.removeEventListener(type, this.keep);
    for (const type of this.windowTypes) window.removeEventListener(type, this.keep);
    for (const event of this.events.splice(0)) handlers[event.type](event);
  },

  // The program paints what it has been handed from now on.
  programReady() {
    Tallyo.canvas.element.removeEventListener('pointerdown', this.showPress);
  },
};
