// Does a game recorded in the page play to the same end on the desktop? A measurement, not a
// test (it asserts nothing): plays Classic games in the served page with a finger that chases
// the lowest ball for a while, then lets go so the game ends by itself; after each, takes the
// best Classic replay as the page's download gives it and plays it with the desktop build.
//   node tests/web/cross_build.js URL [GAMES] [SECONDS]
// Settings: PUCKBREAK_NODE_MODULES (puppeteer-core), PUCKBREAK_DESKTOP (the desktop program;
// build/test/puckbreak), PUCKBREAK_CHROMIUM.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launchChromium } = require('./chromium.js');

const puppeteer = require(path.join(process.env.PUCKBREAK_NODE_MODULES || 'node_modules', 'puppeteer-core'));
const desktop = process.env.PUCKBREAK_DESKTOP || path.join(__dirname, '../../build/test/puckbreak');
const [url, games = '2', seconds = '60'] = process.argv.slice(2);
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const state = (page) => page.evaluate(() => window.Module.pageState());

async function until(page, accept, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const seen = await state(page);
    if (accept(seen) || Date.now() > end) return seen;
    await sleep(100);
  }
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-cross-'));
  const browser = await launchChromium(puppeteer, path.join(dir, 'profile'));
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt, { timeout: 90000 });
  for (let game = 0; game < Number(games); game++) {
    let menu = await until(page, (s) => s.controls['Play Button'] || s.controls['Tutorial Close'] || s.controls['Play Again Button'], 30000);
    if (menu.controls['Tutorial Close']) {
      await page.touchscreen.tap(...menu.controls['Tutorial Close']);
      menu = await until(page, (s) => s.controls['Play Button'], 10000);
    }
    if (menu.modeText === 'Survival') {
      await page.touchscreen.tap(...menu.controls['Mode Button']);
      menu = await until(page, (s) => s.modeText === 'Classic', 5000);
    }
    await page.touchscreen.tap(...(menu.controls['Play Button'] || menu.controls['Play Again Button']));
    const start = await until(page, (s) => s.puck && !s.gameEnded, 30000);
    const finger = await page.touchscreen.touchStart(start.puck[0], start.puck[1]);
    let seen = start;
    for (let i = 0, began = Date.now(); Date.now() - began < Number(seconds) * 1000 && !seen.gameEnded; i++) {
      const low = seen.balls.filter((b) => b[1] < start.puck[1] + 5).sort((a, b) => b[1] - a[1])[0];
      await finger.move(low ? Math.max(20, Math.min(phone.width - 20, low[0] + 6 * Math.sin(i))) : phone.width / 2, start.puck[1]);
      await sleep(16);
      seen = await state(page);
    }
    await finger.end();
    const ended = await until(page, (s) => s.gameEnded && s.controls['Play Again Button'], 180000);
    const bytes = await page.evaluate(() => Array.from(window.Module.bestReplay(true) || []));
    const file = path.join(dir, `page-${game}.replay`);
    fs.writeFileSync(file, Buffer.from(bytes));
    let played;
    try {
      const summary = JSON.parse(execFileSync(desktop, ['--headless', '--replay', file, '--summary', '-'], { encoding: 'utf8' }));
      played = { frames: summary.frames, games: summary.games.map((g) => ({ score: g.score, level: g.levelReached, endedBy: g.endedBy })) };
    } catch (error) {
      played = { failed: String(error.stderr || error.message).trim() };
    }
    console.log(JSON.stringify({ game, page: { score: ended.score, best: ended.bestReplays.classic, ended: ended.gameEnded }, desktop: played, file }));
  }
  await browser.close();
}

main().catch((error) => {
  console.error(`cross-build check failed: ${error.message}`);
  process.exit(1);
});
