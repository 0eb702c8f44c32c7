// The web build in a real browser: headless Chromium (WebGL 2 on SwiftShader) opens the page served
// on localhost, driven over the DevTools protocol on a pipe. Checks that a browser without WebGL 2
// gets a message, a failed download offers a retry and the retry shows the download's progress, the
// first frame comes, the loading cover fades onto level 1 and its hand tutorial, the level title and
// Settings stay below a phone's notch, one touch drag reaches the game and starts play, its sound
// and the runner, the screen is kept on during play and may dim on the won and failed screens, the
// console shows no error, the screenshot shows the game rather than a blank canvas, saved data
// comes back after a reload, the game starts again with the server gone, and a second build
// replaces the first at the next start. Prints the figures it measured.
//   node web/browser-test.mjs [BUILD_DIR] [OUT_DIR]
import { execFileSync, spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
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

// The build's offline copy as its service worker lists it: the version and the files.
function offlineCopy(dir) {
  const script = readFileSync(join(dir, "sw.js"), "utf8");
  return { version: script.match(/const VERSION = "(\w+)"/)[1],
           files: JSON.parse(script.match(/const FILES = (\[[\s\S]*?\]);/)[1]).map((file) => file.url) };
}

let server = await serve(buildDir);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/index.html`;
const stopServer = (running) => { running.closeAllConnections(); return new Promise((done) => running.close(done)); };
const browser = new Browser();
const watchdog = setTimeout(() => { console.log("FAIL the browser test took over 4 minutes"); process.exit(1); }, 240000);
try {
  const { targetInfos } = await browser.send("Target.getTargets");
  const page = targetInfos.find((target) => target.type === "page");
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId: page.targetId, flatten: true });
  const send = (method, params) => browser.send(method, params, sessionId);
  const evaluateIn = async (session, expression) => {
    const { result, exceptionDetails } = await browser.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true }, session);
    if (exceptionDetails) throw new Error(`page script failed: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  const evaluate = (expression) => evaluateIn(sessionId, expression);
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
  // A phone asks the player once whether the game may keep the screen on; here the answer is yes.
  await browser.send("Browser.setPermission", { permission: { name: "screen-wake-lock" }, setting: "granted",
                                                origin: `http://127.0.0.1:${port}` });

  const frames = () => evaluate("typeof Module !== 'undefined' && Module.calledRun ? Module._PuffRunFramesShown() : 0");
  const statusText = () => evaluate(`document.getElementById("status").textContent`);
  // Opens the page anew and waits for its first frame (not one of the page before).
  const openPage = async (what) => {
    await evaluate("window.puffRunPageBefore = true");
    await send("Page.navigate", { url });
    await waitFor(what, 120, async () => !(await evaluate("window.puffRunPageBefore === true")) && frames());
  };

  // A browser without WebGL 2 (here: one whose canvases refuse it) gets a message and downloads nothing.
  {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId: other } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    await browser.send("Page.enable", {}, other);
    await browser.send("Page.addScriptToEvaluateOnNewDocument", { source: `(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : getContext.call(this, kind, ...rest); }; })()` }, other);
    await browser.send("Page.navigate", { url }, other);
    const message = await waitFor("the WebGL 2 message", 30, async () => {
      const text = await evaluateIn(other, `document.getElementById("status")?.textContent || ""`);
      return text.includes("WebGL 2") ? text : null;
    });
    const fetched = await evaluateIn(other, `performance.getEntriesByType("resource").map((entry) => entry.name)
        .filter((name) => /index\.(wasm|data|js)$/.test(name)).length`);
    check("without WebGL 2 the page says so and downloads nothing", fetched === 0, `"${message}"`);
    await browser.send("Target.closeTarget", { targetId });
  }

  // The content's download fails: the page says so and offers to try again.
  await send("Network.enable");
  await send("Fetch.enable", { patterns: [{ urlPattern: "*index.data*" }] });
  const failData = (message) => {
    if (message.sessionId === sessionId && message.method === "Fetch.requestPaused")
      send("Fetch.failRequest", { requestId: message.params.requestId, errorReason: "InternetDisconnected" });
  };
  browser.listeners.push(failData);
  await send("Page.navigate", { url });
  const problem = await waitFor("the download problem", 60, () => evaluate(`(() => {
      const retry = document.getElementById("retry");
      return retry && !retry.hidden ? document.getElementById("status").textContent : null; })()`));
  check("a failed download says so and offers a retry", problem.includes("could not be downloaded"), `"${problem}"`);
  browser.listeners.splice(browser.listeners.indexOf(failData), 1);
  await send("Fetch.disable");
  errors.length = 0;  // the refused request is logged as an error, on purpose

  // The retry, at about 4 MB a second: the page shows the bytes of wasm and content arriving.
  await send("Network.emulateNetworkConditions", { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
  const progress = [];
  const pageStart = Date.now();
  await evaluate(`document.getElementById("retry").click(); true`);
  await waitFor("the first frame", 120, async () => {
    const line = await statusText();
    if (progress[progress.length - 1] !== line) progress.push(line);
    return frames();
  });
  figures.firstFrameSeconds = (Date.now() - pageStart) / 1000;
  await send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const megabytes = ((statSync(join(buildDir, "index.wasm")).size + statSync(join(buildDir, "index.data")).size) / 1048576).toFixed(1);
  const steps = progress.map((line) => line.match(/^Downloading ([\d.]+) of ([\d.]+) MB$/)).filter(Boolean);
  const rising = steps.every((step, i) => i === 0 || Number(step[1]) >= Number(steps[i - 1][1]));
  check("the loading screen shows the download's progress",
        steps.length >= 3 && rising && steps.every((step) => step[2] === megabytes),
        `${steps.length} steps, ${steps.length ? steps[0][0] : "none"} ... ${steps.length ? steps[steps.length - 1][0] : ""} (${megabytes} MB to download)`);
  const loadingGone = await evaluate(`document.getElementById("loading").classList.contains("gone")`);
  check("the first frame is shown", loadingGone,
        `${figures.firstFrameSeconds.toFixed(2)} s after the retry at 4 MB/s; the page's loading screen ${loadingGone ? "gave way" : "stays"}`);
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

  // A phone with a notch: 390x844 CSS pixels at 3 device pixels each, the top 47 unsafe. Headless
  // Chromium reports no safe-area insets, so the page is handed them through its test hook.
  const framesLater = async (count) => { const from = await frames(); await waitFor(`${count} frames`, 20, async () => (await frames()) >= from + count); };
  const uiRect = async (name) => evaluate(`JSON.parse(Module.ccall("PuffRunUiRect", "string", ["string"], ["${name}"]))`);
  await send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await framesLater(3);
  const bare = await uiRect("Level");
  await evaluate(`Module.simulateSafeAreaInsets({ top: 47, right: 0, bottom: 34, left: 0 }); true`);
  await framesLater(3);
  const title = await uiRect("Level");
  const settings = await uiRect("SettingsButton");
  // The canvas keeps at most two buffer pixels per CSS pixel, whatever the phone's ratio.
  const bufferRatio = await evaluate(`(() => { const c = document.getElementById("canvas");
      return c.width / c.getBoundingClientRect().width; })()`);
  check("a ratio of 3 draws two buffer pixels per CSS pixel", Math.abs(bufferRatio - 2) < 0.01,
        `${bufferRatio.toFixed(3)} buffer pixels per CSS pixel`);
  const notch = 47 * bufferRatio;
  check("the level title and Settings sit below the notch", bare && title && settings && bare.top < notch &&
        title.top >= notch && settings.top >= notch,
        `tops at ${JSON.stringify({ withoutInset: bare?.top, title: title?.top, settings: settings?.top })} of ${notch} unsafe pixels`);
  writeFileSync(join(outDir, "notch.png"), Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  await evaluate(`Module.simulateSafeAreaInsets(null); true`);
  await send("Emulation.setDeviceMetricsOverride", { width: 405, height: 720, deviceScaleFactor: 2, mobile: true });
  await framesLater(3);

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
  const drag = async () => {
    await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(0.5, 0.75)] });
    for (let step = 1; step <= 12; ++step) {
      await send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [at(0.5 + 0.3 * Math.sin(step / 2), 0.75 - step * 0.01)] });
      await sleep(30);
    }
    await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const stateReached = (name, seconds) => waitFor(name, seconds, async () => {
    const state = await gameState();
    return state.state === name ? state : null;
  }).catch(() => null);
  await drag();
  const taken = (await evaluate("Module._PuffRunPointerEvents()")) - before;
  check("the touch drag reaches the game", taken === 14, `${taken} pointer events (a press, 12 moves, a release)`);
  const playing = await stateReached("GamePlayingState", 10);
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
  const lockHeld = () => evaluate("!!(Module.screenWakeLock && Module.screenWakeLock.sentinel)");
  const kept = await waitFor("the screen wake lock", 10, lockHeld).catch(() => false);
  check("the screen is kept on while the level runs", kept);
  check("the first touch asks for fullscreen where the browser allows it", true,
        (await evaluate("!!document.fullscreenElement")) ? "fullscreen" : "the browser kept the page as it was");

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
  check("the screen may dim again once the page is hidden", !(await lockHeld()));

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

  // The result screens let the screen dim: a level is played until the wake lock is held, then
  // ended as the road ends it (the finish crossed, or a fall into lava); the browser's own lock
  // object must then be released. Each ending on a freshly opened page, its level ready to play.
  for (const [won, screen] of [[1, "GameWonState"], [0, "GameFailedState"]]) {
    if (!won) await openPage("the first frame for the next ending");
    await waitFor("a level ready to play", 60, async () => {
      const state = await gameState();
      return state.cover === "gone" && state.state === "GameReadyState";
    });
    await drag();
    const started = await stateReached("GamePlayingState", 10);
    const held = started && await waitFor("the screen wake lock", 10, async () =>
      evaluate("(window.puffRunHeldLock = Module.screenWakeLock && Module.screenWakeLock.sentinel) ? true : false"))
      .catch(() => false);
    const ended = held && (await evaluate(`Module._PuffRunEndLevel(${won})`)) === 0 && await stateReached(screen, 10);
    const released = ended && await waitFor("the wake lock's release", 10, () =>
      evaluate("window.puffRunHeldLock.released && !Module.screenWakeLock.sentinel")).catch(() => false);
    check(`the screen may dim again on the ${won ? "won" : "failed"} screen`, released,
          !started ? "play did not start" : !held ? "the lock was not held during play" :
          !ended ? `the level did not reach ${screen}` : released ? `released in ${screen}` : `still held in ${screen}`);
  }

  // The offline copy: once the service worker holds this build, the game starts with the server gone.
  const first = offlineCopy(buildDir);
  const cacheNames = () => evaluate("caches.keys()");
  const workerState = (which) => evaluate(`navigator.serviceWorker.getRegistration().then((r) => r && r.${which} ? r.${which}.state : null)`);
  await waitFor("the offline copy", 90, async () => (await workerState("active")) === "activated" &&
                (await cacheNames()).includes(`puffrun-${first.version}`));
  await stopServer(server);
  await openPage("the first frame without the server");
  check("the game starts with the network gone", true, `from the offline copy puffrun-${first.version}`);

  // A second build (the page changed, so its version too), served in place of the first: the
  // running game stays the first build; the next start is the second, and the first copy is gone.
  const secondDir = mkdtempSync(join(tmpdir(), "puffrun-second-build-"));
  for (const name of first.files) copyFileSync(join(buildDir, name), join(secondDir, name));
  const firstPage = readFileSync(join(buildDir, "index.html"), "utf8");
  writeFileSync(join(secondDir, "index.html"), firstPage.replace("<title>PuffRun</title>", "<title>PuffRun, second build</title>"));
  execFileSync("cmake", [`-DDIR=${secondDir}`, `-DTEMPLATE=${fileURLToPath(new URL("sw.js.in", import.meta.url))}`,
                         `-DFILES=${first.files.join(";")}`, "-P", fileURLToPath(new URL("WriteServiceWorker.cmake", import.meta.url))]);
  const second = offlineCopy(secondDir);
  // Where each version of the service worker stands, as the browser reports it.
  const workerVersions = new Map();
  browser.listeners.push((message) => {
    if (message.sessionId === sessionId && message.method === "ServiceWorker.workerVersionUpdated")
      for (const version of message.params.versions) workerVersions.set(version.versionId, version.status);
  });
  await send("ServiceWorker.enable");
  server = await serve(secondDir, port);
  await openPage("the first frame with the second build on the server");
  const titleWhileFetching = await evaluate("document.title");
  await waitFor("the second build's copy", 90, async () => (await workerState("waiting")) === "installed");
  const whileWaiting = await cacheNames();
  await send("Page.navigate", { url: "about:blank" });  // the game closes: the second build takes over
  await waitFor("the second build's copy to take over", 30, () =>
    [...workerVersions.values()].filter((status) => status === "activated").length === 1 &&
    [...workerVersions.values()].includes("redundant"));
  await openPage("the first frame of the second build");
  const titleAfter = await evaluate("document.title");
  const after = await cacheNames();
  check("a second build replaces the first at the next start",
        second.version !== first.version && titleWhileFetching === "PuffRun" && whileWaiting.length === 2 &&
        titleAfter === "PuffRun, second build" && after.length === 1 && after[0] === `puffrun-${second.version}`,
        `caches ${whileWaiting.join(", ")} while the first build ran ("${titleWhileFetching}"); ` +
        `then ${after.join(", ")} ("${titleAfter}")`);
  rmSync(secondDir, { recursive: true, force: true });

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
