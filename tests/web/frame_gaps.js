// How evenly the page's frames come on a slow phone: the gaps between animation frames over
// some seconds of Survival played by a finger, at a phone's viewport with the CPU throttled.
// A measurement, not a test: it prints its figures and fails only when the page can't be played.
//   scripts/web --serve 8080 &
//   PUCKBREAK_NODE_MODULES=... node tests/web/frame_gaps.js http://127.0.0.1:8080/ [SECONDS] [THROTTLE]
// (scripts/web-test-deps prints the node_modules folder.) Defaults: 60 s at 4x throttling.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { launchChromium } = require('./chromium.js');
const puppeteer = require(path.join(process.env.PUCKBREAK_NODE_MODULES || 'node_modules', 'puppeteer-core'));
const url = process.argv[2];
const seconds = Number(process.argv[3] || 60);
const throttle = Number(process.argv[4] || 4);
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(page, what, probe, timeoutMs = 60000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const value = await page.evaluate(probe, arg);
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// Records every animation frame's time into a buffer made once, so the recording itself
// makes no garbage; also counts the page's IndexedDB transactions.
function recordFrames() {
  const times = new Float64Array(1 << 16);
  let count = 0;
  let on = false;
  const frame = (now) => {
    if (on && count < times.length) times[count++] = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const transaction = IDBDatabase.prototype.transaction;
  let transactions = 0;
  IDBDatabase.prototype.transaction = function (...args) {
    if (on) transactions++;
    return transaction.apply(this, args);
  };
  window.puckbreakFrames = {
    start() { count = 0; transactions = 0; on = true; },
    stop() { on = false; return { times: Array.from(times.subarray(0, count)), transactions }; },
  };
}

async function main() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-frames-'));
  const browser = await launchChromium(puppeteer, userDataDir);
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(url, { waitUntil: 'load' });
    const state = () => page.evaluate(() => window.Module && window.Module.firstFrameAt && window.Module.pageState());
    const control = (name) => waitFor(page, name, (n) => {
      const s = window.Module && window.Module.firstFrameAt && window.Module.pageState();
      return s && s.controls[n];
    }, 60000, name);
    let seen = await waitFor(page, 'the menu', () => {
      const s = window.Module && window.Module.firstFrameAt && window.Module.pageState();
      return s && (s.controls['Play Button'] || s.controls['Tutorial Close']) && s;
    });
    if (seen.controls['Tutorial Close']) {
      await page.touchscreen.tap(...seen.controls['Tutorial Close']);
      await sleep(500);
    }
    const mode = await control('Mode Button');
    await page.touchscreen.tap(...mode);
    await sleep(300);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.touchscreen.tap(...(await control('Play Button')));
    await sleep(1000);
    if (process.env.PUCKBREAK_TRACE) {
      // PUCKBREAK_TRACE=FILE also records a trace of the measured play, for the DevTools.
      const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute'];
      await page.tracing.start({ path: process.env.PUCKBREAK_TRACE, categories });
    }
    await page.evaluate(() => window.puckbreakFrames.start());
    const until = Date.now() + seconds * 1000;
    let games = 1;
    while (Date.now() < until) {
      seen = await state();
      if (seen.gameEnded || !seen.puck) {
        const again = seen.controls['Play Again Button'];
        if (again) {
          await page.touchscreen.tap(...again);
          games++;
        }
        await sleep(200);
        continue;
      }
      // A finger sweeping the puck across the field and back, as a player keeps it moving.
      const [x0, y] = seen.puck;
      const finger = await page.touchscreen.touchStart(x0, y);
      for (let i = 0; i < 60 && Date.now() < until; i++) {
        await finger.move(phone.width / 2 + Math.sin(i / 6) * phone.width * 0.35, y);
        await sleep(16);
      }
      await finger.end();
    }
    const { times, transactions } = await page.evaluate(() => window.puckbreakFrames.stop());
    // The game's own work in each of the last frames (its main-loop call), to tell its share.
    const work = await page.evaluate(() => window.Module.frameTimes.slice());
    if (process.env.PUCKBREAK_TRACE) await page.tracing.stop();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    const sorted = [...gaps].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    const round = (v) => Math.round(v * 10) / 10;
    const workSorted = [...work].sort((a, b) => a - b);
    const workAt = (q) => workSorted[Math.min(workSorted.length - 1, Math.floor(q * workSorted.length))];
    console.log(JSON.stringify({
      seconds, throttle, games, frames: times.length, storageTransactions: transactions,
      medianMs: round(at(0.5)), p95Ms: round(at(0.95)), p99Ms: round(at(0.99)), maxMs: round(sorted[sorted.length - 1]),
      over20ms: gaps.filter((g) => g > 20).length, over20Share: round((100 * gaps.filter((g) => g > 20).length) / gaps.length) + '%',
      over50ms: gaps.filter((g) => g > 50).length, worst: sorted.slice(-8).map(round),
      gameWorkMs: { frames: work.length, median: round(workAt(0.5)), p99: round(workAt(0.99)), max: round(workSorted[workSorted.length - 1]) },
    }));
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`frame measurement failed: ${error.message}`);
  process.exit(1);
});
