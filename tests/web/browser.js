// What the browser test, the WebKit test and the page benchmark share: finding programs,
// waiting on the page's own view of the game (window.Module.pageState and the other hooks
// the page's loader exports), and a free port on the loopback.
'use strict';
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first of `names` that is an executable file: a full path as given, a bare name on PATH.
function findProgram(names) {
  for (const name of names) {
    const candidates = name.includes('/') ? [name] : (process.env.PATH || '').split(path.delimiter).map((dir) => path.join(dir, name));
    for (const candidate of candidates) {
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        if (fs.statSync(candidate).isFile()) return candidate;
      } catch {}
    }
  }
  return null;
}

// Polls `probe` (run in the page through `evaluate`) until `accept` takes its value.
async function waitFor(evaluate, what, probe, accept, timeoutMs = 30000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await evaluate(probe, arg);
    if (accept(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
}

// A key's file as IndexedDB itself holds it (the save record unless told: a WebDriver passes
// null for no argument): the bytes a closed tab leaves behind. Runs in the page; resolves to
// the text, or null.
function storedSaveInPage(key) {
  const name = key || 'save';
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/puckbreak');
    open.onerror = () => reject(new Error('cannot open the page storage'));
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(`/puckbreak/${name}.pref`);
      get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => reject(new Error('cannot read the stored save'));
    };
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Share, quantiles and extremes of a list of durations in milliseconds.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { count: sorted.length, median: at(0.5), p95: at(0.95), p99: at(0.99), max: sorted[sorted.length - 1],
           mean: sorted.reduce((a, b) => a + b, 0) / Math.max(1, sorted.length) };
}

module.exports = { sleep, findProgram, waitFor, storedSaveInPage, freePort, spread };
