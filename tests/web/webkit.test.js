// The web build in WebKit, the engine of every iPhone browser: WebKitGTK's MiniBrowser, driven
// through WebKitWebDriver (WebDriver) in an upright window on an X display (tests/web/run
// gives it a virtual one). A mouse click stands in for the finger.
//   node webkit.test.js URL
// Settings: PUCKBREAK_NODE_MODULES (where selenium-webdriver is), PUCKBREAK_WEBKIT_DRIVER (the
// driver; else WebKitWebDriver on PATH), PUCKBREAK_MINIBROWSER (the browser), PUCKBREAK_SAVE_TEXT
// (the desktop's save_text tool), PUCKBREAK_WEB_TEST_OUT (where screenshots and the driver's
// log go).
'use strict';
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, findProgram, waitFor: waitInPage, storedSaveInPage, freePort } = require('./browser.js');

const modules = process.env.PUCKBREAK_NODE_MODULES || 'node_modules';
const { Builder, Capabilities } = require(path.join(modules, 'selenium-webdriver'));
const url = process.argv[2];
const out = process.env.PUCKBREAK_WEB_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-webkit-test-'));
// An upright window about a phone's shape (the browser's own bars take some of it).
const windowSize = { width: 430, height: 960 };

function findMiniBrowser() {
  const found = findProgram([
    process.env.PUCKBREAK_MINIBROWSER || 'MiniBrowser',
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
    '/usr/libexec/webkit2gtk-4.1/MiniBrowser', '/usr/libexec/webkit2gtk-4.0/MiniBrowser',
  ]);
  if (!found) throw new Error('no WebKitGTK MiniBrowser (scripts/setup installs webkit2gtk-driver; PUCKBREAK_MINIBROWSER names another)');
  return found;
}

