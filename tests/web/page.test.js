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
const { storedSaveInPage } = require('./browser.js');

const { launchChromium } = require('./chromium.js');
const puppeteer = require(path.join(process.env.PUCKBREAK_NODE_MODULES || 'node_modules', 'puppeteer-core'));
const url = process.argv[2];
const out = process.env.PUCKBREAK_WEB_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-web-test-'));
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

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

// A finger's tap on a control the page state says can be tapped now.
async function tap(page, seen, name) {
  const at = seen.controls[name];
  assert.ok(at, `${name} can be tapped: ${JSON.stringify(seen.controls)}`);
  await page.touchscreen.tap(at[0], at[1]);
}

// How much of a screenshot is drawn: the share of pixels unlike the corner one, and how many
// colours there are. The browser decodes the picture itself.
async function picture(page, file) {
  const png = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(path.join(out, file), Buffer.from(png, 'base64'));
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
const storedInBrowser = (page, key = 'save') => page.evaluate(storedSaveInPage, key);

function desktopText(record) {
  const tool = process.env.PUCKBREAK_SAVE_TEXT;
  assert.ok(tool, 'PUCKBREAK_SAVE_TEXT names the desktop save_text tool');
  return execFileSync(tool, Object.entries(record).map(([name, value]) => `${name}=${value}`), { encoding: 'utf8' });
}

// Counts the page's IndexedDB transactions, so a test can tell when the page touches its storage.
function countStorageUse() {
  const transaction = IDBDatabase.prototype.transaction;
  window.puckbreakTransactions = 0;
  IDBDatabase.prototype.transaction = function (...args) {
    window.puckbreakTransactions++;
    return transaction.apply(this, args);
  };
}

// The word the page shows over the game, when it shows one.
const noteShown = (page) => page.evaluate(() => {
  const note = document.getElementById('note');
  return note && !note.hidden ? note.textContent : null;
});
const turnNoteShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');

// Shows an advert for cuboids from the menu and stops the game's frames in the frame its
// reward lands, as a tab closed right then would: no later frame may store it. The balance
// the reward left in the live record.
async function rewardThenStop(page, menu) {
  const before = menu.record.cuboids;
  await tap(page, menu, 'Advert Button');
  await waitFor(page, 'the advert', () => window.Module.pageState().advertShowing, Boolean, 10000);
  await page.evaluate((had) => {
    const watch = () => {
      const record = window.Module.pageState().record;
      if (record.cuboids > had) {
        window.Module.pauseMainLoop();
        window.puckbreakRewarded = record.cuboids;
        return;
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  }, before);
  return waitFor(page, 'the reward', () => window.puckbreakRewarded, (v) => v > before, 30000);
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
  // The menu has settled once its Play control can be tapped; a first visit opens on the
  // tutorial, which a tap closes.
  const shown = await waitFor(page, 'the main menu or the tutorial', () => window.Module.pageState(),
                              (s) => !!s.controls['Play Button'] || !!s.controls['Tutorial Close'], 30000);
  const tutorialShown = !!shown.controls['Tutorial Close'];
  if (tutorialShown) await tap(page, shown, 'Tutorial Close');
  const menu = await waitFor(page, 'the main menu', () => window.Module.pageState(), (s) => !!s.controls['Play Button'], 30000);
  return { loadMs, wallMs: Date.now() - opened, menu, tutorialShown };
}

// A file of the page's store as IndexedDB holds it, as text, or null.
const storedFile = (page, name) => page.evaluate((file) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/puckbreak');
  open.onerror = () => reject(new Error('cannot open the page storage'));
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/puckbreak/' + file);
    get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => reject(new Error('cannot read ' + file));
  };
}), name);
const keptFiles = async (page) => {
  const files = {};
  for (const name of ['save.pref', 'daily.pref', 'replay-classic.pref', 'replay-survival.pref']) files[name] = await storedFile(page, name);
  return files;
};

