// The web build in a real browser: headless Chromium (WebGL 2 on SwiftShader) opens the page served
// on localhost, driven over the DevTools protocol on a pipe. Checks that the first frame comes, the
// loading cover fades onto level 1 and its hand tutorial, one touch drag reaches the game and starts
// play, its sound and the runner, the console shows no error, the screenshot shows the game rather
// than a blank canvas, and saved data comes back after a reload. Prints the figures it measured.
//   node web/browser-test.mjs [BUILD_DIR] [OUT_DIR]
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "./serve.mjs";
import { decodePng } from "./png.mjs";

const buildDir = process.argv[2] || "build/web";
const outDir = process.argv[3] || join(buildDir, "browser-test");
mkdirSync(outDir, { recursive: true });
const results = [];
const figures = {};
function check(name, ok, detail = "") {
  results.push(ok);
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// --- Chromium over the DevTools protocol (fd 3 into the browser, fd 4 out of it) ---
class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), "puffrun-chromium-"));
    const args = ["--headless=new", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
                  `--user-data-dir=${this.profile}`, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--ignore-gpu-blocklist", "--disable-background-timer-throttling",
                  "--disable-renderer-backgrounding", "--window-size=405,720", "about:blank"];
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");  // root has no sandbox
    this.process = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.process.stderr.on("data", () => {});
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = "";
    this.process.stdio[4].on("data", (chunk) => {
      pending += chunk.toString("utf8");
      let end;
      while ((end = pending.indexOf("\0")) >= 0) {
        const message = JSON.parse(pending.slice(0, end));
        pending = pending.slice(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(message.error.message)); else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  async close() {
    const exited = new Promise((done) => this.process.once("exit", done));
    this.process.kill();
    await exited;
    // Chromium's helpers may still be writing the profile for a moment after the browser exits.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (problem) {
      console.log(`note: the browser profile ${this.profile} stays behind (${problem.code})`);
    }
  }
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function waitFor(what, seconds, probe) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const value = await probe();
    if (value) return value;
    await sleep(50);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = new Browser();
const watchdog = setTimeout(() => { console.log("FAIL the browser test took over 4 minutes"); process.exit(1); }, 240000);
try {
  const { targetInfos } = await browser.send("Target.getTargets");
  const page = targetInfos.find((target) => target.type === "page");
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId: page.targetId, flatten: true });
  const send = (method, params) => browser.send(method, params, sessionId);
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`page script failed: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  let console_ = [];
  const errors = [];
  browser.listeners.push((message) => {
    if (message.sessionId !== sessionId) return;
    if (message.method === "Runtime.consoleAPICalled") {
      const text = message.params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ");
      console_.push(text);
      if (message.params.type === "error") errors.push(text);
    } else if (message.method === "Runtime.exceptionThrown") {
      errors.push(message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text);
    } else if (message.method === "Log.entryAdded" && message.params.entry.level === "error") {
      errors.push(message.params.entry.text);
    }
  });
  await send("Runtime.enable");
  await send("Log.enable");
  await send("Page.enable");
  // A phone held upright: 405x720 CSS pixels at two device pixels each, with touch.
  await send("Emulation.setDeviceMetricsOverride", { width: 405, height: 720, deviceScaleFactor: 2, mobile: true });
  await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

  const frames = () => evaluate("typeof Module !== 'undefined' && Module.calledRun ? Module._PuffRunFramesShown() : 0");
  const pageStart = Date.now();
  await send("Page.navigate", { url });
  await waitFor("the first frame", 120, frames);
  figures.firstFrameSeconds = (Date.now() - pageStart) / 1000;
  check("the first frame is shown", true, `${figures.firstFrameSeconds.toFixed(2)} s after opening the page`);
  check("the first visit starts without saved data", console_.some((line) => line.includes("First run...")));

  // The loading cover is up first and fades onto level 1, whose hand tutorial then waits for a touch.
  const gameState = async () => JSON.parse(await evaluate("UTF8ToString(Module._PuffRunGameState())"));
  const seen = [];
  const ready = await waitFor("level 1 behind the cover, with the hand tutorial", 60, async () => {
    const state = await gameState();
    if (seen[seen.length - 1] !== state.cover) seen.push(state.cover);
    return state.cover === "gone" && state.level === 1 && state.hand ? state : null;
  });
  figures.readySeconds = (Date.now() - pageStart) / 1000;
  check("the loading cover fades onto level 1", seen.includes("shown") || seen.includes("fading"),
        `cover ${seen.join(", then ")}; level ${ready.level} ready after ${figures.readySeconds.toFixed(2)} s`);
  check("the hand tutorial waits for the first touch", ready.state === "GameReadyState" && ready.hand, ready.state);
  writeFileSync(join(outDir, "tutorial.png"), Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));

  const canvas = await evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      const c = document.getElementById("canvas");
      return { x: r.left, y: r.top, width: r.width, height: r.height, bufferWidth: c.width, bufferHeight: c.height }; })()`);
  check("the canvas is portrait and sized by the device pixel ratio",
        canvas.height > canvas.width && canvas.bufferWidth === Math.round(canvas.width * 2) &&
        canvas.bufferHeight === Math.round(canvas.height * 2),
        `${canvas.width}x${canvas.height} CSS pixels, ${canvas.bufferWidth}x${canvas.bufferHeight} in its buffer`);

  const soundState = () => evaluate("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'no audio context'");
  const soundBefore = await soundState();
  // A finger drags across the lower half of the canvas.
  const before = await evaluate("Module._PuffRunPointerEvents()");
  const at = (fx, fy) => ({ x: canvas.x + canvas.width * fx, y: canvas.y + canvas.height * fy, id: 1 });
  await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(0.5, 0.75)] });
  for (let step = 1; step <= 12; ++step) {
    await send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [at(0.5 + 0.3 * Math.sin(step / 2), 0.75 - step * 0.01)] });
    await sleep(30);
  }
  await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const taken = (await evaluate("Module._PuffRunPointerEvents()")) - before;
  check("the touch drag reaches the game", taken === 14, `${taken} pointer events (a press, 12 moves, a release)`);
  const playing = await waitFor("play to start", 10, async () => {
    const state = await gameState();
    return state.state === "GamePlayingState" ? state : null;
  }).catch(() => null);
  check("the touch starts play", playing !== null, playing ? `level ${playing.level}` : "still waiting");
  // That one drag, the player's first gesture, also starts the runner: it is on its way, not standing.
  const startAt = ready.runner;
  await sleep(2000);
  const runAt = (await gameState()).runner;
  const moved = startAt && runAt ? Math.hypot(runAt[0] - startAt[0], runAt[2] - startAt[2]) : 0;
  check("the one touch drag starts the runner", moved > 1,
        startAt && runAt ? `${moved.toFixed(2)} m from where it stood` : "no runner on the page");
  // The touch asks the audio context to resume; the browser answers in its own time.
  const sound = await waitFor("the sound to run", 10, async () => ((await soundState()) === "running" ? "running" : null))
    .catch(soundState);
  check("the sound runs after the first touch", sound === "running", `${soundBefore} before it, ${sound} after`);

  // Frames per second while the level runs, on the software rasteriser.
  const startFrames = await frames();
  const startTime = Date.now();
  await sleep(4000);
  figures.framesPerSecond = ((await frames()) - startFrames) / ((Date.now() - startTime) / 1000);
  check("the level keeps running", figures.framesPerSecond > 1, `${figures.framesPerSecond.toFixed(1)} frames per second`);

  const shot = Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64");
  writeFileSync(join(outDir, "screenshot.png"), shot);
  const image = decodePng(shot);
  const colours = new Set();
  let litPixels = 0;
  for (let i = 0; i < image.pixels.length; i += image.channels) {
    const r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    if (r + g + b > 60) ++litPixels;
  }
  const litShare = litPixels / (image.width * image.height);
  check("the screenshot shows the game", colours.size > 50 && litShare > 0.3,
        `${colours.size} colours, ${(litShare * 100).toFixed(0)}% of the page lit (${join(outDir, "screenshot.png")})`);

  // The phone switches app: the page turns hidden, the game saves, the page stores the data.
  console_ = [];
  await evaluate(`Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange")); true`);
  await waitFor("the saved data to be stored", 20, () => console_.some((line) => line.includes("Saved data stored in the browser")));
  const saved = await evaluate(`(() => { const files = {};
      for (const name of FS.readdir("/data")) if (FS.isFile(FS.stat("/data/" + name).mode))
        files[name] = Array.from(FS.readFile("/data/" + name)).join(",");
      return files; })()`);
  check("the game saves when the page turns hidden", Object.keys(saved).length > 0, Object.keys(saved).join(", "));

  console_ = [];
  await send("Page.reload", { ignoreCache: true });
  await waitFor("the first frame after the reload", 120, frames);
  const reloaded = await evaluate(`(() => { const files = {};
      for (const name of FS.readdir("/data")) if (FS.isFile(FS.stat("/data/" + name).mode))
        files[name] = Array.from(FS.readFile("/data/" + name)).join(",");
      return files; })()`);
  const same = Object.keys(saved).every((name) => reloaded[name] === saved[name]);
  check("the saved data is back after a reload", same && console_.some((line) => line.includes("Loading from local...")) &&
        !console_.some((line) => line.includes("First run...")), Object.keys(reloaded).join(", "));
  check("the console shows no error", errors.length === 0, errors.slice(0, 5).join(" | "));
} catch (problem) {
  check("the browser test ran to its end", false, problem.message);
} finally {
  clearTimeout(watchdog);
  await browser.close();
  server.close();
}
writeFileSync(join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
const failed = results.filter((ok) => !ok).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
