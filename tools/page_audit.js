// Lighthouse's audit of the built page as served by driver/web/page_server.js, in Debian's
// Chromium, with the mobile preset (Lighthouse's default) and the desktop one: the four
// category scores of each and the audits that did not pass. scripts/audit-web runs it.
// Run directly: node tools/page_audit.js FOLDER [REPORTS]; REPORTS, if given, is a folder that
// receives each preset's whole report as JSON.
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const { startPageServer } = require("../driver/web/page_server.js");

const MODULES = path.join(__dirname, "../driver/web/node_modules");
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
  const chromium = await launch({ chromePath: chromiumPath, chromeFlags: chromiumFlags(), ignoreDefaultFlags: true });
  try {
    const result = await lighthouse(url, { port: chromium.port, output: "json", logLevel: "error" }, config);
    if (!result) throw new Error("Lighthouse gave no result");
    return result.lhr;
  } finally {
    await chromium.kill();
  }
}

function failingAudits(report) {
  const ids = new Set(CATEGORIES.flatMap((name) => report.categories[name].auditRefs.map((ref) => ref.id)));
  return [...ids]
    .map((id) => report.audits[id])
    .filter((audit) => !UNSCORED.has(audit.scoreDisplayMode) && audit.score !== null && audit.score < 1);
}

function printReport(preset, report) {
  const scores = CATEGORIES.map((name) => String(Math.round(report.categories[name].score * 100)).padStart(name.length));
  console.log(`${preset.padEnd(8)} ${scores.join("  ")}`);
}

function printFailures(preset, report) {
  const failing = failingAudits(report);
  console.log(`\n${preset}: ${failing.length ? "audits that did not pass" : "every audit passed"}`);
  for (const audit of failing) {
    const value = audit.displayValue ? ` (${audit.displayValue})` : "";
    console.log(`  ${audit.id}: ${audit.title}, score ${audit.score}${value}`);
  }
  const runWarnings = report.runWarnings ?? [];
  for (const warning of runWarnings) console.log(`  warning: ${warning}`);
}

async function auditPage(folder, reportFolder) {
  const chromiumPath = findChromium();
  const { default: desktopConfig } = await importModule("lighthouse/core/config/desktop-config.js");
  const presets = [
    ["mobile", undefined],
    ["desktop", desktopConfig],
  ];
  const server = await startPageServer(folder);
  const reports = [];
  try {
    for (const [preset, config] of presets) reports.push([preset, await auditOnce(server.url, chromiumPath, config)]);
  } finally {
    await server.close();
  }
  const version = reports[0][1].lighthouseVersion;
  const browser = reports[0][1].environment.hostUserAgent.match(/(?:Headless)?Chrome\/[\d.]+/)?.[0] ?? "Chromium";
  console.log(`Lighthouse ${version} on ${browser}, ${server.url}\n`);
  console.log(`${"preset".padEnd(8)} ${CATEGORIES.join("  ")}`);
  for (const [preset, report] of reports) printReport(preset, report);
  for (const [preset, report] of reports) printFailures(preset, report);
  if (reportFolder) {
    fs.mkdirSync(reportFolder, { recursive: true });
    for (const [preset, report] of reports) {
      fs.writeFileSync(path.join(reportFolder, `${preset}.json`), JSON.stringify(report, null, 1));
    }
    console.log(`\nwhole reports: ${path.join(reportFolder, "mobile.json")}, desktop.json`);
  }
}

if (require.main === module) {
  const [folder, reportFolder] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node tools/page_audit.js FOLDER [REPORTS]   (FOLDER holds index.html)");
    process.exit(2);
  }
  auditPage(folder, reportFolder).catch((error) => {
    console.error(`page_audit: ${error.message}`);
    process.exit(1);
  });
}
