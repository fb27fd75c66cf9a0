// The board's canvas: sized in device pixels, shown at the size that makes it crisp, centred on
// the page; rectangles and text drawn as the form paints them, the text in the font that comes
// with the page, loaded once the program has first painted (the opening picture has no text).
Tallyo.canvas = {
  element: document.getElementById('canvas'),
  context: null,
  paintRequested: false,
  fillRgb: null,  // the colour last filled with
  fontFamily: 'Tallyo Sans',
  fontReady: false,
  metrics: new Map(),  // pixel height -> {ascent, descent}

  // The DPI at which the board, designed at 96, fills the page and keeps its shape.
  fittingDpi(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const page = document.documentElement;
    const across = (page.clientWidth || window.innerWidth) * ratio / width;
    const down = (page.clientHeight || window.innerHeight) * ratio / height;
    return Math.max(1, Math.floor(96 * Math.min(across, down)));
  },

  // Sizing a canvas clears it: at the size it has already, what the opening picture painted stays
  // until the program paints over it.
  size(width, height) {
    const canvas = this.element;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    this.context = canvas.getContext('2d', { alpha: false });
    this.fillRgb = null;  // a canvas sized anew has its colour put back
    this.place();
  },

  // The opening picture on the page's first frame, long before the program has arrived: the
  // rectangles the program fills it with (written out when the page was built, at the designed
  // scale), scaled as the form scales them, each from its scaled edges, at the scale the program
  // will take. The program then paints the same picture, unless it is there first.
  paintOpeningPicture(picture) {
    if (!picture) return;
    const dpi = this.fittingDpi(picture.width, picture.height);
    const scaled = (designed) => Math.floor((designed * dpi + 48) / 96);
    this.size(scaled(picture.width), scaled(picture.height));
    requestAnimationFrame(() => {
      if (Tallyo.status.paints > 0) return;
      const fills = picture.fills;
      for (let i = 0; i < fills.length; ++i) {
        const [left, top, width, height, rgb] = fills[i], x = scaled(left), y = scaled(top);
        this.fillRect(x, y, scaled(left + width) - x, scaled(top + height) - y, rgb);
      }
      this.framePainted();
    });
  },

  framePainted() {
    if (Tallyo.status.firstPaintMs !== null) return;
    Tallyo.status.firstPaintMs = performance.now();
    performance.mark('tallyo-board-painted');
    Tallyo.files.runProgramWhenPainted();
  },

  // Shown at device pixels / ratio CSS pixels, centred; the accessible layer lies on top of it.
  place() {
    const canvas = this.element, ratio = window.devicePixelRatio || 1;
    const width = canvas.width / ratio, height = canvas.height / ratio;
    const page = document.documentElement;
    const board = canvas.parentElement;
    board.style.width = width + 'px';
    board.style.height = height + 'px';
    board.style.left = Math.max(0, ((page.clientWidth || window.innerWidth) - width) / 2) + 'px';
    board.style.top = Math.max(0, ((page.clientHeight || window.innerHeight) - height) / 2) + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    if (Tallyo.accessible) Tallyo.accessible.place();
  },

  requestPaint() {
    if (this.paintRequested) return;
    this.paintRequested = true;
    requestAnimationFrame(() => {
      this.paintRequested = false;
      Tallyo.call('tallyo_web_paint');
      this.framePainted();
      if (Tallyo.status.paints++ === 0) Tallyo.afterFirstPaint();
    });
  },

  setCursor(hand) { this.element.style.cursor = hand ? 'pointer' : 'default'; },

  // Until it has loaded, a caption is drawn in the browser's own sans-serif.
  loadFont(source) {
    if (typeof FontFace === 'undefined' || !source) return;
    Tallyo.files.parsed.then(() => new FontFace(this.fontFamily, 'url("' + Tallyo.files.address(source) + '")',
                                                { weight: 'bold' }).load()).then((loaded) => {
      document.fonts.add(loaded);
      this.fontReady = true;
      this.metrics.clear();
      this.requestPaint();
    }, (error) => console.error('The built-in font did not load: ' + error));
  },

  colour(rgb) { return 'rgb(' + (rgb & 255) + ',' + ((rgb >> 8) & 255) + ',' + ((rgb >> 16) & 255) + ')'; },

  // A canvas takes a while over each new colour: one that has not changed is not set again.
  fillRect(left, top, width, height, rgb) {
    const context = this.context;
    if (rgb !== this.fillRgb) {
      context.fillStyle = this.colour(rgb);
      this.fillRgb = rgb;
    }
    context.fillRect(left, top, width, height);
  },

  // One line centred both ways, as the desktop draws it: the line's box (ascent and descent of
  // the font) centred on whole pixels, clipped to the rectangle.
  textCentered(left, top, width, height, text, pixelHeight, bold, rgb) {
    const context = this.context;
    context.font = (bold ? 'bold ' : '') + pixelHeight + 'px "' + this.fontFamily + '", sans-serif';
    let line = this.metrics.get(pixelHeight);
    if (!line) {
      const measured = context.measureText('0');
      line = { ascent: Math.ceil(measured.fontBoundingBoxAscent), descent: Math.ceil(measured.fontBoundingBoxDescent) };
      this.metrics.set(pixelHeight, line);
    }
    const textWidth = Math.round(context.measureText(text).width);
    context.save();
    context.beginPath();
    context.rect(left, top, width, height);
    context.clip();
    context.fillStyle = this.colour(rgb);
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    const x = left + Math.trunc((width - textWidth) / 2);
    const y = top + Math.trunc((height - line.ascent - line.descent) / 2) + line.ascent;
    context.fillText(text, x, y);
    context.restore();
  },
};