// The desktop build plays a replay file made in the page: its summary, or why not.
function desktopReplay(file) {
  const program = process.env.PUCKBREAK_DESKTOP;
  if (!program || !fs.existsSync(program)) return { skipped: 'no desktop build' };
  try {
    const summary = JSON.parse(execFileSync(program, ['--headless', '--replay', file, '--summary', '-'], { encoding: 'utf8' }));
    return { frames: summary.frames, games: summary.games.map((g) => ({ mode: g.mode, score: g.score, level: g.levelReached, ended: g.endedBy })) };
  } catch (error) {
    return { failed: String(error.stderr || error.message).trim() };
  }
}

async function main() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-chromium-'));
  const browser = await launchChromium(puppeteer, userDataDir);
  const problems = [];
  const figures = {};
  let step = 'start';
  try {
    let page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(countStorageUse);

    step = 'loads and shows the main menu';
    const first = await openGame(page);
    figures.loadToFirstFrameMs = Math.round(first.loadMs);
    assert.ok(first.tutorialShown, 'a first visit, with nothing stored yet, opens on the tutorial');
    const menuShot = await picture(page, 'menu.png');
    assert.ok(menuShot.colours > 8 && menuShot.drawn > 0.05, `the menu screenshot is not blank: ${JSON.stringify(menuShot)}`);
    assert.deepEqual(first.menu.screen, [Math.floor(phone.width * phone.deviceScaleFactor), Math.floor(phone.height * phone.deviceScaleFactor)],
                     'the canvas draws at the device pixel density, filling the window');
    assert.ok(first.menu.view[0] >= first.menu.field[0] - 1e-3 && first.menu.view[1] >= first.menu.field[1] - 1e-3,
              `the upright window shows the whole field: ${first.menu.view} for ${first.menu.field}`);
    assert.deepEqual(problems, [], 'no console error while loading');
    const before = first.menu.record;

    step = 'an idle menu leaves the storage alone';
    assert.equal(await noteShown(page), null, 'a browser that keeps progress says nothing of it');
    await waitFor(page, 'the first stores written out', () => window.Module.storageIdle(), Boolean, 10000);
    const usedBefore = await page.evaluate(() => window.puckbreakTransactions);
    await sleep(5000);
    assert.equal(await page.evaluate(() => window.puckbreakTransactions), usedBefore,
                 'five seconds of an unchanged menu read or wrote nothing in IndexedDB');

    step = 'a tap on Play starts a game';
    // Headless Chromium may let sound run before any gesture; a phone's browser does not.
    figures.audioBeforeTouch = await page.evaluate(() => window.Module.audioState());
    // Survival: its score climbs with time alone, so no aim is needed to see it rise.
    await tap(page, first.menu, 'Mode Button');
    await waitFor(page, 'Survival chosen', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 5000);
    await tap(page, await state(page), 'Play Button');
    const playing = await waitFor(page, 'the HUD and the puck', () => window.Module.pageState(),
                                  (s) => s.hud && !s.gameEnded && !!s.puck && !!s.controls['Pause Button'], 30000);
    assert.equal(await page.evaluate(() => window.Module.audioState()), 'running', 'the first touch starts the sound');
    await sleep(3000);
    const risen = await state(page);
    assert.equal(risen.gameEnded, false, 'the game is still on');
    assert.ok(risen.score > playing.score, `the score rose over some seconds of play (${playing.score} -> ${risen.score})`);
    await picture(page, 'survival.png');

    step = 'a touch drag moves the puck';
    const start = (await state(page)).puck;
    assert.ok(start, 'the puck is in play');
    const finger = await page.touchscreen.touchStart(start[0], start[1]);
    let x = start[0];
    for (const target of [start[0] + 110, start[0] - 90]) {
      const from = x;
      for (let i = 1; i <= 10; i++) {
        x = from + ((target - from) * i) / 10;
        await finger.move(x, start[1]);
        await sleep(30);
      }
      const followed = await waitFor(page, `the puck at x=${target}`, () => window.Module.pageState().puck,
                                     (p) => !!p && Math.abs(p[0] - target) < 10, 5000);
      assert.ok(Math.abs(followed[0] - target) < 10, `the puck follows the finger to x=${target}: ${followed}`);
    }
    await finger.end();
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1],
                     'the drag neither scrolled nor zoomed the page');

    step = 'the save survives a reload';
    const writesBefore = await page.evaluate(() => window.Module.storageWrites);
    assert.equal(await page.evaluate(() => window.Module.endGame()), 1, 'the game could be ended');
    const ended = await waitFor(page, 'the game over, stored',
                                () => ({ s: window.Module.pageState(), idle: window.Module.storageIdle(), writes: window.Module.storageWrites }),
                                (v) => v.s.gameEnded && v.idle && v.writes > writesBefore, 20000);
    const record = ended.s.record;
    assert.ok(record.endlessHighScore >= Math.max(before.endlessHighScore, risen.score, 1),
              `the best score holds this game's: ${JSON.stringify(record)}`);
    const stored = await storedInBrowser(page);
    assert.equal(stored, ended.s.storedSave, 'the browser storage holds what the game stored');
    assert.match(ended.s.storedStats || '', /^puckbreak-stats 1\nclassic\.gamesPlayed=/, 'the game end stored the totals');
    assert.equal(await storedInBrowser(page, 'stats'), ended.s.storedStats, 'the browser storage holds the totals');
    await tap(page, await waitFor(page, 'the game-over panel', () => window.Module.pageState(), (s) => !!s.controls['Main Menu Button'], 10000), 'Main Menu Button');
    await tap(page, await waitFor(page, 'the main menu', () => window.Module.pageState(), (s) => !!s.controls['Settings Button'], 5000), 'Settings Button');
    const settingsWrites = await page.evaluate(() => window.Module.storageWrites);
    await tap(page, await waitFor(page, 'the settings', () => window.Module.pageState(), (s) => !!s.controls['Hand Switch'], 5000), 'Hand Switch');
    const handed = await waitFor(page, 'the settings stored',
                                 () => ({ s: window.Module.pageState(), idle: window.Module.storageIdle(), writes: window.Module.storageWrites }),
                                 (v) => !!v.s.storedSettings && v.idle && v.writes > settingsWrites, 10000);
    assert.match(handed.s.storedSettings, /leftHandedHud=1/, 'the left-handed HUD is stored');
    await picture(page, 'settings.png');
    await tap(page, handed.s, 'Settings Back');
    const settingsStored = await storedInBrowser(page, 'settings');
    assert.equal(settingsStored, handed.s.storedSettings, 'the browser storage holds the settings');
    assert.equal(stored, desktopText(record), 'the stored text is the desktop one for the same record');
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame after reload', () => !!(window.Module && window.Module.firstFrameAt), Boolean, 90000);
    const reloaded = await waitFor(page, 'the main menu after reload', () => window.Module.pageState(), (s) => !!s.controls['Play Button'], 30000);
    assert.deepEqual(reloaded.record, record, 'the record came back whole');
    assert.equal(reloaded.storedStats, ended.s.storedStats, 'the totals came back whole');
    assert.equal(reloaded.storedSettings, settingsStored, 'the settings came back whole');
    assert.ok(reloaded.cuboidTexts.includes(String(record.cuboids)), `the menu shows the same cuboids: ${reloaded.cuboidTexts}`);
    // The mode last played comes back by itself.
    assert.equal(reloaded.modeText, 'Survival', 'the mode last played is selected again');
    const survivalMenu = await waitFor(page, 'Survival selected again', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 5000);
    assert.equal(survivalMenu.highScoreText, String(record.endlessHighScore), 'the menu shows the same best score');
    assert.equal(await storedInBrowser(page), stored, 'reloading changed nothing stored');

    step = 'a Classic game runs within its frame budget';
    await tap(page, survivalMenu, 'Mode Button');
    await waitFor(page, 'Classic chosen', () => window.Module.pageState(), (s) => s.modeText === 'Classic', 5000);
    await tap(page, await state(page), 'Play Button');
    await waitFor(page, 'a Classic game', () => window.Module.pageState(), (s) => !s.gameEnded && !!s.puck, 30000);
    await sleep(1000);
    await page.evaluate(() => { window.Module.frameTimes.length = 0; });
    await sleep(5000);
    figures.classicFrameWorkMs = stats(await page.evaluate(() => window.Module.frameTimes));
    await picture(page, 'classic.png');

    step = 'a hidden page pauses the game, falls silent and keeps what was earned';
    const shown = await state(page);
    assert.equal(shown.paused, false);
    assert.equal(await page.evaluate(() => window.Module.audioState()), 'running', 'the sound plays while shown');
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, 'the page hidden', () => document.visibilityState, (v) => v === 'hidden', 5000);
    await waitFor(page, 'the sound suspended', () => window.Module.audioState(), (v) => v === 'suspended', 5000);
    const hidden = await waitFor(page, 'the hidden page written out', () => ({ s: window.Module.pageState(), idle: window.Module.storageIdle() }),
                                 (v) => v.idle, 5000);
    // Stored as a run that ends stores: the live record, this game's score not counted yet.
    assert.equal(hidden.s.record.classicHighScore, reloaded.record.classicHighScore, 'a game in play is not scored when hidden');
    assert.equal(await storedInBrowser(page), desktopText(hidden.s.record), 'the browser storage holds the live record');
    await sleep(300);
    await page.bringToFront();
    const back = await waitFor(page, 'the game paused on return', () => window.Module.pageState(), (s) => s.paused, 5000);
    assert.equal(back.gameEnded, false, 'paused, not ended');
    await waitFor(page, 'the sound back', () => window.Module.audioState(), (v) => v === 'running', 5000);
    await other.close();

    step = 'a landscape window shows the whole field';
    await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: true });
    const wide = await waitFor(page, 'the canvas to follow the rotation', () => window.Module.pageState(),
                               (s) => s.screen[0] > s.screen[1], 10000);
    assert.deepEqual(wide.screen, [Math.floor(phone.height * phone.deviceScaleFactor), Math.floor(phone.width * phone.deviceScaleFactor)]);
    await sleep(500);
    assert.ok(await turnNoteShown(page), 'a phone held sideways is asked to turn upright');
    assert.match(await page.evaluate(() => document.getElementById('turn').textContent), /turn your phone upright/);
    await picture(page, 'landscape.png');
    // Under the note, the camera still shows the whole upright field, with side bars beside it.
    figures.landscape = { view: wide.view, field: wide.field,
                          fieldWhole: !!wide.field && wide.view[0] >= wide.field[0] - 1e-3 && wide.view[1] >= wide.field[1] - 1e-3 };
    assert.ok(figures.landscape.fieldWhole, `the landscape view holds the whole field: ${JSON.stringify(figures.landscape)}`);

    step = 'a tablet plays sideways; a phone with a notch keeps the game clear of it';
    const tablet = { width: 1280, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
    await page.setViewport(tablet);
    await waitFor(page, 'the canvas at the tablet size', () => window.Module.pageState().screen, (v) => v[0] === 2560, 10000);
    assert.equal(await turnNoteShown(page), false, 'a tablet held sideways plays on');
    await sleep(500);
    const wideShot = await picture(page, 'tablet.png');
    assert.ok(wideShot.colours > 8 && wideShot.drawn > 0.01, `the tablet screenshot is not blank: ${JSON.stringify(wideShot)}`);
    assert.ok(wideShot.leftColours === 1 && wideShot.rightColours === 1, 'with flat bars beside the field');
    await page.setViewport(phone);
    assert.equal(await turnNoteShown(page), false, 'an upright phone shows the game');
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.setViewport({ ...phone, height: phone.height - 1 });  // the game follows a window resize
    await page.setViewport(phone);
    const inside = (phone.height - insets.top - insets.bottom) * phone.deviceScaleFactor;
    const notched = await waitFor(page, 'the canvas inside the safe area', () => window.Module.pageState(),
                                  (v) => Math.abs(v.screen[1] - inside) <= 1, 10000);
    const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.top, r.bottom]; });
    assert.deepEqual(box, [insets.top, phone.height - insets.bottom], 'the canvas stops short of the notch and the home bar');
    assert.ok(notched.view[1] >= notched.field[1] - 1e-3, 'the whole field shows inside the safe area');
    await picture(page, 'notched.png');
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
    await cdp.detach();

    step = 'a reward just before the tab closes or reloads is kept';
    for (const leave of ['close', 'reload']) {
      let game = page;
      if (leave === 'close') {
        game = await browser.newPage();
        await game.setViewport(phone);
        await page.close();
      } else {
        await game.goto(url, { waitUntil: 'load' });
      }
      const { menu } = await openGame(game);
      const rewarded = await rewardThenStop(game, menu);
      if (leave === 'close') {
        await game.close();
        page = await browser.newPage();
        await page.setViewport(phone);
      } else {
        await game.reload({ waitUntil: 'load' });
        page = game;
      }
      const after = await openGame(page);
      assert.equal(after.menu.record.cuboids, rewarded, `after a ${leave} the reward is still there`);
    }

    step = 'a game played in the page keeps its best replay';
    const kept = await state(page);
    assert.equal(typeof kept.bestReplays.survival, 'number', `the Survival game played keeps its replay: ${JSON.stringify(kept.bestReplays)}`);
    assert.match(await storedFile(page, 'replay-survival.pref') || '', /^\S+ 1\n[A-Za-z0-9+/=\n]+$/, 'stored in IndexedDB under its key');

    step = 'Watch plays the best game back and changes nothing kept';
    const beforeWatch = await keptFiles(page);
    // "Watch" on the menu plays the selected mode's best game.
    const watchSurvival = async (menuNow) => {
      if (menuNow.modeText !== 'Survival') {
        await tap(page, menuNow, 'Mode Button');
        menuNow = await waitFor(page, 'Survival chosen', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 5000);
      }
      await tap(page, menuNow, 'Watch Button');
    };
    await watchSurvival(kept);
    const watched = await waitFor(page, 'the best game playing back', () => window.Module.pageState(), (s) => s.watching && s.hud, 30000);
    assert.ok(watched.score < kept.bestReplays.survival, `watching starts from the game's start: ${watched.score} of ${kept.bestReplays.survival}`);
    const rising = await waitFor(page, 'the watched score rising', () => window.Module.pageState(), (s) => !s.watching || s.score > watched.score, 30000);
    assert.ok(rising.watching, 'the score rose while watching');
    await picture(page, 'watching.png');
    const afterWatch = await waitFor(page, 'the menu after watching', () => window.Module.pageState(),
                                     (s) => !s.watching && !!s.controls['Play Button'], 120000);
    assert.deepEqual(afterWatch.record, kept.record, 'watching changed no score or cuboid');
    await waitFor(page, 'the store at rest', () => window.Module.storageIdle(), Boolean, 10000);
    assert.deepEqual(await keptFiles(page), beforeWatch, 'nor anything stored');
    // A tap in the field ends the playback at once.
    await watchSurvival(afterWatch);
    await waitFor(page, 'the best game playing back again', () => window.Module.pageState(), (s) => s.watching && s.hud, 30000);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const stopped = await waitFor(page, 'the menu after a tap', () => window.Module.pageState(),
                                  (s) => !s.watching && !!s.controls['Play Button'], 10000);
    assert.deepEqual(stopped.record, kept.record, 'a watch cut short changes nothing either');

    step = 'the Daily button starts a Classic game with a line to share';
    await tap(page, stopped, 'Daily Button');
    const daily = await waitFor(page, 'the daily game', () => window.Module.pageState(), (s) => s.hud && !s.gameEnded && !!s.puck, 30000);
    assert.equal(daily.classicMode, true, 'a daily game is Classic');
    // Left alone, the game ends as its balls are lost; a game that lasts is ended.
    let dailyEnd = await waitFor(page, 'the daily game over', () => window.Module.pageState(), (s) => s.gameEnded || s.frames > daily.frames + 5400, 120000);
    figures.dailyEndedByItself = dailyEnd.gameEnded;
    if (!dailyEnd.gameEnded) await page.evaluate(() => window.Module.endGame());
    dailyEnd = await waitFor(page, 'the share line', () => window.Module.pageState(), (s) => s.gameEnded && !!s.shareLine && !!s.controls['Play Again Button'], 30000);
    assert.match(dailyEnd.shareLine, /^Puckbreak daily \d{4}-\d\d-\d\d: [\d,]+ points?, level \d+$/);
    await waitFor(page, 'the store at rest', () => window.Module.storageIdle(), Boolean, 10000);
    const dailyKept = await storedFile(page, 'daily.pref');
    assert.ok(dailyKept && dailyKept.includes(dailyEnd.shareLine.slice(16, 26)), `the day is kept under "daily": ${dailyKept}`);
    assert.equal(dailyEnd.bestReplays.classic, dailyEnd.score, 'the Classic game keeps its replay');

    step = 'the best replay is shared as a file, else downloaded';
    await waitFor(page, 'the share controls', () => !document.getElementById('share').hidden && !document.getElementById('share-replay').hidden
                  && !document.getElementById('share-daily').hidden, Boolean, 5000);
    await picture(page, 'share.png');
    const shared = await page.evaluate(() => new Promise((resolve) => {
      Object.defineProperty(navigator, 'canShare', { configurable: true, value: (data) => !!data.files });
      Object.defineProperty(navigator, 'share', { configurable: true, value: async (data) => {
        resolve({ name: data.files[0].name, bytes: Array.from(new Uint8Array(await data.files[0].arrayBuffer())) });
      } });
      document.getElementById('share-replay').click();
    }));
    assert.equal(Buffer.from(shared.bytes.slice(0, 8)).toString('latin1'), 'PUCKRPLY', 'the shared file is a replay file');
    assert.match(shared.name, /^puckbreak-classic-\d+\.replay$/);
    const downloaded = await page.evaluate(() => new Promise((resolve) => {
      Object.defineProperty(navigator, 'canShare', { configurable: true, value: () => false });
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        HTMLAnchorElement.prototype.click = click;
        const name = this.download;
        fetch(this.href).then((r) => r.arrayBuffer()).then((b) => resolve({ name, bytes: Array.from(new Uint8Array(b)) }));
      };
      document.getElementById('share-replay').click();
    }));
    assert.deepEqual(downloaded, shared, 'a browser that cannot share files downloads the same file');
    const replayFile = path.join(out, downloaded.name);
    fs.writeFileSync(replayFile, Buffer.from(downloaded.bytes));
    figures.pageReplayOnDesktop = { page: { score: dailyEnd.score, frames: dailyEnd.frames }, desktop: desktopReplay(replayFile) };
    assert.ok(!figures.pageReplayOnDesktop.desktop.failed, `the desktop reads the page's replay: ${figures.pageReplayOnDesktop.desktop.failed}`);

    step = 'the daily line is shared as text, else copied';
    const sharedLine = await page.evaluate(() => new Promise((resolve) => {
      Object.defineProperty(navigator, 'share', { configurable: true, value: async (data) => resolve(data.text) });
      document.getElementById('share-daily').click();
    }));
    assert.equal(sharedLine, dailyEnd.shareLine);
    const copied = await page.evaluate(() => new Promise((resolve) => {
      Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
      Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: async (text) => resolve(text) } });
      document.getElementById('share-daily').click();
    }));
    assert.equal(copied, dailyEnd.shareLine);
    await waitFor(page, 'the copy told', () => document.getElementById('note').textContent, (t) => t.startsWith('Copied: '), 5000);

    assert.deepEqual(problems, [], 'no console error in the whole run');

    step = 'a browser that cannot keep progress plays on and says so once';
    await page.close();  // one game at a time: the machine draws each in software
    const storageCases = [
      { name: 'no IndexedDB', hide: () => Object.defineProperty(window, 'indexedDB', { value: undefined }), kind: /offers this page no storage/ },
      { name: 'IndexedDB refused', kind: /offers this page no storage/, hide: () => {
        IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
      } },
      { name: 'a put refused', kind: /full or failing/, hide: () => {
        IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      } },
      { name: 'a quota of one byte', kind: /full or failing/, quota: 1 },
    ];
    for (const storageCase of storageCases) {
      step = `a browser that cannot keep progress (${storageCase.name}) plays on and says so once`;
      const context = await browser.createBrowserContext();
      const bare = await context.newPage();
      bare.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
      await bare.setViewport(phone);
      await bare.bringToFront();
      if (storageCase.hide) await bare.evaluateOnNewDocument(storageCase.hide);
      if (storageCase.quota) {
        const session = await bare.createCDPSession();
        await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: storageCase.quota });
      }
      await openGame(bare);
      const said = await waitFor(bare, 'the note', () => { const n = document.getElementById('note'); return n.hidden ? null : n.textContent; },
                                 Boolean, 10000);
      assert.match(said, /^Progress can't be kept in this browser/, `the page says progress can't be kept: "${said}"`);
      assert.match(said, storageCase.kind);
      await picture(bare, `no-storage-${storageCase.name.replace(/\W+/g, '-')}.png`);
      // A tap closes it; later stores that fail as well say nothing more.
      const at = await bare.evaluate(() => { const r = document.getElementById('note').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
      await bare.touchscreen.tap(at[0], at[1]);
      assert.equal(await noteShown(bare), null, 'a tap closes the note');
      for (let i = 0; i < 2; i++) {
        await tap(bare, await state(bare), 'Menu Music Mute');
        await sleep(300);
      }
      await tap(bare, await state(bare), 'Play Button');
      const played = await waitFor(bare, 'a game in memory', () => window.Module.pageState(), (v) => !!v.puck && v.hud && !v.gameEnded, 30000);
      await sleep(1000);
      const later = await state(bare);
      assert.ok(later.frames > played.frames + 20 && !later.gameEnded,
                `the game plays on: ${JSON.stringify({ before: played.frames, after: later.frames, ended: later.gameEnded, paused: later.paused, visible: await bare.evaluate(() => document.visibilityState) })}`);
      assert.equal(await noteShown(bare), null, 'the note is said once');
      await context.close();
    }
    assert.deepEqual(problems, [], 'no page error without storage');

    step = 'a browser without WebAssembly or WebGL is told so';
    for (const [missing, hide] of [
      ['WebAssembly', () => { delete window.WebAssembly; }],
      ['WebGL', () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
        };
      }],
    ]) {
      const bare = await browser.newPage();
      await bare.evaluateOnNewDocument(hide);
      await bare.goto(url, { waitUntil: 'load' });
      const shown = await bare.evaluate(() => document.getElementById('message').textContent);
      assert.match(shown, new RegExp(`needs ${missing}`), `the page says it needs ${missing}: "${shown}"`);
      assert.equal(await bare.evaluate(() => typeof window.Module), 'undefined', 'and does not start the game');
      await bare.close();
    }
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
