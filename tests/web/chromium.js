// The machine's Chromium, started headless for the page's test and its measurements.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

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

// A browser of its own, with its profile in `userDataDir`.
function launchChromium(puppeteer, userDataDir) {
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', `--user-data-dir=${userDataDir}`,
    // Software WebGL: headless machines have no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: false, ignoreDefaultArgs: true,
                            args: [...args, 'about:blank'], defaultViewport: null, protocolTimeout: 180000,
                            timeout: 180000 });  // a busy machine starts it slowly
}

module.exports = { findChromium, launchChromium };
