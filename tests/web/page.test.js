// The web build in a real browser: Chromium, headless, at a phone's viewport with touch.
// One browser run; each check is an assertion on what the page really did.
//   node page.test.js URL   (tests/web/run serves build/web and passes its address)
// Settings: PUCKBREAK_NODE_MODULES (where puppeteer-core is), PUCKBREAK_CHROMIUM (the browser;
// else chromium on PATH), PUCKBREAK_SAVE_TEXT (the desktop's save_text tool),
// PUCKBREAK_WEB_TEST_OUT (where screenshots go).
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const puppeteer = require(path.join(process.env.PUCKBREAK_NODE_MODULES || 'node_modules', 'puppeteer-core'));
const url = process.argv[2];
const out = process.env.PUCKBREAK_WEB_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-web-test-'));
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.PUCKBREAK_CHROMIUM) return process.env.PUCKBREAK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it; PUCKBREAK_CHROMIUM names another)');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` (run in the page) until `accept` takes its value; the last value otherwise.
async function waitFor(page, what, probe, accept, timeoutMs = 30000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await page.evaluate(probe, arg);
    if (accept(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
}

const state = (page) => page.evaluate(() => window.Module.pageState());

// How much of a screenshot is drawn: the share of pixels unlike the corner one, and how many
// colours there are. The browser decodes the picture itself.
async function picture(page, file) {
  const png = await page.screenshot({ path: path.join(out, file), encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    let unlike = 0;
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      if (Math.abs(pixels[i] - pixels[0]) + Math.abs(pixels[i + 1] - pixels[1]) + Math.abs(pixels[i + 2] - pixels[2]) > 24) unlike++;
    }
    // Columns at the far left and right: are they one flat colour (bars), or drawn field?
    const column = (x) => {
      const seen = new Set();
      for (let y = 0; y < image.height; y += 5) {
        const j = (y * image.width + x) * 4;
        seen.add((pixels[j] >> 3 << 10) | (pixels[j + 1] >> 3 << 5) | (pixels[j + 2] >> 3));
      }
      return seen.size;
    };
    return { width: image.width, height: image.height, colours: colours.size, drawn: unlike / (pixels.length / 28),
             leftColours: column(2), rightColours: column(image.width - 3) };
  }, png);
}

// The save file as IndexedDB itself holds it: the bytes a closed tab leaves behind.
const storedInBrowser = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/puckbreak');
  open.onerror = () => reject(new Error('cannot open the page storage'));
  open.onsuccess = () => {
    const db = open.result;
    const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/puckbreak/save.pref');
    get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => reject(new Error('cannot read the stored save'));
  };
}));

function desktopText(record) {
  const tool = process.env.PUCKBREAK_SAVE_TEXT;
  assert.ok(tool, 'PUCKBREAK_SAVE_TEXT names the desktop save_text tool');
  return execFileSync(tool, Object.entries(record).map(([name, value]) => `${name}=${value}`), { encoding: 'utf8' });
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: sorted.length, median: at(0.5), p95: at(0.95), mean: sorted.reduce((a, b) => a + b, 0) / sorted.length };
};

async function openGame(page) {
  const opened = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, 'the first frame', () => !!(window.Module && window.Module.firstFrameAt), Boolean, 90000);
  const loadMs = await page.evaluate(() => window.puckbreakLoadMs);
  // The menu has settled once its Play control can be tapped.
  const menu = await waitFor(page, 'the main menu', () => window.Module.pageState(), (s) => !!s.play, 30000);
  return { loadMs, wallMs: Date.now() - opened, menu };
}

