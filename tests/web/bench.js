// The page's benchmark (a measurement, not a test: it asserts nothing about the figures). In
// the machine's Chromium, headless, at a phone's viewport with touch, it prints:
//   - the bytes a first visit transfers, with compression offered and without: as the browser
//     counted them on its first visit, and file by file as a plain client gets them;
//   - the first visit on slow 4G (1.6 Mbit/s down, 150 ms round trip) with the CPU slowed 4x,
//     until the tutorial has taken a tap (three fresh visits);
//   - the gaps between frames over 60 s of play with the CPU slowed 4x: their share over 20 ms,
//     p99 and max.
//   node bench.js URL [--runs N] [--play-seconds S] [--cpu-slowdown N] [--only bytes,visit,frames]
//                     [--json FILE]
// The file names come from the page itself (index.html and what the browser fetched), so the
// benchmark follows renamed or compressed files. Settings: PUCKBREAK_NODE_MODULES (where
// puppeteer-core is), PUCKBREAK_CHROMIUM (the browser; else chromium on PATH).
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { sleep, findProgram, waitFor: waitInPage, spread } = require('./browser.js');

const puppeteer = require(path.join(process.env.PUCKBREAK_NODE_MODULES || 'node_modules', 'puppeteer-core'));
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const slow4g = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
let cpuSlowdown = 4;
const parts = ['bytes', 'visit', 'frames'];

function parseArguments(argv) {
  const options = { url: null, runs: 3, playSeconds: 60, json: null, only: parts };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${flag} needs a value`);
      return argv[++i];
    };
    if (flag === '--runs') options.runs = Math.max(1, Number.parseInt(value(), 10) || 0);
    else if (flag === '--play-seconds') options.playSeconds = Math.max(1, Number(value()) || 0);
    else if (flag === '--json') options.json = value();
    else if (flag === '--cpu-slowdown') cpuSlowdown = Math.max(1, Number(value()) || 1);
    else if (flag === '--only') {
      options.only = value().split(',');
      const unknown = options.only.filter((part) => !parts.includes(part));
      if (unknown.length) throw new Error(`--only takes ${parts.join(', ')}, not ${unknown.join(', ')}`);
    }
    else if (!flag.startsWith('--') && !options.url) options.url = flag;
    else throw new Error(`unexpected argument: ${flag}`);
  }
  if (!options.url) throw new Error(`usage: node bench.js URL [--runs N] [--play-seconds S] [--cpu-slowdown N] [--only ${parts.join(',')}] [--json FILE]`);
  if (!options.url.endsWith('/')) options.url += '/';
  return options;
}

// One GET as a plain client makes it: the bytes that came over the wire (the body as sent,
// before any decoding) and how it was encoded.
function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const client = url.startsWith('https:') ? https : http;
    const request = client.get(url, { headers: { 'Accept-Encoding': acceptEncoding }, rejectUnauthorized: false }, (response) => {
      let bytes = 0;
      const chunks = [];
      response.on('data', (chunk) => {
        bytes += chunk.length;
        chunks.push(chunk);
      });
      response.on('end', () => resolve({ status: response.statusCode, bytes, encoding: response.headers['content-encoding'] || 'identity',
                                         body: Buffer.concat(chunks) }));
      response.on('error', reject);
    });
    request.setTimeout(60000, () => request.destroy(new Error(`${url}: no answer in 60 s`)));
    request.on('error', reject);
  });
}

// The page's own files named in index.html: quoted relative names with a file extension,
// script sources and links.
function namesInPage(html) {
  const names = new Set();
  for (const match of html.matchAll(/["']([A-Za-z0-9_][A-Za-z0-9_./-]*\.[A-Za-z0-9]{1,12})["']/g)) {
    const name = match[1];
    if (!name.includes('://') && !name.startsWith('//')) names.add(name);
  }
  return [...names];
}

async function launch() {
  const chromium = findProgram([process.env.PUCKBREAK_CHROMIUM || 'chromium', 'chromium-browser']);
  if (!chromium) throw new Error('no chromium on PATH (scripts/setup installs it; PUCKBREAK_CHROMIUM names another)');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-bench-'));
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', `--user-data-dir=${userDataDir}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-certificate-errors',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: false, ignoreDefaultArgs: true,
                                           args: [...args, 'about:blank'], defaultViewport: null, protocolTimeout: 300000,
                                           timeout: 180000 });
  return { browser, close: async () => { await browser.close(); fs.rmSync(userDataDir, { recursive: true, force: true }); } };
}

