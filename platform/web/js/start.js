// The last of the page's scripts that run as the page is read: the opening picture on the first
// frame, which the program's wasm, still on its way, need not wait for, and its input kept.
Tallyo.earlyInput.start();
Tallyo.canvas.paintOpeningPicture(typeof TALLYO_PICTURE !== 'undefined' ? TALLYO_PICTURE : null);
