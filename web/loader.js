// Runs inside the game's module, before its main(): the save folder and the browser's
// persistent storage, audio that starts with the first touch and sleeps while the page is
// hidden, and the frame figures the page and its test read. The page itself (index.html)
// fetches the files and shows the progress.

// The folder the game keeps its preference files in (the C++ side names the same path).
var puckbreakDataDir = '/puckbreak';

// The page's storage: the preference files live in memory (the game reads and writes them as
// on the desktop), copied in from the browser's IndexedDB before the game starts and written
// back file by file when a store changed one. The database is laid out as earlier builds of
// the page kept it (one entry per path: timestamp, mode, contents), so their progress loads.
// Where the browser has no IndexedDB, refuses it or can't write to it, the game plays on in
// memory and the page says once that progress can't be kept.
var pageStorage = {
  db: null,       // the open database; null while progress stays in memory
  kept: {},       // path -> the copy the database holds (or is being given): { mode, bytes }
  pending: 0,     // writes not yet finished
  queued: false,  // a write-out is due once the running call into the game returns
  failed: false,  // the player has been told
};
var storeName = 'FILE_DATA';  // the layout earlier builds used, so their data carries over
var storeVersion = 21;
Module.storageWrites = 0;  // write-outs finished

// Tells the player, once, that what they earn lasts only while the page is open. A database
// that is still open is tried again at the next store that changes something.
function storageLost(kind, why, error, closed) {
  console.warn('Puckbreak: progress could not be kept: ' + why + (error ? ' (' + error + ')' : ''));
  if (closed) pageStorage.db = null;
  if (pageStorage.failed) return;
  pageStorage.failed = true;
  Module.storageProblem = kind;
  if (Module.onStorageLost) Module.onStorageLost(kind);
}

// The files of the data folder by path (dot files are the store's lock and half-written
// temporaries: this run's alone), each with its mode and its bytes.
function localFiles() {
  var files = {};
  var names;
  try { names = FS.readdir(puckbreakDataDir); } catch (e) { return files; }
  names.forEach(function (name) {
    if (name.charAt(0) === '.') return;
    var path = puckbreakDataDir + '/' + name;
    try {
      var stat = FS.stat(path);
      if (FS.isFile(stat.mode)) files[path] = { mode: stat.mode, mtime: stat.mtime, bytes: FS.readFile(path) };
    } catch (e) {}
  });
  return files;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// Reads every stored file into the data folder; `done` follows, whatever happened.
function loadStorage(done) {
  var finished = false;
  function finish(kind, why, error) {
    if (finished) return;
    finished = true;
    if (why) storageLost(kind, why, error, true);
    done();
  }
  var factory = null;
  try { factory = window.indexedDB || null; } catch (e) { factory = null; }  // some private modes throw
  if (!factory) return finish('off', 'this browser offers no storage to this page');
  // A browser that never answers must not keep the game from starting.
  var patience = setTimeout(function () { finish('off', 'the browser did not open its storage'); }, 10000);
  var request;
  try {
    request = factory.open(puckbreakDataDir, storeVersion);
  } catch (error) {
    clearTimeout(patience);
    return finish('off', 'the browser refused its storage', error);
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    var files = db.objectStoreNames.contains(storeName) ? request.transaction.objectStore(storeName)
                                                        : db.createObjectStore(storeName);
    if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
  };
  request.onerror = function (event) {
    event.preventDefault();
    clearTimeout(patience);
    finish('off', 'the browser refused its storage', request.error);
  };
  request.onsuccess = function () {
    var db = request.result;
    if (finished) return db.close();  // too late: this run plays in memory already
    var entries = [];
    var reading;
    try {
      reading = db.transaction([storeName], 'readonly');
      var cursor = reading.objectStore(storeName).openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        entries.push([String(at.key), at.value]);
        at.continue();
      };
    } catch (error) {
      clearTimeout(patience);
      db.close();
      return finish('unreadable', 'the stored progress could not be read', error);
    }
    reading.onabort = function () {
      clearTimeout(patience);
      db.close();
      // Nothing is written over what could not be read: it may be whole.
      finish('unreadable', 'the stored progress could not be read', reading.error);
    };
    reading.oncomplete = function () {
      clearTimeout(patience);
      if (finished) return db.close();
      entries.forEach(function (entry) {
        var path = entry[0];
        var value = entry[1] || {};
        // Only plain files right inside the data folder, as the game writes them.
        var name = path.slice(puckbreakDataDir.length + 1);
        if (path.indexOf(puckbreakDataDir + '/') !== 0 || !name || name.indexOf('/') >= 0) return;
        if (name.charAt(0) === '.') return;
        if (!FS.isFile(value.mode) || !(value.contents instanceof Uint8Array)) return;
        try {
          FS.writeFile(path, value.contents);
          FS.chmod(path, value.mode);
          if (value.timestamp instanceof Date) FS.utime(path, value.timestamp.getTime(), value.timestamp.getTime());
          pageStorage.kept[path] = { mode: value.mode, bytes: value.contents };
        } catch (e) {
          console.warn('Puckbreak: a stored file could not be read back: ' + path + ' (' + e + ')');
        }
      });
      db.onclose = function () { storageLost('failing', 'the browser closed its storage', null, true); };
      pageStorage.db = db;
      finish();
    };
  };
}