// A first visit: a fresh profile (no cache, no storage), the phone's viewport. Every response
// that comes over the network is noted, the page's own and those of its offline cache's
// service worker (which fetches on its own), each under the same network conditions.
async function freshPage(browser, { conditions = null, headers = null } = {}) {
  const context = await browser.createBrowserContext();
  const responses = [];
  const watch = async (session, by) => {
    const seen = new Map();
    session.on('Network.responseReceived', (event) => {
      const { response } = event;
      // What the service worker hands the page has been counted where it came in.
      if (response.fromServiceWorker) return;
      const encoding = Object.entries(response.headers).find(([name]) => name.toLowerCase() === 'content-encoding');
      seen.set(event.requestId, { url: response.url, by, status: response.status, fromCache: !!response.fromDiskCache,
                                  encoding: encoding ? encoding[1] : 'identity' });
    });
    session.on('Network.loadingFinished', (event) => {
      const response = seen.get(event.requestId);
      if (response) responses.push({ ...response, bytes: event.encodedDataLength });
    });
    await session.send('Network.enable');
    if (headers) await session.send('Network.setExtraHTTPHeaders', { headers });
    if (conditions) await session.send('Network.emulateNetworkConditions', conditions);
  };
  const onTarget = async (target) => {
    if (target.type() !== 'service_worker' || target.browserContext() !== context) return;
    try {
      await watch(await target.createCDPSession(), 'service worker');
    } catch {}  // a worker that is gone already
  };
  browser.on('targetcreated', onTarget);
  const page = await context.newPage();
  await page.setViewport(phone);
  const session = await page.createCDPSession();
  await watch(session, 'page');
  const close = async () => {
    browser.off('targetcreated', onTarget);
    await context.close();
  };
  return { page, session, responses, close };
}

const pageState = (page) => page.evaluate(() => (window.Module && window.Module.pageState ? window.Module.pageState() : null));

// Waits for the tutorial's close control, taps it, and waits for the menu it uncovers.
// Returns when each happened, in ms after `t0`.
async function closeTutorial(page, t0, timeoutMs, pollMs) {
  const until = Date.now() + timeoutMs;
  let ready = null;
  let seen = null;
  while (Date.now() < until) {
    seen = await pageState(page).catch(() => null);
    if (seen && seen.controls) {
      if (seen.controls['Tutorial Close']) {
        ready = ready ?? Date.now() - t0;
        await page.touchscreen.tap(seen.controls['Tutorial Close'][0], seen.controls['Tutorial Close'][1]);
      } else if (seen.controls['Play Button']) {
        return { tutorialReadyMs: ready, tutorialTakenMs: Date.now() - t0, tutorialShown: ready !== null };
      }
    }
    await sleep(pollMs);
  }
  throw new Error(`the tutorial never took a tap within ${timeoutMs / 1000} s; last seen: ${JSON.stringify(seen && seen.controls)}`);
}

async function transferredBytes(browser, url, offerCompression) {
  // Asked for as they are, the files come uncompressed, whatever the server keeps.
  const { page, responses, close } = await freshPage(browser, { headers: offerCompression ? null : { 'Accept-Encoding': 'identity' } });
  try {
    await page.goto(url, { waitUntil: 'load', timeout: 180000 });
    await closeTutorial(page, Date.now(), 120000, 100);
    await sleep(3000);  // what the page fetches once it runs (its offline cache among it)
  } finally {
    await close();
  }
  const sum = (list) => list.reduce((total, r) => total + r.bytes, 0);
  return { total: sum(responses), byServiceWorker: sum(responses.filter((r) => r.by === 'service worker')), files: responses,
           encodings: [...new Set(responses.map((r) => r.encoding))] };
}

