// Where the page's files are. On the site they lie beside the page, named after their contents
// (TALLYO_FILES maps the program's own names to them); in the one-file page they are base64 in
// data blocks (script elements of the file's own type, which the browser does not run), read
// through data: addresses so that the browser, not the page's thread, decodes them. The site's
// wasm is compiled as it arrives, from the moment the page is read.
Tallyo.files = {
  table: typeof TALLYO_FILES !== 'undefined' ? TALLYO_FILES : {},

  // Settles once the whole page is parsed: the data blocks after the program are there.
  parsed: new Promise((resolve) => {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', () => resolve(), { once: true });
  }),

  // A file's address: {url} beside the page, or {element} a data block in it, typed as the file.
  address(source) {
    if (source.url !== undefined) return source.url;
    const block = document.getElementById(source.element);
    return 'data:' + block.type + ';base64,' + block.textContent;
  },

  fetch(source) {
    return this.parsed.then(() => fetch(this.address(source)));
  },

  // The one-file page's program: its script in a block of its own, which the parser does not
  // run (running it there would come before the first frame), run once the opening picture is
  // up and the parser has passed the block, in a task of its own.
  programBlock: null,
  programArrived(id) {
    this.programBlock = document.getElementById(id);
    this.runProgramWhenPainted();
  },
  runProgramWhenPainted() {
    if (!this.programBlock || Tallyo.status.firstPaintMs === null) return;
    const block = this.programBlock;
    this.programBlock = null;
    Tallyo.soon(() => {
      const program = document.createElement('script');
      program.textContent = block.textContent;
      document.head.append(program);
    });
  },

  // The program's wasm, once compiled, made an instance of in a task of its own.
  instantiate(compiled, imports, receive) {
    const failed = (error) => Tallyo.showError('Tallyo_47', 'The program did not load: ' + error);
    compiled.then((module) => Tallyo.soon(() => receive(new WebAssembly.Instance(module, imports), module)), failed);
  },

  // The site's wasm, compiled as it arrives (its preload has fetched it since the head) while the
  // page paints and the program's script is on its way, not once that script has asked for it.
  // From a server that does not call it application/wasm it is compiled once whole.
  compileBeside(address) {
    const fetched = () => fetch(address, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(address + ': ' + response.status);
      return response;
    });
    const whole = () => fetched().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()).catch(whole) : whole();
  },

  // The program's wasm inside the page, decoded and compiled in a task of its own. Compiled there
  // and then: the page is still being parsed (a few megabytes of recordings follow), and an
  // asynchronous compile would wait for the parser. The wasm is small enough for that; a browser
  // that refuses compiles it asynchronously.
  compileInside(source) {
    return new Promise((resolve, reject) => Tallyo.soon(() => {
      const text = atob(document.getElementById(source.element).textContent);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      try {
        resolve(new WebAssembly.Module(bytes));
      } catch (refused) {
        WebAssembly.compile(bytes).then(resolve, reject);
      }
    }));
  },
};

{
  const wasm = Tallyo.files.table['tallyo47.wasm'];
  if (wasm) {
    // The site's is compiled from now on; the one-file page's once its program asks, after the
    // first frame.
    const beside = typeof wasm === 'string' ? Tallyo.files.compileBeside(wasm) : null;
    if (beside) beside.catch(() => {});  // said once the program asks for it
    Module['instantiateWasm'] = (imports, receive) => {
      Tallyo.files.instantiate(beside || Tallyo.files.compileInside(wasm), imports, receive);
      return {};
    };
  }
}
