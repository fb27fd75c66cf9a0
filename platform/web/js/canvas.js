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
  openingDpi: null,  // the scale the opening picture was painted at, which the program will take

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

  // A designed length at a DPI, rounded as the form's scaling rounds it.
  scaled(designed, dpi) { return Math.floor((designed * dpi + 48) / 96); },

  // The designed position of a canvas pixel, as the form takes it back: the last one whose
  // scaled place is at or before the pixel.
  designed(pixel, dpi) {
    let designed = Math.floor(pixel * 96 / dpi);
    while (this.scaled(designed, dpi) > pixel) --designed;
    while (this.scaled(designed + 1, dpi) <= pixel) ++designed;
    return designed;
  },

  // Where a pointer event lies, in device pixels of the canvas.
  pixelAt(event) {
    const canvas = this.element, box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  },

  // The opening picture on the page's first frame, long before the program has arrived: the
  // rectangles the program fills it with (written out when the page was built, at the designed
  // scale), scaled as the form scales them, each from its scaled edges, at the scale the program
  // will take. The program then paints the same picture, unless it is there first.
  paintOpeningPicture(picture) {
    if (!picture) return;
    const dpi = this.fittingDpi(picture.width, picture.height);
    this.openingDpi = dpi;
    this.size(this.scaled(picture.width, dpi), this.scaled(picture.height, dpi));
    requestAnimationFrame(() => {
      if (Tallyo.status.paints > 0) return;
      this.paintDesigned(picture.fills, dpi);
      this.framePainted();
    });
  },

  // A press on the opening picture before the program has arrived, at a canvas pixel: the
  // board captioned with the pressed tile lit and held, as the program paints it once it has
  // taken the press over (the looks written out when the page was built). False where the press
  // is on no tile.
  paintPressedTile(x, y, looks) {
    const dpi = this.openingDpi;
    if (dpi === null) return false;
    const designedX = this.designed(x, dpi), designedY = this.designed(y, dpi);
    // The tile on top, as the form finds it: the last one there.
    let tile = null;
    for (const each of looks.tiles) {
      const [left, top, width, height] = each;
      if (designedX >= left && designedX < left + width && designedY >= top && designedY < top + height) tile = each;
    }
    if (!tile) return false;
    requestAnimationFrame(() => {
      if (Tallyo.status.paints > 0) return;
      const [, , , , from, to, own] = tile;
      // The tile's own draws, each in place of one at rest: null where it is that one, a colour
      // where it is that one in another colour.
      const atRest = looks.draws;
      const tileDraws = own.map((draw, k) => draw === null ? atRest[from + k]
        : typeof draw === 'number' ? [...atRest[from + k].slice(0, 4), draw, ...atRest[from + k].slice(5)] : draw);
      this.paintDesigned(atRest.slice(0, from), dpi);
      this.paintDesigned(tileDraws, dpi);
      this.paintDesigned(atRest.slice(to), dpi);
    });
    return true;
  },

  // Draws at the designed scale, each scaled from its edges; a text's height as the form scales a
  // font's (the character height when negative).
  paintDesigned(draws, dpi) {
    for (const [left, top, width, height, rgb, text, fontHeight, bold] of draws) {
      const x = this.scaled(left, dpi), y = this.scaled(top, dpi);
      const across = this.scaled(left + width, dpi) - x, down = this.scaled(top + height, dpi) - y;
      if (text === undefined) this.fillRect(x, y, across, down, rgb);
      else if (text !== '' && across > 0 && down > 0)
        this.textCentered(x, y, across, down, text, this.scaled(Math.abs(fontHeight), dpi), bold, rgb);
    }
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
    // The practice control lies in the page's top-left corner, beside the board: shown only where
    // the board leaves room for it there, never over the board.
    const control = document.getElementById('practise');
    if (control) {
      const left = parseFloat(board.style.left), top = parseFloat(board.style.top);
      control.hidden = !(left >= 96 || top >= 36);
    }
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
