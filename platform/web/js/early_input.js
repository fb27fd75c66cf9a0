// Input before the page's input handlers are there: they come with the program's script, while
// the opening picture is up from the first frame. A touch or key meanwhile is kept, in order, and
// handed to them once they are (input.js), so that nothing a child does is lost.
Tallyo.earlyInput = {
  events: [],
  canvasTypes: ['pointerdown', 'pointermove', 'pointerup', 'pointerleave', 'pointercancel', 'contextmenu'],
  windowTypes: ['keydown', 'keyup'],

  keep(event) {
    Tallyo.earlyInput.events.push(event);
    if (event.type === 'contextmenu') event.preventDefault();
  },

  start() {
    for (const type of this.canvasTypes) Tallyo.canvas.element.addEventListener(type, this.keep);
    for (const type of this.windowTypes) window.addEventListener(type, this.keep);
  },

  // The handlers, by event type, take over: first what was kept, then what comes.
  handOver(handlers) {
    for (const type of this.canvasTypes) Tallyo.canvas.element.removeEventListener(type, this.keep);
    for (const type of this.windowTypes) window.removeEventListener(type, this.keep);
    for (const event of this.events.splice(0)) handlers[event.type](event);
  },
};
