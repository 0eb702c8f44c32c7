// The CPU time the wasm game takes under node for a fixed headless autoplay run, for comparing builds:
// each build's puffrun.js plays the same FRAMES frames, the builds taking turns for RUNS rounds (so
// a busy machine slows them alike), and the median and range of each build's user+system seconds
// are printed. Run it on quiet cores, e.g. taskset -c 2,3.
//   node web/frame-cpu.mjs [--runs N] [--frames N] PUFFRUN_JS...
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const args = process.argv.slice(2);
let runs = 3;
let frames = 100000;
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--frames") frames = Number(args[++i]);
  else builds.push(args[i]);
}
if (builds.length === 0 || !(runs >= 1) || !(frames >= 1)) {
  console.error("usage: node web/frame-cpu.mjs [--runs N] [--frames N] PUFFRUN_JS...");
  process.exit(2);
}

const work = mkdtempSync(join(tmpdir(), "puffrun-frame-cpu-"));
// GNU time writes the child's user and system seconds to a file of its own, apart from the game's output.
function cpuSeconds(build, round) {
  const times = join(work, "times");
  execFileSync("/usr/bin/time", ["-f", "%U %S", "-o", times, process.execPath, build, "--headless", "--autoplay",
                                 "--frames", String(frames), "--data-dir", join(work, `data-${round}`),
                                 "--log-level", "error"],
               { stdio: ["ignore", "ignore", "inherit"] });
  const [user, system] = readFileSync(times, "utf8").trim().split(/\s+/).map(Number);
  return user + system;
}
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

try {
  const seconds = builds.map(() => []);
  for (let round = 0; round < runs; ++round)
    builds.forEach((build, i) => seconds[i].push(cpuSeconds(build, `${round}-${i}`)));
  const first = median(seconds[0]);
  builds.forEach((build, i) => {
    const m = median(seconds[i]);
    console.log(`${m.toFixed(2)} s CPU (${Math.min(...seconds[i]).toFixed(2)}-${Math.max(...seconds[i]).toFixed(2)}, ` +
                `${runs} runs, ${(m / first).toFixed(2)}x the first) ${build}`);
  });
} finally {
  rmSync(work, { recursive: true, force: true });
}
