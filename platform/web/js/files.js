// Where the page's files are. On the site they lie beside the page, named after their contents
// (TALLYO_FILES maps the program's own names to them); in the one-file page they are base64 in
// data blocks (hidden elements whose text is the file, typed by data-type), read through data:
// addresses so that the browser, not the page's thread, decodes them. The site's wasm is
// compiled as it arrives, from the first frame on.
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
    return 'data:' + block.dataset.type + ';base64,' + block.textContent;
  },

  fetch(source) {
    return this.parsed.then(() => fetch(this.address(source)));
  },

  // The program's script, run once the opening picture is up, in a task of its own: run where the
  // parser meets it (the one-file page's) or as soon as it has arrived (the site's), it would come
  // before the first frame. The site's lies beside the page ({url}, fetched since the head by its
  // preload); the one-file page's is in a block of its own ({element}), which the parser does not
  // run, announced once the parser has passed it.
  program: null,
  programArrived(source) {
    this.program = source;
    this.runProgramWhenPainted();
  },
  runProgramWhenPainted() {
    if (!this.program || Tallyo.status.firstPaintMs === null) return;
    const source = this.program;
    this.program = null;
    Tallyo.soon(() => {
      // The site's wasm is compiled from here on, as it arrives, while the program's script is run.
      if (typeof this.table['tallyo47.wasm'] === 'string') this.wasm();
      const program = document.createElement('script');
      if (source.url === undefined) program.textContent = document.getElementById(source.element).textContent;
      else {
        program.src = source.url;
        program.onerror = () => this.programFailed(source.url);
      }
      document.head.append(program);
    });
  },

  // The program's wasm being compiled: begun once, from the site's file or the one-file page's
  // block. A failure is said once the program asks for it.
  compiling: null,
  wasm() {
    if (this.compiling === null) {
      const source = this.table['tallyo47.wasm'];
      this.compiling = typeof source === 'string' ? this.compileBeside(source) : this.compileInside(source);
      this.compiling.catch(() => {});
    }
    return this.compiling;
  },

  // What the page says when its script or its wasm does not come.
  programFailed(why) {
    Tallyo.showError('Tallyo_47', 'The program did not load: ' + why);
  },

  // The program's wasm, once compiled, made an instance of in a task of its own.
  instantiate(compiled, imports, receive) {
    compiled.then((module) => Tallyo.soon(() => receive(new WebAssembly.Instance(module, imports), module)),
                  (error) => this.programFailed(error));
  },

  // The site's wasm, compiled as it arrives (its preload has fetched it since the head) while the
  // program's script is run, not once that script has asked for it.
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

if (Tallyo.files.table['tallyo47.wasm']) {
  Module['instantiateWasm'] = (imports, receive) => {
    Tallyo.files.instantiate(Tallyo.files.wasm(), imports, receive);
    return {};
  };
}
if (Tallyo.files.table['tallyo47.js']) Tallyo.files.programArrived(Tallyo.files.table['tallyo47.js']);
