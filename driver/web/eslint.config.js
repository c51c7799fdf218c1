// The linter's rules for the project's JavaScript (scripts/lint runs it from the root with
// --config driver/web/eslint.config.js, so that the packages resolve from driver/web). The
// page's scripts run in a browser as classic scripts, the service worker in its own scope,
// everything else in node as CommonJS.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

const browserScripts = [
  "web/page.js",
  "web/page_*.js",
  "web/icon.js",
  "web/start.js",
  "bench/web_floor_page.js",
];

module.exports = [
  { ignores: ["**/node_modules/**", "build*/**"] },
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "commonjs", globals: { ...globals.node } },
    rules: {
      "no-unused-vars": ["error", { argsIgnorePattern: "^_", caughtErrors: "none" }],
      eqeqeq: ["error", "always"],
      "prefer-const": "error",
      "no-var": "error",
    },
  },
  // The drivers and tests hand functions to the page to run there.
  {
    files: ["driver/web/**/*.js", "tests/browser/**/*.js", "bench/*.js", "tools/*.js"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: browserScripts,
    languageOptions: { sourceType: "script", globals: { ...globals.browser } },
  },
  {
    files: ["web/service_worker.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.serviceworker } },
  },
];
