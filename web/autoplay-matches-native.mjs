// The game compiled to wasm plays the same autoplay run as the desktop build: both play the level
// headless to its result (won or failed; SECONDS is only a cap) and their reports must agree: counts exactly, measured floats to 1e-4 of their size (the
// two compilers round a little differently, and a minimum or maximum over a run keeps the drift),
// wall-clock time aside.
//   node web/autoplay-matches-native.mjs NATIVE_PUFFRUN WASM_PUFFRUN_JS [LEVEL] [SECONDS]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [native, wasm, level = "levels/demo.json", seconds = "120"] = process.argv.slice(2);
if (!native || !wasm) {
  console.error("usage: node web/autoplay-matches-native.mjs NATIVE_PUFFRUN WASM_PUFFRUN_JS [LEVEL] [SECONDS]");
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), "puffrun-autoplay-"));
function run(name, command, args) {
  const report = join(work, `${name}.json`);
  execFileSync(command, [...args, "--headless", "--autoplay", "--level", level, "--levels", "1", "--seconds", seconds,
                         "--data-dir", join(work, name), "--report", report, "--log-level", "error"],
               { stdio: ["ignore", "ignore", "inherit"] });
  return JSON.parse(readFileSync(report, "utf8"));
}

const differences = [];
function compare(a, b, path) {
  if (path === "/wallSeconds") return;
  if (typeof a === "number" && typeof b === "number") {
    const exact = Number.isInteger(a) && Number.isInteger(b);
    if (exact ? a !== b : Math.abs(a - b) > 1e-4 * Math.max(1, Math.abs(a), Math.abs(b)))
      differences.push(`${path}: ${a} vs ${b}`);
  } else if (a && b && typeof a === "object" && typeof b === "object") {
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) compare(a[key], b[key], `${path}/${key}`);
  } else if (JSON.stringify(a) !== JSON.stringify(b)) {
    differences.push(`${path}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
  }
}
try {
  const desktop = run("native", native, []);
  const web = run("wasm", process.execPath, [wasm]);
  compare(desktop, web, "");
  for (const line of differences) console.log(`  differs ${line}`);
  const ok = differences.length === 0;
  console.log(`${ok ? "ok  " : "FAIL"} the wasm autoplay run of ${level} matches the native one` +
              (ok ? `: ${web.levels?.[0]?.result ?? "no result"}, ${web.frames} frames, ${web.physicsSteps} physics steps, distance ${web.player?.distance}` : ""));
  console.log(`autoplay: ${ok ? 1 : 0} passed, ${ok ? 0 : 1} failed`);
  process.exitCode = ok ? 0 : 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
