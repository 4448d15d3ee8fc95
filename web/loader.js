// Runs inside the game's module, before its main(): the save folder over the browser's
// persistent storage, audio that starts with the first touch, and the frame figures the page
// and its test read. The page itself (index.html) fetches the files and shows the progress.

// The folder the game keeps its preference files in (the C++ side names the same path).
var puckbreakDataDir = '/puckbreak';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(puckbreakDataDir);
  FS.mount(IDBFS, {}, puckbreakDataDir);
  // The game reads its record at start, so the stored files come in first.
  addRunDependency('puckbreak-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Puckbreak: saved progress could not be read (' + error + '); starting afresh');
    removeRunDependency('puckbreak-storage');
  });
});

// One write-out in flight at a time, and at most one more queued behind it: a burst of
// stores ends with the newest files in the browser's storage.
var persistBusy = false;
var persistAgain = false;
Module.storageWrites = 0;  // write-outs finished
Module.persistStorage = function () {
  if (persistBusy) {
    persistAgain = true;
    return;
  }
  persistBusy = true;
  FS.syncfs(false, function (error) {
    persistBusy = false;
    if (error) console.warn('Puckbreak: progress could not be stored in the browser (' + error + ')');
    if (persistAgain) {
      persistAgain = false;
      Module.persistStorage();
      return;
    }
    Module.storageWrites++;
  });
};
Module.storageIdle = function () { return !persistBusy && !persistAgain; };

// Browsers keep sound off until a gesture; each touch, click or key wakes it if it sleeps.
function resumeAudio() {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
  }
}
['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, resumeAudio, { capture: true, passive: true });
});
Module.audioState = function () {
  if (typeof AL === 'undefined' || !AL.contexts) return 'none';
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx) return context.audioCtx.state;
  }
  return 'none';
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
