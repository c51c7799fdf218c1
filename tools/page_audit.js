// Lighthouse's audit of the built page as served by driver/web/page_server.js, in Debian's
// Chromium, with the mobile preset (Lighthouse's default) and the desktop one: the four
// category scores of each and the audits that did not pass. scripts/audit-web runs it.
// Run directly: node tools/page_audit.js [--runs N] FOLDER [REPORTS]: N runs of each preset
// (1 unless given) and their median; REPORTS, if given, is a folder that receives each preset's
// whole report (of the median run) as JSON.
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const { startPageServer } = require("../driver/web/page_server.js");

// Lighthouse has an install of its own, which the tests never need (scripts/audit-web makes it).
const MODULES = path.join(__dirname, "../driver/web/audit/node_modules");
const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];
// Audits that only inform, need a person, or do not apply score nothing and never fail.
const UNSCORED = new Set(["informative", "manual", "notApplicable", "error"]);

function findChromium() {
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium is not on PATH (scripts/audit-web installs Debian's)");
  }
}

// Exactly these flags: no extensions, no background traffic that would land in the network
// audits, a profile of its own (chrome-launcher makes a fresh one and removes it after).
// Chromium's sandbox cannot start as root, and only then is it left off.
function chromiumFlags() {
  const flags = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return flags;
}

async function importModule(relative) {
  return import(path.join(MODULES, relative));
}

async function auditOnce(url, chromiumPath, config) {
  const { launch } = await importModule("chrome-launcher/dist/index.js");
  const { default: lighthouse } = await importModule("lighthouse/core/index.js");
  const chromium = await launch({
    chromePath: chromiumPath,
    chromeFlags: chromiumFlags(),
    ignoreDefaultFlags: true,
  });
  try {
    const result = await lighthouse(
      url,
      { port: chromium.port, output: "json", logLevel: "error" },
      config,
    );
    if (!result) throw new Error("Lighthouse gave no result");
    return result.lhr;
  } finally {
    await chromium.kill();
  }
}

function failingAudits(report) {
  const ids = new Set(
    CATEGORIES.flatMap((name) => report.categories[name].auditRefs.map((ref) => ref.id)),
  );
  return [...ids]
    .map((id) => report.audits[id])
    .filter(
      (audit) => !UNSCORED.has(audit.scoreDisplayMode) && audit.score !== null && audit.score < 1,
    );
}

function scoreOf(report, category) {
  return Math.round(report.categories[category].score * 100);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function printRow(preset, run, scores) {
  const cells = CATEGORIES.map((name, index) => String(scores[index]).padStart(name.length));
  console.log(`${preset.padEnd(8)} ${run.padStart(6)}  ${cells.join("  ")}`);
}

function printScores(preset, reports) {
  reports.forEach((report, index) =>
    printRow(
      preset,
      String(index + 1),
      CATEGORIES.map((name) => scoreOf(report, name)),
    ),
  );
  if (reports.length > 1) {
    printRow(
      preset,
      "median",
      CATEGORIES.map((name) => median(reports.map((report) => scoreOf(report, name)))),
    );
  }
}

function printFailures(preset, report, runs) {
  const failing = failingAudits(report);
  const which = runs > 1 ? " (the median run)" : "";
  console.log(
    `\n${preset}${which}: ${failing.length ? "audits that did not pass" : "every audit passed"}`,
  );
  for (const audit of failing) {
    const value = audit.displayValue ? ` (${audit.displayValue})` : "";
    console.log(`  ${audit.id}: ${audit.title}, score ${audit.score}${value}`);
  }
  for (const warning of report.runWarnings ?? []) console.log(`  warning: ${warning}`);
}

// Lighthouse's scores move from run to run on a busy machine; several runs and their
// median are the figure to quote.
async function auditPage(folder, reportFolder, runs) {
  const chromiumPath = findChromium();
  const { default: desktopConfig } = await importModule("lighthouse/core/config/desktop-config.js");
  const { computeMedianRun } = await importModule("lighthouse/core/lib/median-run.js");
  const presets = [
    ["mobile", undefined],
    ["desktop", desktopConfig],
  ];
  const server = await startPageServer(folder);
  const results = [];
  try {
    for (const [preset, config] of presets) {
      const reports = [];
      for (let run = 0; run < runs; run += 1)
        reports.push(await auditOnce(server.url, chromiumPath, config));
      results.push({
        preset,
        reports,
        medianReport: runs > 1 ? computeMedianRun(reports) : reports[0],
      });
    }
  } finally {
    await server.close();
  }
  const browser = execFileSync(chromiumPath, ["--version"], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
  });
  console.log(
    `Lighthouse ${results[0].reports[0].lighthouseVersion} on ${browser.trim()}, ${server.url}\n`,
  );
  console.log(`${"preset".padEnd(8)} ${"run".padStart(6)}  ${CATEGORIES.join("  ")}`);
  for (const { preset, reports } of results) printScores(preset, reports);
  for (const { preset, medianReport } of results) printFailures(preset, medianReport, runs);
  if (reportFolder) {
    fs.mkdirSync(reportFolder, { recursive: true });
    for (const { preset, medianReport } of results) {
      fs.writeFileSync(
        path.join(reportFolder, `${preset}.json`),
        JSON.stringify(medianReport, null, 1),
      );
    }
    console.log(
      `\nwhole reports${runs > 1 ? " of the median runs" : ""}: ${path.join(reportFolder, "mobile.json")}, desktop.json`,
    );
  }
}

const USAGE =
  "usage: node tools/page_audit.js [--runs N] FOLDER [REPORTS]   (FOLDER holds index.html; N from 1 to 9)";

if (require.main === module) {
  const args = process.argv.slice(2);
  let runs = 1;
  if (args[0] === "--runs") {
    runs = Number(args[1]);
    args.splice(0, 2);
  }
  const [folder, reportFolder] = args;
  if (
    !Number.isInteger(runs) ||
    runs < 1 ||
    runs > 9 ||
    !folder ||
    !fs.existsSync(path.join(folder, "index.html"))
  ) {
    console.error(USAGE);
    process.exit(2);
  }
  auditPage(folder, reportFolder, runs).catch((error) => {
    console.error(`page_audit: ${error.message}`);
    process.exit(1);
  });
}