async function main() {
  const chromium = findChromium();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-chromium-'));
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', `--user-data-dir=${userDataDir}`,
    // Software WebGL: headless machines have no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: false, ignoreDefaultArgs: true,
                                           args: [...args, 'about:blank'], defaultViewport: null, protocolTimeout: 120000 });
  const problems = [];
  const figures = {};
  let step = 'start';
  try {
    const page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
    await page.setViewport(phone);

    step = 'loads and shows the main menu';
    const first = await openGame(page);
    figures.loadToFirstFrameMs = Math.round(first.loadMs);
    const menuShot = await picture(page, 'menu.png');
    assert.ok(menuShot.colours > 8 && menuShot.drawn > 0.05, `the menu screenshot is not blank: ${JSON.stringify(menuShot)}`);
    assert.deepEqual(first.menu.screen, [Math.round(phone.width * phone.deviceScaleFactor), Math.round(phone.height * phone.deviceScaleFactor)],
                     'the canvas draws at the device pixel density, filling the window');
    assert.deepEqual(problems, [], 'no console error while loading');
    const before = first.menu.record;

    step = 'a tap on Play starts a game';
    assert.equal(await page.evaluate(() => window.Module.audioState()), 'suspended', 'sound waits for a gesture');
    await page.touchscreen.tap(first.menu.play[0], first.menu.play[1]);
    const playing = await waitFor(page, 'the HUD and the puck', () => window.Module.pageState(), (s) => s.hud && !!s.puck, 30000);
    assert.equal(playing.gameEnded, false);
    assert.equal(await page.evaluate(() => window.Module.audioState()), 'running', 'the first touch starts the sound');
    const scoreAtStart = playing.score;
    await page.evaluate(() => { window.Module.frameTimes.length = 0; });
    const risen = await waitFor(page, 'the score to rise', () => window.Module.pageState(), (s) => s.score > scoreAtStart || s.gameEnded, 40000);
    assert.ok(risen.score > scoreAtStart, `the score rose over some seconds of play (${scoreAtStart} -> ${risen.score})`);
    figures.classicFrameWorkMs = stats(await page.evaluate(() => window.Module.frameTimes));
    await picture(page, 'game.png');

    step = 'a touch drag moves the puck';
    const start = (await state(page)).puck;
    assert.ok(start, 'the puck is in play');
    const finger = await page.touchscreen.touchStart(start[0], start[1]);
    const path1 = [];
    for (const target of [start[0] + 110, start[0] - 90]) {
      const from = path1.length ? path1[path1.length - 1] : start[0];
      for (let i = 1; i <= 10; i++) {
        const x = from + ((target - from) * i) / 10;
        await finger.move(x, start[1]);
        await sleep(30);
      }
      path1.push(target);
      const followed = await waitFor(page, `the puck at x=${target}`, () => window.Module.pageState().puck,
                                     (p) => !!p && Math.abs(p[0] - target) < 10, 5000);
      assert.ok(Math.abs(followed[0] - target) < 10, `the puck follows the finger to x=${target}: ${followed}`);
    }
    await finger.end();

    step = 'the save survives a reload';
    const writesBefore = await page.evaluate(() => window.Module.storageWrites);
    assert.equal(await page.evaluate(() => window.Module.endGame()), 1, 'the game could be ended');
    const ended = await waitFor(page, 'the game over, stored', () => ({ s: window.Module.pageState(), idle: window.Module.storageIdle(), writes: window.Module.storageWrites }),
                                (v) => v.s.gameEnded && v.idle && v.writes > writesBefore, 20000);
    const record = ended.s.record;
    assert.ok(record.classicHighScore >= Math.max(before.classicHighScore, risen.score), `the best score holds this game's: ${JSON.stringify(record)}`);
    const stored = await storedInBrowser(page);
    assert.equal(stored, ended.s.storedSave, 'the browser storage holds what the game stored');
    assert.equal(stored, desktopText(record), 'the stored text is the desktop one for the same record');
    const menuAfter = await waitFor(page, 'the menu after the game', () => window.Module.pageState(), (s) => !!(s.play || s.playAgain), 30000);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame after reload', () => !!(window.Module && window.Module.firstFrameAt), Boolean, 90000);
    const reloaded = await waitFor(page, 'the main menu after reload', () => window.Module.pageState(), (s) => !!s.play, 30000);
    assert.deepEqual(reloaded.record, record, 'the record came back whole');
    assert.equal(reloaded.highScoreText, String(record.classicHighScore), 'the menu shows the same best score');
    assert.ok(reloaded.cuboidTexts.some((t) => t === String(record.cuboids)), `the menu shows the same cuboids: ${reloaded.cuboidTexts}`);
    assert.equal(await storedInBrowser(page), stored, 'reloading changed nothing stored');
    void menuAfter;

    step = 'a landscape window shows the whole field';
    await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: true });
    const wide = await waitFor(page, 'the canvas to follow the rotation', () => window.Module.pageState(),
                               (s) => s.screen[0] > s.screen[1] && !!s.play, 10000);
    assert.deepEqual(wide.screen, [Math.round(phone.height * phone.deviceScaleFactor), Math.round(phone.width * phone.deviceScaleFactor)]);
    await sleep(500);
    const wideShot = await picture(page, 'landscape.png');
    assert.ok(wideShot.drawn > 0.05, `the landscape screenshot is not blank: ${JSON.stringify(wideShot)}`);
    figures.landscape = wideShot;
    assert.ok(wide.play[1] > 0 && wide.play[1] < phone.width, 'Play is on screen in landscape');

    assert.deepEqual(problems, [], 'no console error in the whole run');
  } catch (error) {
    error.message = `[${step}] ${error.message}` + (problems.length ? `\n  page problems: ${problems.join('\n  ')}` : '');
    throw error;
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
  console.log(JSON.stringify({ screenshots: out, ...figures }));
}

main().catch((error) => {
  console.error(`browser test failed: ${error.message}`);
  process.exit(1);
});
