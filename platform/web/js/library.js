// The functions the web backend's C++ calls (WebPage.h), each handing over to the page's script
// (runtime.js, the Tallyo object). Text arrives as UTF-16 code units with their count.
mergeInto(LibraryManager.library, {
  $tallyoText: function (pointer, length) {
    let text = '';
    for (let i = 0; i < length; i += 4096) {
      const end = Math.min(length, i + 4096);
      text += String.fromCharCode.apply(null, HEAPU16.subarray((pointer >> 1) + i, (pointer >> 1) + end));
    }
    return text;
  },

  tallyo_page_size_canvas: function (width, height) { Tallyo.canvas.size(width, height); },
  tallyo_page_fill_rect: function (left, top, width, height, color) {
    Tallyo.canvas.fillRect(left, top, width, height, color);
  },
  tallyo_page_text_centered__deps: ['$tallyoText'],
  tallyo_page_text_centered: function (left, top, width, height, text, length, pixelHeight, bold, color) {
    Tallyo.canvas.textCentered(left, top, width, height, tallyoText(text, length), pixelHeight, bold, color);
  },
  tallyo_page_fitting_dpi: function (width, height) { return Tallyo.canvas.fittingDpi(width, height); },
  tallyo_page_request_paint: function () { Tallyo.canvas.requestPaint(); },
  tallyo_page_set_cursor: function (hand) { Tallyo.canvas.setCursor(hand); },
  tallyo_page_set_title__deps: ['$tallyoText'],
  tallyo_page_set_title: function (text, length) { document.title = tallyoText(text, length); },
  tallyo_page_set_timer: function (ms) { Tallyo.timer.set(ms); },
  tallyo_page_kill_timer: function () { Tallyo.timer.kill(); },

  tallyo_page_accessible_tree__deps: ['$tallyoText'],
  tallyo_page_accessible_tree: function (name, length, description, descriptionLength, names, nodes, count, focused) {
    const given = [];
    for (let i = 0, at = nodes >> 2; i < count; ++i, at += 7) {
      given.push({ link: HEAP32[at] !== 0, name: tallyoText(names + 2 * HEAP32[at + 1], HEAP32[at + 2]),
                   left: HEAP32[at + 3], top: HEAP32[at + 4], width: HEAP32[at + 5], height: HEAP32[at + 6] });
    }
    Tallyo.accessible.take({ name: tallyoText(name, length), description: tallyoText(description, descriptionLength),
                             nodes: given }, focused);
  },

  tallyo_page_play: function (name, length) {
    Tallyo.sound.play(new TextDecoder().decode(HEAPU8.slice(name, name + length)));
  },
  tallyo_page_open_in_new_tab: function (address) { Tallyo.openInNewTab(UTF8ToString(address)); },
  tallyo_page_show_error__deps: ['$tallyoText'],
  tallyo_page_show_error: function (title, titleLength, message, messageLength) {
    Tallyo.showError(tallyoText(title, titleLength), tallyoText(message, messageLength));
  },
  tallyo_page_say__deps: ['$tallyoText'],
  tallyo_page_say: function (text, length) { console.log(tallyoText(text, length)); },
});
