// Publishing (web/publish.py) and the offline cache (web/service-worker.js) keep builds apart:
// two builds are published, and the worker runs in a stand-in of the browser (its cache
// storage, a network serving one folder or another, or none) through installs, deploys and
// offline launches.
//   node service_worker.test.js
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '../..');
const base = 'https://game.example/play/';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'puckbreak-worker-test-'));
const failures = [];

function check(name, body) {
  return Promise.resolve().then(body).then(() => console.log(`ok - ${name}`), (error) => {
    failures.push(name);
    console.log(`not ok - ${name}\n  ${error.stack.split('\n').join('\n  ')}`);
  });
}

// A build of the page: a program of the given contents, published into its own folder.
function publish(out, program) {
  const build = fs.mkdtempSync(path.join(work, 'build-'));
  for (const [name, text] of Object.entries(program)) fs.writeFileSync(path.join(build, name), text);
  fs.mkdirSync(out, { recursive: true });
  for (const icon of ['icon.svg', 'icon-192.png', 'icon-512.png']) fs.writeFileSync(path.join(out, icon), `${icon}\n`);
  execFileSync('python3', [path.join(root, 'web/publish.py'), build, path.join(root, 'web'), out], { stdio: 'pipe' });
  const files = fs.readdirSync(out);
  const named = (ext) => files.find((f) => new RegExp(`^puckbreak\\.[0-9a-f]{12}\\.${ext}$`).test(f));
  return { out, js: named('js'), wasm: named('wasm'), data: named('data'),
           worker: fs.readFileSync(path.join(out, 'service-worker.js'), 'utf8'),
           page: fs.readFileSync(path.join(out, 'index.html'), 'utf8') };
}

const programA = { 'puckbreak.js': 'var a = "A";\n'.repeat(200), 'puckbreak.wasm': 'wasm A\n'.repeat(300),
                   'puckbreak.data': 'fonts\n'.repeat(400) };
const programB = { ...programA, 'puckbreak.js': 'var b = "B";\n'.repeat(200), 'puckbreak.wasm': 'wasm B\n'.repeat(300) };

// The browser around one worker script: the cache storage outlives workers, like a browser's.
class Browser {
  constructor() {
    this.storage = new Map();  // cache name -> Map(url -> { status, body })
    this.network = null;       // a folder, or a function (path) -> folder; null: offline
  }
  serve(relative) {
    if (!this.network) throw new TypeError('Failed to fetch');
    const folder = typeof this.network === 'function' ? this.network(relative) : this.network;
    const file = path.join(folder, relative === '' ? 'index.html' : relative);
    return fs.existsSync(file) ? new Response(fs.readFileSync(file)) : new Response('missing', { status: 404 });
  }
  run(source) {
    const browser = this;
    const key = (input, search = true) => {
      const url = new URL(typeof input === 'string' ? input : input.url, base);
      if (!search) url.search = '';
      return url.href;
    };
    const cache = (name) => {
      const entries = browser.storage.get(name);
      return {
        put: async (input, response) => { entries.set(key(input), { status: response.status, body: Buffer.from(await response.arrayBuffer()) }); },
        match: async (input, options = {}) => {
          const hit = entries.get(key(input, !options.ignoreSearch));
          return hit && new Response(hit.body, { status: hit.status });
        },
      };
    };
    const listeners = {};
    const context = {
      self: { location: new URL('service-worker.js', base), addEventListener: (type, f) => { listeners[type] = f; },
              skipWaiting: () => {}, clients: { claim: async () => {} } },
      caches: {
        open: async (name) => { if (!browser.storage.has(name)) browser.storage.set(name, new Map()); return cache(name); },
        keys: async () => [...browser.storage.keys()],
        delete: async (name) => browser.storage.delete(name),
      },
      fetch: async (input) => {
        browser.fetched.push([key(input).slice(base.length), typeof input === 'string' ? 'default' : input.cache]);
        return browser.serve(new URL(key(input, false)).pathname.slice(new URL(base).pathname.length));
      },
      Request: class extends Request { constructor(input, init) { super(new URL(input, base), init); } },
      Response, URL, Promise, Error, TypeError,
    };
    vm.runInNewContext(source, context);
    const event = (extra) => ({ ...extra, waitUntil(p) { this.done = p; }, respondWith(p) { this.answer = p; } });
    browser.fetched = [];
    return {
      install: async () => { const e = event({}); listeners.install(e); await e.done; },
      activate: async () => { const e = event({}); listeners.activate(e); await e.done; },
      answers: (request) => {
        const e = event({ request });
        listeners.fetch(e);
        if (e.answer) e.answer.catch(() => {});
        return !!e.answer;
      },
      // What the page gets for a request: the worker's answer, or the network's if it passes.
      get: async (relative, mode = 'no-cors') => {
        const e = event({ request: { url: new URL(relative, base).href, method: 'GET', mode } });
        listeners.fetch(e);
        const response = e.answer ? await e.answer : await context.fetch(e.request);
        return { status: response.status, body: Buffer.from(await response.arrayBuffer()).toString() };
      },
    };
  }
  kept(name) {
    const entries = this.storage.get(name);
    return entries && new Map([...entries].map(([url, v]) => [url.slice(base.length), v.body.toString()]));
  }
}