// Writes every file that differs from the database's copy, and removes what the game
// removed, in one transaction, at once. Transactions run in the order they are made, so the
// latest one always holds the newest files.
function writeOut() {
  pageStorage.queued = false;
  var db = pageStorage.db;
  if (!db) return;
  var files = localFiles();
  var changes = [];
  Object.keys(files).forEach(function (path) {
    var kept = pageStorage.kept[path];
    var file = files[path];
    if (!kept || kept.mode !== file.mode || !sameBytes(kept.bytes, file.bytes)) changes.push(path);
  });
  Object.keys(pageStorage.kept).forEach(function (path) {
    if (!files[path]) changes.push(path);
  });
  if (!changes.length) return;
  var transaction;
  try {
    transaction = db.transaction([storeName], 'readwrite');
    var store = transaction.objectStore(storeName);
    changes.forEach(function (path) {
      var file = files[path];
      if (file) store.put({ timestamp: file.mtime, mode: file.mode, contents: file.bytes }, path);
      else store.delete(path);
    });
  } catch (error) {
    if (transaction) try { transaction.abort(); } catch (e) {}
    return storageLost('failing', 'the browser would not store progress', error);
  }
  var sent = {};
  changes.forEach(function (path) {
    sent[path] = files[path] ? { mode: files[path].mode, bytes: files[path].bytes } : null;
    if (sent[path]) pageStorage.kept[path] = sent[path];
    else delete pageStorage.kept[path];
  });
  pageStorage.pending++;
  transaction.oncomplete = function () {
    pageStorage.pending--;
    Module.storageWrites++;
  };
  transaction.onerror = function (event) { event.preventDefault(); };  // said once, at the abort
  transaction.onabort = function () {
    pageStorage.pending--;
    // What did not arrive is not known to be there: a later write-out tries it again.
    Object.keys(sent).forEach(function (path) {
      if (pageStorage.kept[path] === sent[path] || (!sent[path] && !pageStorage.kept[path]))
        pageStorage.kept[path] = { mode: -1, bytes: new Uint8Array(0) };
    });
    storageLost('failing', 'the browser could not store progress (its storage may be full)', transaction.error);
  };
  // Sent now rather than when the page next idles: a page being closed may get no later turn.
  if (transaction.commit) transaction.commit();
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(puckbreakDataDir);
  // The game reads its record at start, so the stored files come in first.
  addRunDependency('puckbreak-storage');
  loadStorage(function () { removeRunDependency('puckbreak-storage'); });
});

// The game calls this after a store that changed a file. The stores of one call into the
// game (a load that repairs a record makes several) go out together, as soon as it returns.
Module.persistStorage = function () {
  if (pageStorage.queued || !pageStorage.db) return;
  pageStorage.queued = true;
  Promise.resolve().then(writeOut);
};
Module.storageIdle = function () { return !pageStorage.queued && pageStorage.pending === 0; };

// A hidden page may be closed, or its phone switched off, without another word: what the
// player has is stored and written out while the page still runs.
function keepProgress() {
  if (!Module.firstFrameAt) return;  // nothing to store before the game has started
  try {
    Module._puckbreak_keep_progress();
  } catch (error) {
    console.warn('Puckbreak: progress could not be stored on leaving (' + error + ')');
  }
  writeOut();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') keepProgress();
});
window.addEventListener('pagehide', keepProgress);

// The page's sound: one Web Audio context per OpenAL context the game opened.
function audioContexts() {
  var all = [];
  if (typeof AL === 'undefined' || !AL.contexts) return all;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx) all.push(context.audioCtx);
  }
  return all;
}

// Browsers keep sound off until a gesture; each touch, click or key wakes it if it sleeps.
function resumeAudio() {
  if (document.visibilityState === 'hidden') return;
  audioContexts().forEach(function (audio) {
    if (audio.state === 'suspended') audio.resume();
  });
}
['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, resumeAudio, { capture: true, passive: true });
});

// A hidden page (another tab, a locked phone) or a frozen one is silent; its sound comes back
// when it is shown. The game pauses itself as well, at its next frame.
var silencedByPage = false;
function silenceAudio() {
  audioContexts().forEach(function (audio) {
    if (audio.state === 'running') {
      silencedByPage = true;
      audio.suspend();
    }
  });
}
function wakeAudio() {
  if (!silencedByPage || document.visibilityState === 'hidden') return;
  silencedByPage = false;
  resumeAudio();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') silenceAudio();
  else wakeAudio();
});
window.addEventListener('pagehide', silenceAudio);
window.addEventListener('pageshow', wakeAudio);
document.addEventListener('freeze', silenceAudio);
document.addEventListener('resume', wakeAudio);
Module.audioState = function () {
  var all = audioContexts();
  return all.length ? all[0].state : 'none';
};

// The game's own work per frame (the main-loop callback), over the last frames.
var frameStart = 0;
Module.frameTimes = [];
Module.preMainLoop = function () { frameStart = performance.now(); };
Module.postMainLoop = function () {
  var now = performance.now();
  Module.frameTimes.push(now - frameStart);
  if (Module.frameTimes.length > 600) Module.frameTimes.shift();
  if (!Module.firstFrameAt) {
    Module.firstFrameAt = now;
    if (Module.onFirstFrame) Module.onFirstFrame(now);
  }
};

// The page's view of the game, for its scripts and its test.
Module.pageState = function () {
  return JSON.parse(UTF8ToString(Module._puckbreak_page_state()));
};
Module.endGame = function () { return Module._puckbreak_end_game(); };

// The best game of a mode kept in the store, as a replay file's bytes (the form the desktop's
// --replay reads), or null when none is kept.
Module.bestReplay = function (classic) {
  var at = Module._puckbreak_best_replay(classic ? 1 : 0);
  var length = Module._puckbreak_best_replay_length();
  return length ? HEAPU8.slice(at, at + length) : null;
};
