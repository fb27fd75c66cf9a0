// What a screen reader is told of the board: each node of the program's accessible tree as a
// real button (the home tile a link) lying transparent on its tile, named by its label with no
// text inside (text would have the browser find and lay out a font for a hundred buttons nobody
// sees, a long task on a slow tablet), the focus on the node the program names; and what the
// program tells a reader beside them, in a live region. The mouse goes
// through them to the canvas; a reader's press and focus come back to the program.
Tallyo.accessible = {
  layer: document.getElementById('tiles'),
  told: document.getElementById('told'),
  nodes: [],      // as last given: {link, name, left, top, width, height}
  waiting: null,  // {tree, focused}: given before the first paint, not shown yet
  elements: [],
  focusing: false,  // the program itself is moving the focus

  // The program's tree, {name, nodes}, and the node it has focused (-1 for none).
  take(tree, focused) {
    // Until the program has first painted its buttons wait: making and laying out a hundred of
    // them would come before its first picture.
    if (Tallyo.status.paints === 0) {
      this.waiting = { tree, focused };
      return;
    }
    this.waiting = null;  // this one is newer
    this.apply(tree, focused);
  },

  // After the first paint, in a task of its own: the tree last given before it.
  afterFirstPaint() {
    const waiting = this.waiting;
    this.waiting = null;
    if (waiting) this.apply(waiting.tree, waiting.focused);
  },

  apply(tree, focused) {
    this.layer.setAttribute('aria-label', tree.name);
    // What the program tells a reader now (practice's question, an answer's result): the live
    // region says each change of it.
    if (this.told.textContent !== tree.description) this.told.textContent = tree.description;
    const same = tree.nodes.length === this.nodes.length &&
                 tree.nodes.every((node, i) => node.link === this.nodes[i].link);
    this.nodes = tree.nodes;
    if (!same) this.rebuild();
    this.nodes.forEach((node, i) => {
      const element = this.elements[i];
      if (element.getAttribute('aria-label') !== node.name) element.setAttribute('aria-label', node.name);
      element.tabIndex = i === focused ? 0 : -1;
    });
    this.place();
    const target = this.elements[focused];
    if (target && document.activeElement !== target) {
      this.focusing = true;
      target.focus({ preventScroll: true });
      this.focusing = false;
    }
    if (Tallyo.status.buttonsMs === null) this.announceButtons();
  },

  // The buttons come after the first paint, later on a busy machine: whoever reads them (a test,
  // a benchmark, an extension) can wait for this state or this event rather than guess.
  announceButtons() {
    Tallyo.status.buttonsMs = performance.now();
    document.dispatchEvent(new Event('tallyo-buttons'));
  },

  rebuild() {
    this.layer.replaceChildren();
    this.elements = this.nodes.map((node, i) => {
      const element = document.createElement(node.link ? 'a' : 'button');
      if (node.link) element.setAttribute('role', 'link');
      else element.type = 'button';
      element.addEventListener('click', (event) => {
        event.preventDefault();
        Tallyo.sound.gesture(false);
        Tallyo.call('tallyo_web_accessible_action', i);
      });
      element.addEventListener('focus', () => {
        if (!this.focusing) Tallyo.call('tallyo_web_accessible_focus', i);
      });
      this.layer.append(element);
      return element;
    });
  },

  // In CSS pixels over the canvas, which is drawn in device pixels.
  place() {
    const ratio = window.devicePixelRatio || 1;
    this.nodes.forEach((node, i) => {
      const style = this.elements[i].style;
      style.left = node.left / ratio + 'px';
      style.top = node.top / ratio + 'px';
      style.width = node.width / ratio + 'px';
      style.height = node.height / ratio + 'px';
    });
  },

  // The node under a point of the canvas, or -1; also before the buttons are made.
  nodeAt(x, y) {
    const nodes = this.waiting ? this.waiting.tree.nodes : this.nodes;
    return nodes.findIndex((n) => x >= n.left && x < n.left + n.width && y >= n.top && y < n.top + n.height);
  },
};
