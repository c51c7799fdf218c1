// The first thing the page runs, as soon as it arrives and before the document is parsed: the
// module's compilation and its script (zarnovik.js), which page.js then waits for instead of
// starting them itself once the whole page is there. A file that does not come is named in the
// notice (its sentence is index.html's), here for page.js, which cannot say it itself.
"use strict";

// An error that names the file of the game that did not load.
function fileMissing(file) {
  return Object.assign(new Error(`${file} did not load`), { file });
}

self.zarnovikCompiling = fetch("zarnovik.wasm").then(
  (response) => {
    if (!response.ok) throw fileMissing("zarnovik.wasm");
    return WebAssembly.compileStreaming(response);
  },
  () => {
    throw fileMissing("zarnovik.wasm");
  },
);
self.zarnovikCompiling.catch(() => {});
self.zarnovikScript = new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = "zarnovik.js";
  script.onload = resolve;
  script.onerror = () => reject(fileMissing("zarnovik.js"));
  document.head.append(script);
});
self.zarnovikScript.catch(() => {});

// A script's load error reaches the document only while capturing.
document.addEventListener(
  "error",
  (event) => {
    if (!(event.target instanceof HTMLScriptElement) || !event.target.src.endsWith("/page.js"))
      return;
    const notice = document.getElementById("notice");
    notice.textContent = notice.dataset.missing.replace("FILE", "page.js");
  },
  true,
);
