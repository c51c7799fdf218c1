// The first thing the page runs, as soon as it arrives and before the document is parsed: the
// module's compilation and its script (zarnovik.js), which page.js then waits for instead of
// starting them itself once the whole page is there.
"use strict";

self.zarnovikCompiling = WebAssembly.compileStreaming(fetch("zarnovik.wasm"));
self.zarnovikCompiling.catch(() => {});
self.zarnovikScript = new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = "zarnovik.js";
  script.onload = resolve;
  script.onerror = reject;
  document.head.append(script);
});
self.zarnovikScript.catch(() => {});