async function bytesFileByFile(url, browserUrls) {
  const index = await get(url + 'index.html', 'identity');
  if (index.status !== 200) throw new Error(`index.html: HTTP ${index.status}`);
  const origin = new URL(url).origin;
  const names = new Set(['index.html', ...namesInPage(index.body.toString('utf8'))]);
  for (const seen of browserUrls) {
    const at = new URL(seen);
    if (at.origin === origin && at.pathname.startsWith(new URL(url).pathname)) names.add(at.pathname.slice(new URL(url).pathname.length) || 'index.html');
  }
  const rows = [];
  for (const name of [...names].sort()) {
    const plain = await get(url + name, 'identity');
    if (plain.status !== 200) continue;  // a quoted name that is no file of the page
    const offered = await get(url + name, 'br, gzip, deflate');
    rows.push({ name, identity: plain.bytes, compressed: offered.bytes, encoding: offered.encoding });
  }
  return { rows, identity: rows.reduce((s, r) => s + r.identity, 0), compressed: rows.reduce((s, r) => s + r.compressed, 0) };
}

async function slowFirstVisit(browser, url) {
  const { page, session, responses, close } = await freshPage(browser, { conditions: slow4g });
  try {
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 300000 });
    const taken = await closeTutorial(page, t0, 300000, 200);
    const firstFrame = await page.evaluate(() => window.puckbreakLoadMs ?? null);
    return { ...taken, loadToFirstFrameMs: firstFrame, bytes: responses.reduce((total, r) => total + r.bytes, 0) };
  } finally {
    await close();
  }
}