// A browser that has visited the build: its worker installed and in charge.
async function installed(build) {
  const browser = new Browser();
  browser.network = build.out;
  const worker = browser.run(build.worker);
  await worker.install();
  await worker.activate();
  return { browser, worker };
}

const buildOf = (worker) => /var BUILD = '([0-9a-f]{12})';/.exec(worker)[1];
const read = (build, name) => fs.readFileSync(path.join(build.out, name), 'utf8');

async function main() {
  const a = publish(path.join(work, 'a'), programA);
  const b = publish(path.join(work, 'b'), programB);

  await check('a published build names its hashed files and its build', () => {
    for (const build of [a, b]) {
      for (const name of [build.js, build.wasm, build.data]) {
        assert.ok(name, 'the program files have hashed names');
        assert.ok(build.page.includes(`'${name}'`) || build.page.includes(`"${name}"`), `index.html loads ${name}`);
        assert.ok(build.worker.includes(`'${name}'`), `the worker keeps ${name}`);
      }
      assert.ok(build.page.includes(`var sizes = [${programA['puckbreak.wasm'].length}, ${programA['puckbreak.data'].length}];`),
                'the page knows the sizes it shows progress against');
      assert.doesNotMatch(build.page + build.worker, /['"](\.\/)?puckbreak\.(js|wasm|data)['"]/, 'no plain name is left');
      assert.ok(!fs.existsSync(path.join(build.out, 'puckbreak.wasm')));
    }
    assert.notEqual(a.js, b.js);
    assert.notEqual(a.wasm, b.wasm);
    assert.equal(a.data, b.data, 'an unchanged file keeps its name (and its place in caches)');
    assert.notEqual(buildOf(a.worker), buildOf(b.worker), 'a new build is a new worker');
  });

  await check('compressed copies beside the large files hold the same bytes', () => {
    for (const name of [a.js, a.wasm, a.data, 'index.html', 'service-worker.js']) {
      const plain = fs.readFileSync(path.join(a.out, name));
      assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(a.out, `${name}.gz`))), plain, `${name}.gz`);
      assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(a.out, `${name}.br`))), plain, `${name}.br`);
    }
    assert.ok(!fs.existsSync(path.join(a.out, 'icon-192.png.gz')), 'pictures are not compressed again');
  });

  await check('publishing over an older build leaves the new build alone', () => {
    const again = path.join(work, 'again');
    publish(again, programA);
    const c = publish(again, programB);
    const names = fs.readdirSync(again).filter((f) => f.startsWith('puckbreak.')).sort();
    const expected = [c.js, c.wasm, c.data].flatMap((n) => [n, `${n}.br`, `${n}.gz`]).sort();
    assert.deepEqual(names, expected);
    assert.equal(read(c, 'index.html'), b.page);
  });

  await check('an install keeps the whole of its build, in a cache of its own', async () => {
    const { browser, worker } = await installed(a);
    assert.deepEqual([...browser.storage.keys()], [`puckbreak-${buildOf(a.worker)}`]);
    const kept = browser.kept(`puckbreak-${buildOf(a.worker)}`);
    assert.equal(kept.get(''), a.page, 'the page, at the address the browser opens');
    for (const name of [a.js, a.wasm, a.data, 'manifest.webmanifest', 'icon-192.png']) {
      assert.equal(kept.get(name), read(a, name), name);
    }
    assert.equal(kept.get('index.html'), undefined, 'the page is kept once');
    // What the page has just downloaded under a hashed name serves again; the rest is checked.
    const modes = Object.fromEntries(browser.fetched);
    for (const name of [a.js, a.wasm, a.data]) assert.equal(modes[name], 'default', name);
    for (const name of ['', 'manifest.webmanifest', 'icon.svg']) assert.equal(modes[name], 'no-cache', name);
  });

  await check('an install that meets another build\'s page keeps nothing', async () => {
    const browser = new Browser();
    // A deploy in the middle: the new page, the old program.
    browser.network = (relative) => (relative === 'index.html' || relative === '' ? b.out : a.out);
    const worker = browser.run(a.worker);
    await assert.rejects(worker.install(), /not of build/);
    assert.deepEqual([...browser.storage.keys()], []);
  });

  await check('an install with a file missing keeps nothing', async () => {
    const browser = new Browser();
    const half = path.join(work, 'half');
    fs.cpSync(a.out, half, { recursive: true });
    fs.rmSync(path.join(half, a.wasm));
    browser.network = half;
    await assert.rejects(browser.run(a.worker).install(), /404/);
    assert.deepEqual([...browser.storage.keys()], []);
  });

  await check('offline, the kept build plays, page and files alike', async () => {
    const { browser, worker } = await installed(a);
    browser.network = null;
    assert.deepEqual(await worker.get('./', 'navigate'), { status: 200, body: a.page });
    assert.deepEqual(await worker.get('index.html?from=home', 'navigate'), { status: 200, body: a.page });
    assert.deepEqual(await worker.get(a.wasm), { status: 200, body: read(a, a.wasm) });
    await assert.rejects(worker.get(b.wasm), /Failed to fetch/, 'nothing of another build is made up');
  });

  await check('after a deploy the next launch runs the new build whole', async () => {
    const { browser, worker: old } = await installed(a);
    browser.storage.set('someone-else', new Map());
    browser.storage.set('puckbreak', new Map());  // kept by a worker from before hashed names
    browser.network = b.out;  // deployed
    // The old worker is still in charge: the page comes from the network, and it names the
    // new files, which come from the network too and are not kept with the old build.
    const page = await old.get('./', 'navigate');
    assert.equal(page.body, b.page);
    for (const name of [b.js, b.wasm, b.data]) assert.deepEqual(await old.get(name), { status: 200, body: read(b, name) });
    assert.equal(browser.kept(`puckbreak-${buildOf(a.worker)}`).get(b.wasm), undefined);
    // The browser finds the changed worker and puts it in charge; the old build is dropped.
    const fresh = browser.run(b.worker);
    await fresh.install();
    await fresh.activate();
    assert.deepEqual([...browser.storage.keys()].sort(), [`puckbreak-${buildOf(b.worker)}`, 'someone-else']);
    browser.network = null;
    assert.equal((await fresh.get('./', 'navigate')).body, b.page);
    assert.equal((await fresh.get(b.js)).body, read(b, b.js));
  });

  await check('other sites and other methods are left to the browser', async () => {
    const browser = new Browser();
    browser.network = a.out;
    const worker = browser.run(a.worker);
    assert.equal(worker.answers({ url: 'https://elsewhere.example/x.js', method: 'GET', mode: 'no-cors' }), false);
    assert.equal(worker.answers({ url: `${base}score`, method: 'POST', mode: 'cors' }), false);
    assert.equal(worker.answers({ url: `${base}${a.wasm}`, method: 'GET', mode: 'cors' }), true);
  });

  fs.rmSync(work, { recursive: true, force: true });
  if (failures.length) {
    console.error(`service worker test: ${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