// The driver, on a port of its own. WebKitGTK's DMA-BUF renderer crashes the web process on
// a virtual display with software GL, so the plain one draws.
async function startDriver() {
  const program = findProgram([process.env.PUCKBREAK_WEBKIT_DRIVER || 'WebKitWebDriver']);
  if (!program) throw new Error('no WebKitWebDriver (scripts/setup installs webkit2gtk-driver; PUCKBREAK_WEBKIT_DRIVER names another)');
  const port = await freePort();
  const log = fs.openSync(path.join(out, 'webkit-driver.log'), 'w');
  const driver = spawn(program, [`--port=${port}`, '--host=127.0.0.1'],
                       { env: { ...process.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1' }, stdio: ['ignore', log, log] });
  const address = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended at start (code ${driver.exitCode}); see ${out}/webkit-driver.log`);
    try {
      if ((await fetch(`${address}/status`)).ok) return { driver, address };
    } catch {}
    await sleep(100);
  }
  driver.kill();
  throw new Error('WebKitWebDriver did not answer within 10 s');
}

async function main() {
  const { driver: driverProcess, address } = await startDriver();
  const capabilities = new Capabilities();
  capabilities.set('browserName', 'MiniBrowser');
  capabilities.set('webkitgtk:browserOptions', { binary: findMiniBrowser(), args: ['--automation'] });
  let browser;
  const figures = {};
  let step = 'start';
  try {
    browser = await new Builder().usingServer(address).withCapabilities(capabilities).build();
    await browser.manage().setTimeouts({ script: 60000, pageLoad: 120000 });
    await browser.manage().window().setRect(windowSize);
    const evaluate = (probe, arg) => browser.executeScript(`return (${probe})(arguments[0]);`, arg);
    const waitFor = (...rest) => waitInPage(evaluate, ...rest);
    const state = () => evaluate(() => window.Module.pageState());
    const click = async (seen, name) => {
      const at = seen.controls[name];
      assert.ok(at, `${name} can be clicked: ${JSON.stringify(seen.controls)}`);
      await browser.actions().move({ x: Math.round(at[0]), y: Math.round(at[1]) }).click().perform();
    };
    const picture = async (file) => fs.writeFileSync(path.join(out, file), Buffer.from(await browser.takeScreenshot(), 'base64'));
    const message = () => evaluate(() => document.getElementById('message').textContent);
    const firstFrame = async (what) => {
      await waitFor(what, () => !!(window.Module && window.Module.firstFrameAt) || document.getElementById('message').textContent,
                    (v) => v === true || (typeof v === 'string' && v !== ''), 120000);
      assert.equal(await message(), '', 'the page shows no failure');
    };

    step = 'loads and shows the tutorial';
    await browser.get(url);
    await firstFrame('the first frame');
    figures.loadToFirstFrameMs = Math.round(await evaluate(() => window.puckbreakLoadMs));
    figures.engine = await evaluate(() => navigator.userAgent);
    const shown = await waitFor('the tutorial', () => window.Module.pageState(),
                                (s) => !!s.controls['Tutorial Close'] || !!s.controls['Play Button'], 30000);
    assert.ok(shown.controls['Tutorial Close'], `a first visit, with nothing stored yet, opens on the tutorial: ${JSON.stringify(shown.controls)}`);
    assert.ok(shown.screen[1] > shown.screen[0], `the window is upright: ${shown.screen}`);
    assert.ok(shown.view[0] >= shown.field[0] - 1e-3 && shown.view[1] >= shown.field[1] - 1e-3,
              `the window shows the whole field: ${shown.view} for ${shown.field}`);
    await picture('webkit-tutorial.png');

    step = 'a click closes the tutorial';
    await click(shown, 'Tutorial Close');
    const menu = await waitFor('the main menu', () => window.Module.pageState(), (s) => !!s.controls['Play Button'], 30000);
    const before = menu.record;
    await picture('webkit-menu.png');

    step = 'Play starts a game whose score rises';
    // Survival: its score climbs with time alone, so no aim is needed to see it rise.
    await click(menu, 'Mode Button');
    await waitFor('Survival chosen', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 5000);
    await click(await state(), 'Play Button');
    const playing = await waitFor('the HUD and the puck', () => window.Module.pageState(),
                                  (s) => s.hud && !s.gameEnded && !!s.puck && !!s.controls['Pause Button'], 30000);
    const risen = await waitFor('the score to rise', () => window.Module.pageState(),
                                (s) => s.gameEnded || s.score > playing.score, 15000);
    assert.equal(risen.gameEnded, false, 'the game is still on');
    assert.ok(risen.score > playing.score, `the score rose (${playing.score} -> ${risen.score})`);
    figures.framesInGame = risen.frames - playing.frames;
    await picture('webkit-survival.png');

    step = 'the save survives a reload';
    const writesBefore = await evaluate(() => window.Module.storageWrites);
    assert.equal(await evaluate(() => window.Module.endGame()), 1, 'the game could be ended');
    const ended = await waitFor('the game over, stored',
                                () => ({ s: window.Module.pageState(), idle: window.Module.storageIdle(), writes: window.Module.storageWrites }),
                                (v) => v.s.gameEnded && v.idle && v.writes > writesBefore, 20000);
    const record = ended.s.record;
    assert.ok(record.endlessHighScore >= Math.max(before.endlessHighScore, risen.score, 1),
              `the best score holds this game's: ${JSON.stringify(record)}`);
    const stored = await evaluate(storedSaveInPage);
    assert.equal(stored, ended.s.storedSave, 'the browser storage holds what the game stored');
    if (process.env.PUCKBREAK_SAVE_TEXT) {
      const desktop = execFileSync(process.env.PUCKBREAK_SAVE_TEXT, Object.entries(record).map(([name, value]) => `${name}=${value}`),
                                   { encoding: 'utf8' });
      assert.equal(stored, desktop, 'the stored text is the desktop one for the same record');
    }
    await browser.navigate().refresh();
    await firstFrame('the first frame after reload');
    const reloaded = await waitFor('the main menu after reload', () => window.Module.pageState(), (s) => !!s.controls['Play Button'], 30000);
    assert.deepEqual(reloaded.record, record, 'the record came back whole');
    assert.ok(!reloaded.controls['Tutorial Close'], 'the tutorial, seen once, stays closed');
    assert.equal(await evaluate(storedSaveInPage), stored, 'reloading changed nothing stored');

    step = 'a hidden page pauses the game';
    let menuAgain = reloaded;
    if (menuAgain.modeText !== 'Survival') {
      await click(menuAgain, 'Mode Button');
      menuAgain = await waitFor('Survival chosen again', () => window.Module.pageState(), (s) => s.modeText === 'Survival', 5000);
    }
    await click(menuAgain, 'Play Button');
    const again = await waitFor('a game again', () => window.Module.pageState(), (s) => s.hud && !s.gameEnded && !!s.puck, 30000);
    assert.equal(again.paused, false, 'the new game runs');
    // A minimised window is a hidden page, as a locked phone or another app in front is.
    await browser.manage().window().minimize();
    await waitFor('the page hidden', () => document.visibilityState, (v) => v === 'hidden', 10000);
    await sleep(300);
    await browser.manage().window().setRect(windowSize);
    await waitFor('the page shown again', () => document.visibilityState, (v) => v === 'visible', 10000);
    const back = await waitFor('the game paused on return', () => window.Module.pageState(), (s) => s.paused, 5000);
    assert.equal(back.gameEnded, false, 'paused, not ended');
    await picture('webkit-paused.png');
  } catch (error) {
    error.message = `[${step}] ${error.message}`;
    throw error;
  } finally {
    if (browser) await browser.quit().catch(() => {});
    driverProcess.kill();
  }
  console.log(JSON.stringify({ screenshots: out, ...figures }));
}

main().catch((error) => {
  console.error(`WebKit test failed: ${error.message}`);
  process.exit(1);
});