// 60 s (by default) of Survival, CPU slowed, a finger sweeping the puck to and fro; a game
// that ends is started again. The gaps are those between animation frames, as the page gets them.
async function frameGaps(browser, url, playSeconds) {
  const { page, session, close } = await freshPage(browser);
  const evaluate = (probe, arg) => page.evaluate(probe, arg);
  const waitFor = (...rest) => waitInPage(evaluate, ...rest);
  try {
    await page.goto(url, { waitUntil: 'load', timeout: 180000 });
    await closeTutorial(page, Date.now(), 120000, 100);
    let menu = await waitFor('the main menu', () => window.Module.pageState(), (s) => !!s.controls['Play Button'], 30000);
    if (menu.modeText !== 'Survival') {
      await page.touchscreen.tap(...menu.controls['Mode Button']);
      menu = await waitFor('Survival chosen', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 10000);
    }
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    await page.touchscreen.tap(...menu.controls['Play Button']);
    let playing = await waitFor('a game', () => window.Module.pageState(), (s) => s.hud && !s.gameEnded && !!s.puck, 60000);
    await page.evaluate(() => {
      window.puckbreakBenchGaps = [];
      let last = null;
      const frame = (now) => {
        if (last !== null) window.puckbreakBenchGaps.push(now - last);
        last = now;
        window.puckbreakBenchFrame = requestAnimationFrame(frame);
      };
      window.puckbreakBenchFrame = requestAnimationFrame(frame);
      window.Module.frameTimes.length = 0;
    });
    const until = Date.now() + playSeconds * 1000;
    let restarts = 0;
    const gameFrameTimes = [];
    let phase = 0;
    while (Date.now() < until) {
      // One stroke of the finger across the puck's row, then a look at the game.
      const [x, y] = playing.puck;
      const width = phone.width;
      const finger = await page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= 10 && Date.now() < until; i++) {
        phase += 1;
        await finger.move(width * (0.5 + 0.4 * Math.sin(phase / 8)), y);
        await sleep(50);
      }
      await finger.end();
      const seen = await page.evaluate(() => {
        const times = window.Module.frameTimes.splice(0);
        return { state: window.Module.pageState(), times };
      });
      gameFrameTimes.push(...seen.times);
      if (seen.state.gameEnded || !seen.state.puck) {
        const again = seen.state.controls['Play Again Button'] || seen.state.controls['Play Button'];
        if (again) {
          await page.touchscreen.tap(again[0], again[1]);
          restarts++;
        }
        playing = await waitFor('a game again', () => window.Module.pageState(), (s) => s.hud && !s.gameEnded && !!s.puck, 30000)
          .catch(() => playing);
      } else {
        playing = seen.state;
      }
    }
    const gaps = await page.evaluate(() => {
      cancelAnimationFrame(window.puckbreakBenchFrame);
      return window.puckbreakBenchGaps;
    });
    const over = (ms) => gaps.filter((g) => g > ms).length;
    return { seconds: playSeconds, restarts, gaps: spread(gaps), over20: over(20), over33: over(33.4), over50: over(50),
             share20: over(20) / Math.max(1, gaps.length), gameWork: spread(gameFrameTimes) };
  } finally {
    await close();
  }
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (value) => (value === null || value === undefined ? '-' : `${(value / 1000).toFixed(1)} s`);

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const { browser, close } = await launch();
  const result = { url: options.url };
  try {
    console.log(`Puckbreak page benchmark against ${options.url}`);
    if (options.only.includes('bytes')) {
      const offered = await transferredBytes(browser, options.url, true);
      const plain = await transferredBytes(browser, options.url, false);
      const direct = await bytesFileByFile(options.url, offered.files.map((f) => f.url));
      result.bytes = { browserCompressionOffered: offered.total, browserNoCompression: plain.total, browserFiles: offered.files,
                       filesCompressionOffered: direct.compressed, filesNoCompression: direct.identity, files: direct.rows };
      console.log('\nbytes a first visit transfers');
      for (const [label, seen] of [['compression offered', offered], ['no compression', plain]]) {
        console.log(`  browser, ${label.padEnd(20)} ${mb(seen.total)} in ${seen.files.length} responses, encoded ${seen.encodings}` +
                    ` (by the service worker: ${mb(seen.byServiceWorker)})`);
      }
      console.log(`  page files, compression offered: ${mb(direct.compressed)}; without: ${mb(direct.identity)}`);
      for (const row of direct.rows) {
        console.log(`    ${row.name.padEnd(28)} ${String(row.identity).padStart(9)} B  ${String(row.compressed).padStart(9)} B ${row.encoding}`);
      }
    }
    if (options.only.includes('visit')) {
      console.log(`\nfirst visit on slow 4G (1.6 Mbit/s, 150 ms) with ${cpuSlowdown}x CPU slowdown, until the tutorial takes a tap`);
      result.slowFirstVisit = [];
      for (let run = 0; run < options.runs; run++) {
        const visit = await slowFirstVisit(browser, options.url);
        result.slowFirstVisit.push(visit);
        console.log(`  run ${run + 1}: tap taken at ${ms(visit.tutorialTakenMs)} (tutorial tappable at ${ms(visit.tutorialReadyMs)}, ` +
                    `first frame at ${ms(visit.loadToFirstFrameMs)} after the page started; ${mb(visit.bytes)} came in)`);
      }
      const taken = spread(result.slowFirstVisit.map((v) => v.tutorialTakenMs));
      console.log(`  median ${ms(taken.median)}, worst ${ms(taken.max)}`);
    }
    if (options.only.includes('frames')) {
      console.log(`\ngaps between frames over ${options.playSeconds} s of play with ${cpuSlowdown}x CPU slowdown`);
      const play = await frameGaps(browser, options.url, options.playSeconds);
      result.frameGaps = play;
      console.log(`  ${play.gaps.count} frames; over 20 ms: ${(100 * play.share20).toFixed(1)}% (${play.over20}); ` +
                  `over 33 ms: ${play.over33}; over 50 ms: ${play.over50}`);
      console.log(`  median ${play.gaps.median.toFixed(1)} ms, p99 ${play.gaps.p99.toFixed(1)} ms, max ${play.gaps.max.toFixed(1)} ms` +
                  ` (games started again: ${play.restarts})`);
      console.log(`  the game's own work a frame: median ${play.gameWork.median.toFixed(2)} ms, p99 ${play.gameWork.p99.toFixed(2)} ms, ` +
                  `max ${play.gameWork.max.toFixed(2)} ms`);
    }
  } finally {
    await close();
  }
  if (options.json) fs.writeFileSync(options.json, JSON.stringify(result, null, 2) + '\n');
  const summary = {};
  if (result.bytes) {
    const { files, browserFiles, ...totals } = result.bytes;
    summary.bytes = totals;
  }
  if (result.slowFirstVisit) summary.slowFirstVisitMs = result.slowFirstVisit.map((v) => v.tutorialTakenMs);
  if (result.frameGaps) summary.frameGaps = { share20: result.frameGaps.share20, p99: result.frameGaps.gaps.p99, max: result.frameGaps.gaps.max };
  console.log('\n' + JSON.stringify({ cpuSlowdown, ...summary }));
}

main().catch((error) => {
  console.error(`page benchmark failed: ${error.message}`);
  process.exit(1);
});
